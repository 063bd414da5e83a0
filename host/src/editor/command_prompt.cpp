// The command line's input: text typed ahead (queued by modules, or left over from a line the
// person typed), the person's lines, and the Command prompt that takes LISP expressions,
// "!symbol" and commands from them.
#include <cwctype>

#include "host/document.h"
#include "host/editor.h"
#include "host/session.h"
#include "host_commands.h"
#include "input.h"
#include "db/undo.h"

namespace host {

std::vector<std::wstring> takeQueuedInput(Document& doc);

namespace editor {

namespace {

struct CommandLineState {
  LineSource* source = nullptr;
  std::wstring typed;  // characters typed ahead and not yet taken
  std::wstring lastCommand;  // what Enter at the Command prompt repeats
};

CommandLineState& state() {
  static CommandLineState s;
  return s;
}

void print(std::wstring_view text) {
  if (Session* s = Session::active()) s->print(text);
}

// What modules queued for the current document joins the text typed ahead.
void takeQueued() {
  Session* session = Session::active();
  if (!session) return;
  for (const std::wstring& text : takeQueuedInput(session->current())) state().typed += text;
}

bool endsAnswer(wchar_t c, bool spaces) { return c == L'\n' || c == L'\r' || (!spaces && c == L' '); }

// The first answer typed ahead, when one is complete.
std::optional<std::wstring> takeTyped(bool spaces) {
  std::wstring& typed = state().typed;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (!endsAnswer(typed[i], spaces)) continue;
    std::wstring answer = typed.substr(0, i);
    typed.erase(0, i + 1);
    return answer;
  }
  return std::nullopt;
}

// Where a LISP expression at the start of `text` ends (after its closing parenthesis), or npos
// when it is still open; `depth` is how many parentheses are open at the end of the text.
std::size_t expressionEnd(const std::wstring& text, int& depth) {
  depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (inString) {
      if (c == L'\\') ++i;
      else if (c == L'"') inString = false;
    } else if (c == L'"') {
      inString = true;
    } else if (c == L';') {
      while (i < text.size() && text[i] != L'\n') ++i;
    } else if (c == L'(') {
      ++depth;
    } else if (c == L')' && --depth <= 0) {
      depth = 0;
      return i + 1;
    }
  }
  if (inString && depth == 0) depth = 1;
  return std::wstring::npos;
}

// True when the text typed ahead begins with a LISP expression: "(", "!(" or "'(".
bool startsExpression(const std::wstring& text) {
  return !text.empty() && (text[0] == L'(' || (text.size() > 1 && (text[0] == L'!' || text[0] == L'\'') && text[1] == L'('));
}

// The continuation prompt while parentheses are open: "(_> ", "((_> "...
std::wstring continuationPrompt(int depth) { return std::wstring(std::max(depth, 1), L'(') + L"_> "; }

enum class Entry { Text, Cancelled, Ended };

// One entry at the Command prompt into `text`: a whole expression, or one word.
Entry readEntry(std::wstring_view prompt, std::wstring& text) {
  CommandLineState& s = state();
  bool fromPerson = false;
  std::wstring shown(prompt);
  for (;;) {
    if (startsExpression(s.typed)) {
      int depth = 0;
      std::size_t end = expressionEnd(s.typed, depth);
      if (end != std::wstring::npos) {
        text = s.typed.substr(0, end);
        if (end < s.typed.size() && endsAnswer(s.typed[end], false)) ++end;
        s.typed.erase(0, end);
        if (!fromPerson) print(std::wstring(prompt) + text);
        return Entry::Text;
      }
      shown = continuationPrompt(depth);
    } else if (auto word = takeTyped(false)) {
      text = *word;
      if (!fromPerson) print(std::wstring(prompt) + text);
      return Entry::Text;
    }
    if (!s.source) {  // nobody to finish it: what was typed ahead is the entry
      if (s.typed.empty()) return Entry::Ended;
      text.swap(s.typed);
      s.typed.clear();
      print(std::wstring(prompt) + text);
      return Entry::Text;
    }
    Line line = s.source->readLine(shown);
    if (line.kind == Line::Cancelled) {
      s.typed.clear();
      return Entry::Cancelled;
    }
    if (line.kind == Line::Ended) {
      s.typed.clear();
      return Entry::Ended;
    }
    fromPerson = true;
    s.typed += line.text + L"\n";
  }
}

void showError(const std::wstring& message) {
  if (state().source) state().source->showError(message);
  else print(L"\n; error: " + message);
}

// Evaluates an entry and prints its value, or the error the way the command line reports it.
void evaluateEntry(Session& session, const std::wstring& source) {
  lisp::TopLevelResult result = session.evaluate(source);
  if (!result.failed) {
    print(L"\n" + lisp::prin1String(result.value));
    return;
  }
  if (result.message == L"Function cancelled") print(L"\n" + std::wstring(kCancelMessage));
  showError(result.message);
}

using lisp::Value;

// The symbol C:NAME when a LISP function of that name is a command no host or module command hides.
Value cFunction(Session& session, const std::wstring& name) {
  std::size_t prefix = name.find_first_not_of(L"._");
  std::wstring plain = prefix == std::wstring::npos ? std::wstring() : name.substr(prefix);
  if (plain.empty() || isHostOrModuleCommand(plain)) return {};
  if (session.interpreter().boundFunction(L"c:" + plain).isNil()) return {};
  return Value::symbol(L"c:" + plain);
}

bool isQuit(std::wstring name) {
  std::size_t prefix = name.find_first_not_of(L"._");
  if (prefix == std::wstring::npos) return false;
  for (wchar_t& c : name) c = std::towupper(c);
  name.erase(0, prefix);
  return name == L"QUIT" || name == L"EXIT";
}

}  // namespace

