// The command line as a person and the LISP input functions use it. Answers come, in order, from
// text typed ahead (what modules queue with sendStringToExecute, the rest of a line the person
// typed), then from the person: a terminal, a script read line by line, or nobody. With nobody
// there, a prompt is cancelled, as the absent user of scripts and tests leaves it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host::editor {

// One line from the person.
struct Line {
  enum Kind { Text, Cancelled, Ended } kind = Ended;  // Cancelled: Ctrl-C or Esc; Ended: no more input
  std::wstring text;
};

// Where the person's lines come from.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // Shows the prompt (which may begin with line feeds) and reads one line without its end.
  virtual Line readLine(std::wstring_view prompt) = 0;
  // True for a person at a terminal: message boxes and dialogs ask them or tell them.
  virtual bool interactive() const { return false; }
  // A LISP error at the Command prompt; by default "; error: ..." on the command line.
  virtual void showError(std::wstring_view message);
};

// The person at a screen: lines typed into the main window's command line (a session with a
// screen must be running when lines are read). Message boxes and dialogs show on the screen.
std::unique_ptr<LineSource> screenLines();

// The person at the command line; null for nobody. The source must outlive its use.
void setLineSource(LineSource* source);
LineSource* lineSource();

// Text as if typed on the command line: a blank or a line feed ends each answer.
void typeAhead(std::wstring_view text);
// Forgets text typed ahead and the input functions' settings (a new session).
void resetCommandLine();

// One answer to a prompt. Blanks end it unless `spaces` (getstring's cr flag); Enter always does.
// nullopt when the person cancels or nobody is there; the caller reports the cancel.
std::optional<std::wstring> readAnswer(std::wstring_view prompt, bool spaces = false);

// One entry at the Command prompt: a LISP expression (its value is printed), "!symbol" or
// "!(expression)" (the value), or a command with the answers to its prompts; Enter repeats the
// last command. False when the session is to end: QUIT, EXIT or the end of the person's input.
bool runCommandPrompt();

// What the prompt being answered asks the person to point at, so a screen can let them pick it
// with the mouse: the picked point is typed as its coordinates ("x,y,z", in the current user
// coordinate system), and a typed answer still works.
struct Pointing {
  enum Kind { Nothing, Point, Corner, Entity } kind = Nothing;
  std::optional<std::array<double, 3>> base;  // world coordinates: a rubber band starts there
};
const Pointing& pointing();
// Sets what the prompts inside a scope point at.
class PointingScope {
 public:
  explicit PointingScope(Pointing p);
  ~PointingScope();
  PointingScope(const PointingScope&) = delete;
  PointingScope& operator=(const PointingScope&) = delete;

 private:
  Pointing saved_;
};

// The host's cancel message.
inline constexpr const wchar_t* kCancelMessage = L"*取消*";

}  // namespace host::editor
