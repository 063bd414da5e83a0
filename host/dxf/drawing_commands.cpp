// The drawing-file commands QSAVE, SAVEAS and OPEN, and the text documents queue for their own
// command lines (sendStringToExecute), run as typed once the entry that queued it is done.
//   SAVEAS [2018|2000] name   (2018: UTF-8, the default; 2000: the ANSI code page)
//   QSAVE                     saves under the drawing's name, as SAVEAS for an untitled one
//   OPEN name
#include "../src/editor/host_commands.h"
#include "drawing_files.h"
#include "host/session.h"
#include "platform/files.h"

namespace host {

std::vector<std::wstring> takeQueuedInput(Document& doc);

namespace {

// The name answered to a prompt; empty when the answers ran out.
std::wstring nameFrom(CommandInput& input) {
  auto answer = input.answer(L"\n輸入要開啟的圖檔名稱: ");
  return answer && answer->isString() ? answer->asString() : std::wstring();
}

CommandEnd saveAs(CommandInput& input, Document& doc, int release) {
  auto answer = input.answer(L"\n輸入檔名，或 [2018/2000]: ");
  if (answer && (answer->isNumber() || (answer->isString() && (answer->asString() == L"2000" || answer->asString() == L"2018")))) {
    double n = answer->isNumber() ? answer->asNumber() : std::stod(answer->asString());
    if (n != 2000 && n != 2018) return CommandEnd::Cancelled;
    release = static_cast<int>(n);
    answer = input.answer(L"\n輸入檔名: ");
  }
  if (!answer || !answer->isString() || answer->asString().empty()) return CommandEnd::Cancelled;
  std::wstring error;
  if (!saveDrawing(doc, drawingPath(answer->asString()), release, error)) {
    Session::active()->print(L"\n" + error);
    return CommandEnd::Cancelled;
  }
  return CommandEnd::Done;
}

}  // namespace

CommandEnd saveasCommand(CommandInput& input, Database&) {
  return saveAs(input, Session::active()->current(), 2018);
}

CommandEnd qsaveCommand(CommandInput& input, Database& db) {
  Document& doc = Session::active()->current();
  if (db.vars().getInt(L"DWGTITLED") == 0) return saveAs(input, doc, doc.saveRelease);
  std::wstring error;
  if (!saveDrawing(doc, doc.fileName(), doc.saveRelease, error)) {
    Session::active()->print(L"\n" + error);
    return CommandEnd::Cancelled;
  }
  return CommandEnd::Done;
}

CommandEnd openCommand(CommandInput& input, Database&) {
  std::wstring name = nameFrom(input);
  if (name.empty()) return CommandEnd::Cancelled;
  std::wstring error;
  if (!openDrawing(plat::fullPath(name), error)) {
    Session::active()->print(L"\n" + error);
    return CommandEnd::Cancelled;
  }
  return CommandEnd::Done;
}

// Runs what was queued for the document, each text split into the words the command line takes.
void runQueuedCommands(Document& doc) {
  Session* session = Session::active();
  for (const std::wstring& text : takeQueuedInput(doc)) {
    std::vector<lisp::Value> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(L" \t\r\n", at)) != std::wstring::npos) {
      std::size_t end = text.find_first_of(L" \t\r\n", at);
      words.push_back(lisp::Value::string(text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at)));
      at = end;
    }
    try {
      runCommands(session->interpreter(), words);
    } catch (const lisp::Error& e) {
      session->print(L"\n" + e.message());
    }
  }
}

}  // namespace host
