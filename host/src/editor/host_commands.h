// The host's own commands (UCS, UNDO, U, REDO, HELP) and the command line that runs them for
// `command`, acedCommandS, acedCmdS and the person at the Command prompt. A command reads its
// prompts' answers from the inputs that follow its name, as the real command line feeds them: a
// keyword (abbreviated to its capital letters, with an optional "_" prefix), a number, a point,
// or "" for Enter. Input that does not fit a prompt is reported and the next input is tried. A
// command the person typed asks on the command line for each answer; one run from a program is
// cancelled when its inputs run out, leaving the drawing as it was. Every command is one undo step.
#pragma once

#include <optional>
#include <span>

#include <string>
#include <vector>

#include "db/database.h"
#include "keywords.h"
#include "lisp/interpreter.h"

namespace host {

// What one prompt read.
struct Reply {
  enum Kind { Missing, Enter, Keyword, Number, Point } kind = Missing;
  int keyword = -1;  // the index of the keyword in the prompt's list
  double number = 0;
  host::Point point{0, 0, 0};  // as given, in the current user coordinate system
};

// What a prompt takes besides its keywords.
enum Accept : unsigned { kKeywordsOnly = 0, kReal = 1, kInteger = 2, kPoint = 4 };

class CommandInput {
 public:
  // Answers from a program's inputs; with `typed`, the command line is asked once they run out.
  explicit CommandInput(std::span<const lisp::Value> inputs, bool typed = false)
      : inputs_(inputs), typed_(typed) {}
  // The answer to one prompt; the prompt is shown when the command line is asked.
  Reply ask(std::wstring_view prompt, std::initializer_list<const wchar_t*> keywords, unsigned accept);
  // The next input at the Command prompt; nullopt at the end.
  std::optional<lisp::Value> next();
  // The next input, or for a typed command the command line's answer to the prompt; nullopt when
  // there is none (a cancel, or a program's inputs ran out).
  std::optional<lisp::Value> answer(std::wstring_view prompt);
  void skipRest() { at_ = inputs_.size(); }

 private:
  std::span<const lisp::Value> inputs_;
  std::size_t at_ = 0;
  bool typed_ = false;
};

// How a command ended.
enum class CommandEnd { Done, Cancelled };
using HostCommand = CommandEnd (*)(CommandInput& input, Database& db);

CommandEnd ucsCommand(CommandInput& input, Database& db);
CommandEnd undoCommand(CommandInput& input, Database& db);
CommandEnd uCommand(CommandInput& input, Database& db);
CommandEnd redoCommand(CommandInput& input, Database& db);
CommandEnd helpCommand(CommandInput& input, Database& db);
CommandEnd zoomCommand(CommandInput& input, Database& db);  // on the main window's drawing view
// Drawing files (host/dxf/drawing_commands.cpp).
CommandEnd qsaveCommand(CommandInput& input, Database& db);
CommandEnd saveasCommand(CommandInput& input, Database& db);
CommandEnd openCommand(CommandInput& input, Database& db);

// Runs the inputs as typed at the Command prompt: a command name ("." and "_" prefixes allowed),
// the answers to its prompts, then the next command. Host commands come first, then module
// commands, then c: functions. RTNORM, or RTCAN when a command was cancelled. Throws lisp::Error
// for an unknown command or a name that is no string.
int runCommands(lisp::Interpreter& in, std::span<const lisp::Value> inputs);

// Runs a command the person typed at the Command prompt, asking for its answers there. False
// when no command has the name.
bool runTypedCommand(lisp::Interpreter& in, const std::wstring& name);

// True when a host command or a module's command has the name (without "." or "_" prefixes).
bool isHostOrModuleCommand(const std::wstring& name);

// The names of the host's commands and of the commands modules added, for HELP.
std::vector<std::wstring> hostCommandNames();
std::vector<std::wstring> moduleCommandNames();

}  // namespace host
