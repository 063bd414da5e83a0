// The command line of the host's own commands: reading prompt answers from the inputs, finding a
// command by name, running it as one undo step, and the entry points `command` (LISP),
// acedCommandS and acedCmdS (modules).
#include "host_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cwctype>

#include "../chain_build.h"
#include "answers.h"
#include "db/undo.h"
#include "host/bridge.h"
#include "host/document.h"
#include "host/editor.h"
#include "host/session.h"

namespace host {

// runOtherCommand tries a module command through runModuleCommand before any c: function, and
// runCommands asks commandMayStart with the upper-case name before each command, dropping that
// command's inputs when it says no.
bool runModuleCommand(const std::wstring& name);
bool commandMayStart(Document& doc, const std::wstring& globalName);

namespace {

using lisp::Error;
using lisp::Value;

struct CommandDef {
  const wchar_t* name;
  HostCommand run;
};

// findCommand searches this table first with sameName, so a host command here wins over a module
// command or a c: function of the same name; hostCommandNames gives these names to HELP.
const CommandDef kCommands[] = {{L"HELP", helpCommand}, {L"OPEN", openCommand},   {L"QSAVE", qsaveCommand},
                                {L"REDO", redoCommand}, {L"SAVEAS", saveasCommand}, {L"U", uCommand},
                                {L"UCS", ucsCommand},   {L"UNDO", undoCommand},     {L"ZOOM", zoomCommand}};

const CommandDef* findCommand(std::wstring_view name) {
  for (const CommandDef& c : kCommands)
    if (sameName(c.name, name)) return &c;
  return nullptr;
}

// A list of two or three numbers as a point.
std::optional<Point> pointOf(const Value& v) {
  // Only a list of two or three finite numbers counts; a two-item list leaves z at 0, so (5 6)
  // gives (5,6,0).
  if (!v.isCons()) return std::nullopt;
  auto items = v.listToVector();
  if (items.size() < 2 || items.size() > 3) return std::nullopt;
  Point p{0, 0, 0};
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].isNumber() || !std::isfinite(items[i].asNumber())) return std::nullopt;
    p[i] = items[i].asNumber();
  }
  return p;
}

// A number the prompt takes: any number, or a whole one where it asks for an integer.
std::optional<double> acceptedNumber(std::optional<double> n, unsigned accept) {
  if (!n || !std::isfinite(*n)) return std::nullopt;
  if (accept & kReal) return n;
  // The whole-number test casts through long and back, so 3.0 passes and 3.5 fails because it
  // comes back as 3.
  if ((accept & kInteger) && *n == static_cast<double>(static_cast<long>(*n))) return n;
  return std::nullopt;
}

// What a prompt says of an answer it cannot take.
const wchar_t* refusal(unsigned accept) {
  // Checked from the widest kind of answer down, so a prompt that takes both points and numbers
  // reports the point message.
  if (accept & kPoint) return L"需要點或選項關鍵字。";
  if (accept & kReal) return L"需要數值或選項關鍵字。";
  if (accept & kInteger) return L"需要整數值或選項關鍵字。";
  return L"無效的選項關鍵字。";
}

// Runs a host command as one undo step of the current drawing.
CommandEnd runHostCommand(const CommandDef& command, CommandInput& input) {
  Database* db = currentDatabase();
  // With no drawing open the command does not run and counts as cancelled.
  if (!db) return CommandEnd::Cancelled;
  // Closing the step first keeps earlier changes out of the command's step, so the command's own
  // changes undo as one.
  db->undo().endStep();
  CommandEnd end = command.run(input, *db);
  // currentDatabase is read again because the command may have changed which drawing is current;
  // the step is closed on whichever one is current afterwards.
  if (Database* after = currentDatabase()) after->undo().endStep();
  return end;
}

// A command a module or a c: function offers; the inputs after it are left to it.
bool runOtherCommand(lisp::Interpreter& in, const std::wstring& name, CommandInput& input) {
  // The same bracketing by endStep as runHostCommand; the remaining inputs of this call are
  // skipped, so they are never fed to a module or c: command as answers.
  if (Database* db = currentDatabase()) db->undo().endStep();
  bool ran = runModuleCommand(name);
  if (!ran) {
    Value fn = in.boundFunction(L"c:" + name);
    // Neither a module command nor a c: function: false lets the caller report an unknown command,
    // and no closing step is taken.
    if (fn.isNil()) return false;
    in.apply(fn, {});
  }
  input.skipRest();
  if (Database* db = currentDatabase()) db->undo().endStep();
  return true;
}

}  // namespace

// Inputs are handed out once each, in order; the shared position lets a command read its answers
// right after its own name.
std::optional<lisp::Value> CommandInput::next() {
  if (at_ >= inputs_.size()) return std::nullopt;
  return inputs_[at_++];
}

std::optional<lisp::Value> CommandInput::answer(std::wstring_view prompt) {
  if (auto input = next()) return input;
  // A program's run has no command line to fall back on, so when its inputs run out the reply is
  // missing; a typed answer comes back as a string value, read like a program's string input.
  if (!typed_) return std::nullopt;
  auto typed = editor::readAnswer(prompt);
  if (!typed) return std::nullopt;
  return lisp::Value::string(*typed);
}