void LineSource::showError(std::wstring_view message) { print(L"\n; error: " + std::wstring(message)); }

void connectPerson(LineSource* source);

void setLineSource(LineSource* source) {
  state().source = source;
  connectPerson(source);
}
LineSource* lineSource() { return state().source; }

void typeAhead(std::wstring_view text) { state().typed += text; }

void resetCommandLine() {
  state().typed.clear();
  state().lastCommand.clear();
  input::reset();
}

std::optional<std::wstring> readAnswer(std::wstring_view prompt, bool spaces) {
  CommandLineState& s = state();
  takeQueued();
  if (auto answer = takeTyped(spaces)) {
    print(std::wstring(prompt) + *answer);
    return answer;
  }
  if (!s.source) {  // nobody there: what was typed ahead ends the answer, else it is cancelled
    if (s.typed.empty()) {
      print(prompt);
      return std::nullopt;
    }
    std::wstring answer;
    answer.swap(s.typed);
    print(std::wstring(prompt) + answer);
    return answer;
  }
  // The person finishes what was typed ahead.
  std::wstring begun;
  begun.swap(s.typed);
  Line line = s.source->readLine(std::wstring(prompt) + begun);
  if (line.kind != Line::Text) return std::nullopt;
  s.typed = begun + line.text + L"\n";
  return takeTyped(spaces);
}

bool runCommandPrompt() {
  Session* session = Session::active();
  if (!session) return false;
  lisp::Interpreter::clearCancel();
  takeQueued();
  std::wstring entry;
  switch (readEntry(L"\n指令: ", entry)) {
    case Entry::Ended:
      return false;
    case Entry::Cancelled:
      print(L"\n" + std::wstring(kCancelMessage));
      return true;
    case Entry::Text:
      break;
  }
  std::size_t start = entry.find_first_not_of(L" \t\r\n");
  if (start == std::wstring::npos) {  // Enter repeats the last command
    if (state().lastCommand.empty()) return true;
    entry = state().lastCommand;
    start = 0;
  }
  entry.erase(0, start);
  if (entry[0] == L'(' || entry[0] == L'\'') {
    evaluateEntry(*session, entry);
  } else if (entry[0] == L'!') {
    evaluateEntry(*session, entry.substr(1));
  } else if (isQuit(entry)) {
    return false;
  } else if (Value fn = cFunction(*session, entry); !fn.isNil()) {
    state().lastCommand = entry;  // a LISP command: its errors go to *error*, its value is shown
    evaluateEntry(*session, L"(" + fn.symbolName() + L")");
  } else {
    try {
      if (!runTypedCommand(session->interpreter(), entry))
        print(L"\n未知的指令「" + entry + L"」。請按 F1 取得說明。");
      else
        state().lastCommand = entry;
    } catch (lisp::Error& e) {
      if (e.message() == L"Function cancelled") print(L"\n" + std::wstring(kCancelMessage));
      showError(e.message());
    }
    if (Database* db = currentDatabase()) db->undo().endStep();
  }
  return true;
}

}  // namespace editor
}  // namespace host