Reply CommandInput::ask(std::wstring_view prompt, std::initializer_list<const wchar_t*> keywords, unsigned accept) {
  // Loops until an answer fits, printing the refusal each time; when asked again, a prompt such as
  // "\nsettings...\nquestion: " keeps only the part from its last newline, so the settings line is
  // not repeated.
  for (bool again = false;; again = true) {
    // asked again: the prompt's last line, not the settings lines before it
    if (again && prompt.rfind(L'\n') != std::wstring_view::npos) prompt.remove_prefix(prompt.rfind(L'\n'));
    auto input = answer(prompt);
    if (!input) break;
    if (input->isString()) {
      const std::wstring& text = input->asString();
      // An empty string is Enter, checked before keywords so "" never matches one.
      if (text.empty()) return {Reply::Enter};
      int index = 0;
      for (const wchar_t* keyword : keywords) {
        // The index is the keyword's position in the list given, so the third keyword returns 2.
        if (matchesKeyword(text, keyword)) return {Reply::Keyword, index};
        ++index;
      }
      // Text is tried as a keyword, then a number, then a point: "5,6" is no number, so pointIn
      // reads it relative to lastPoint, which then records it.
      if (auto n = acceptedNumber(numberIn(text), accept)) return {Reply::Number, -1, *n};
      if (auto p = (accept & kPoint) ? pointIn(text, lastPoint()) : std::nullopt) {
        lastPoint() = *p;
        return {Reply::Point, -1, 0, *p};
      }
    } else if (input->isNumber()) {
      if (auto n = acceptedNumber(input->asNumber(), accept)) return {Reply::Number, -1, *n};
    } else if (auto p = (accept & kPoint) ? pointOf(*input) : std::nullopt) {
      lastPoint() = *p;
      return {Reply::Point, -1, 0, *p};
    }
    Session::active()->print(L"\n" + std::wstring(refusal(accept)));
  }
  // A Missing reply: the inputs ran out or the person cancelled.
  return {};
}

int runCommands(lisp::Interpreter& in, std::span<const lisp::Value> inputs) {
  CommandInput input(inputs);
  int status = RTNORM;
  // This loop takes a command's name and the command takes its answers from the same CommandInput,
  // so the next item seen here is the next command's name.
  while (auto item = input.next()) {
    if (!item->isString()) throw Error(L"bad argument type: stringp " + lisp::prin1String(*item));
    std::wstring name = item->asString();
    if (name.empty()) continue;  // Enter at the Command prompt
    // Leading "." and "_" are stripped, so "._UNDO" becomes "UNDO"; a name made only of those
    // characters becomes empty.
    std::size_t prefix = name.find_first_not_of(L"._");
    std::wstring plain = prefix == std::wstring::npos ? std::wstring() : name.substr(prefix);
    if (!commandMayStart(Session::active()->current(), upper(plain))) {
      input.skipRest();  // a vetoed command takes its answers with it
      continue;
    }
    if (const CommandDef* command = findCommand(plain)) {
      if (runHostCommand(*command, input) == CommandEnd::Cancelled) {
        Session::active()->print(L"\n" + std::wstring(editor::kCancelMessage));
        // A cancel sets RTCAN but the commands after it still run.
        status = RTCAN;
      }
    } else if (!runOtherCommand(in, plain, input)) {
      // The error names the input as given, prefixes included.
      throw Error(L"Unknown command \"" + name + L"\"");
    }
  }
  return status;
}

bool runTypedCommand(lisp::Interpreter& in, const std::wstring& name) {
  // No program inputs, so every answer comes from the command line; a cancel is printed but not
  // returned, and true means only that the command was found.
  CommandInput input({}, true);
  std::size_t prefix = name.find_first_not_of(L"._");
  std::wstring plain = prefix == std::wstring::npos ? std::wstring() : name.substr(prefix);
  if (const CommandDef* command = findCommand(plain)) {
    if (runHostCommand(*command, input) == CommandEnd::Cancelled)
      Session::active()->print(L"\n" + std::wstring(editor::kCancelMessage));
    return true;
  }
  return runOtherCommand(in, plain, input);
}

// c: functions are not counted here.
bool isHostOrModuleCommand(const std::wstring& name) {
  if (findCommand(name)) return true;
  for (const std::wstring& m : moduleCommandNames())
    if (sameName(m, name)) return true;
  return false;
}

std::vector<std::wstring> hostCommandNames() {
  std::vector<std::wstring> names;
  for (const CommandDef& c : kCommands) names.push_back(c.name);
  return names;
}

}  // namespace host

// Errors thrown while converting the chain or running it are printed and become RTERROR; with no
// active session nothing runs.
int acedCmdS(const resbuf* args) {
  host::Session* session = host::Session::active();
  if (!session) return RTERROR;
  try {
    auto inputs = host::bridge::chainToValues(args);
    return host::runCommands(session->interpreter(), inputs);
  } catch (const lisp::Error& e) {
    session->print(L"\n" + e.message());
    return RTERROR;
  }
}

// The chain built from the variable arguments is freed after acedCmdS returns, whatever the
// status.
int acedCommandS(int restype, ...) {
  va_list args;
  va_start(args, restype);
  resbuf* chain = host::buildChain(restype, args);
  va_end(args);
  int status = acedCmdS(chain);
  acutRelRb(chain);
  return status;
}
