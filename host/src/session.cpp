// The running host: its main window, documents with their namespaces and drawings, the module
// loader, the command line, and the installation's start-up LISP run in every new drawing.
#include "host/session.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "db/undo.h"
#include "host/document.h"
#include "host/editor.h"
#include "host/editor_reactors.h"
#include "host/modules.h"
#include "main_window.h"
#include "view/command_line_view.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/format.h"
#include "tiles/dialogs.h"

namespace host {

void notifyDocumentCreated(Document& doc);
void notifyDocumentToBeDestroyed(Document& doc);
void notifyDocumentBecameCurrent(Document& doc);
void notifyDocumentToBeActivated(Document& doc);
void runQueuedCommands(Document& doc);
void defineHostBuiltins();
std::vector<std::wstring> supportPath();

namespace {

// The single running session. The constructor refuses a second session, and the destructor clears
// this pointer.
Session* activeSession = nullptr;

// The start-up file the host runs in every drawing it opens, found on the support path.
constexpr const wchar_t* kStartupFile = L"acaddoc.lsp";

// Each write is flushed at once, so text appears in order with any other output to stdout.
void printToStdout(std::wstring_view text) {
  std::string bytes = plat::utf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

// The output hooks are in place before anything can print. The module loader and window are made
// before newDocument, which uses both; the interpreter is created there, on the first document.
Session::Session(SessionOptions options) : options_(std::move(options)) {
  if (activeSession) throw std::logic_error("a host session is already running");
  if (!options_.output) options_.output = printToStdout;
  activeSession = this;
  plat::setConsoleSink([this](std::wstring_view text) { print(text); });
  lisp::Interpreter::setOutput([this](std::wstring_view text) { print(text); });
  defineHostBuiltins();
  editor::resetCommandLine();
  acedEditorPtr();  // the editor service joins the registry
  modules_ = std::make_unique<ModuleLoader>();
  mainWindow_ = std::make_unique<MainWindow>();
  newDocument();
}

// Modules are unloaded while documents still exist. Documents are then destroyed newest first,
// each announced before removal. The current database is cleared so nothing points into a freed
// drawing, and the output hooks that capture `this` are reset last.
Session::~Session() {
  modules_.reset();
  while (!documents_.empty()) {
    Document& doc = *documents_.back();
    notifyDocumentToBeDestroyed(doc);
    documents_.pop_back();
  }
  setCurrentDatabase(nullptr);
  tiles::forgetDialogs();
  interpreter_.reset();
  mainWindow_.reset();
  lisp::Interpreter::setOutput({});
  plat::setConsoleSink({});
  activeSession = nullptr;
}

Session* Session::active() { return activeSession; }

Document& Session::newDocument() { return newDocument(nullptr); }

// The untitled counter only grows; the third call, for example, names the drawing Drawing3.dwg in
// the current folder. `prepare` runs before the document is listed or current. The document is
// made current before the reactors, modules and start-up file see it, so the start-up file runs in
// the new drawing.
Document& Session::newDocument(const std::function<void(Document&)>& prepare) {
  std::wstring folder = plat::currentDirectory();
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  std::wstring name = plat::format(L"Drawing%d.dwg", ++untitledCount_);
  auto made = std::make_unique<Document>(folder + name);
  SysVars& vars = made->database().vars();
  vars.setReadOnly(L"DWGNAME", name);
  vars.setReadOnly(L"DWGPREFIX", folder);
  vars.setReadOnly(L"DWGTITLED", short(0));
  if (prepare) prepare(*made);
  documents_.push_back(std::move(made));
  Document& doc = *documents_.back();
  if (!interpreter_)
    interpreter_ = std::make_unique<lisp::Interpreter>(doc.lispNamespace());
  makeCurrent(doc);
  notifyDocumentCreated(doc);
  modules_->documentLoaded(doc);
  if (options_.runStartup) runStartup(doc);
  return doc;
}

// Modules hear of the close before reactors, and the document is destroyed by the erase. Closing
// the last document opens a new untitled one, so a current document always exists. current_ is
// cleared because it still points at the destroyed document.
void Session::closeDocument(Document& doc) {
  modules_->documentUnloading(doc);
  notifyDocumentToBeDestroyed(doc);
  Document* closing = &doc;
  std::erase_if(documents_, [&](auto& d) { return d.get() == closing; });
  if (documents_.empty()) {
    newDocument();
  } else if (current_ == closing) {
    current_ = nullptr;
    makeCurrent(*documents_.back());
  }
}

void Session::makeCurrent(Document& doc) {
  // Making the current document current again is a no-op and raises no events.
  if (current_ == &doc) return;
  notifyDocumentToBeActivated(doc);
  current_ = &doc;
  interpreter_->setNamespace(doc.lispNamespace());
  setCurrentDatabase(&doc.database());
  // The title shown is the file name with its extension; for example, "C:\work\Drawing1.dwg" shows
  // as "Drawing1.dwg".
  plat::PathParts parts = plat::splitPath(doc.fileName());
  mainWindow_->showDrawing(parts.name + parts.extension);
  notifyDocumentBecameCurrent(doc);
}

// Relies on the constructor and closeDocument always leaving a current document.
Document& Session::current() { return *current_; }

// Pointers in open order. Each stays valid only until its document is closed.
std::vector<Document*> Session::documents() {
  std::vector<Document*> docs;
  for (auto& d : documents_) docs.push_back(d.get());
  return docs;
}

// What one entry on the command line changed is one undo step of the drawing it leaves current.
static void endUndoStep() {
  // Does nothing when no drawing is current.
  if (Database* db = currentDatabase()) db->undo().endStep();
}

// Each entry the host evaluates is one LISP evaluation for the editor's reactors: they hear it
// start, and end or be cancelled (by an error).
static void lispStarts(std::wstring_view source) {
  // Reactors get only the first line, or the whole source when it has no newline.
  std::wstring firstLine(source.substr(0, source.find(L'\n')));
  acedEditorPtr()->notify([&](AcEditorReactor* r) { r->lispWillStart(firstLine.c_str()); });
}
static void lispStops(bool cancelled) {
  acedEditorPtr()->notify([&](AcEditorReactor* r) { cancelled ? r->lispCancelled() : r->lispEnded(); });
}

// Errors come back in the result rather than as exceptions, and failure counts as a cancel for the
// reactors. The undo step is closed before queued commands run in the current document.
lisp::TopLevelResult Session::evaluate(std::wstring_view source) {
  lispStarts(source);
  lisp::TopLevelResult result = interpreter_->runTopLevel(source);
  lispStops(result.failed);
  endUndoStep();
  if (current_) runQueuedCommands(*current_);
  return result;
}

// The guard closes the undo step on both return and throw. Errors are rethrown after
// lispCancelled. Unlike evaluate, this does not run queued commands.
lisp::Value Session::eval(std::wstring_view source) {
  struct StepEnd {
    ~StepEnd() { endUndoStep(); }
  } stepEnd;
  lispStarts(source);
  try {
    lisp::Value value = interpreter_->evalString(source);
    lispStops(false);
    return value;
  } catch (...) {
    lispStops(true);
    throw;
  }
}

lisp::Interpreter& Session::interpreter() { return *interpreter_; }

ModuleLoader& Session::modules() { return *modules_; }

plat::Window* Session::mainWindow() { return mainWindow_.get(); }

void Session::print(std::wstring_view text) {
  // The command line is written only once the main window exists. Before that, text goes only to
  // the output.
  options_.output(text);
  if (mainWindow_) mainWindow_->commandLine().write(text);
}

// Finds a module file: a name with a path as given, a bare name on the support path, then beside
// the host program; ".arx" is added when the name has no extension.
static std::optional<std::filesystem::path> findModule(std::wstring name) {
  std::filesystem::path asGiven(name);
  if (!asGiven.has_extension()) name += L".arx";
  bool hasPath = name.find_first_of(L"\\/:") != std::wstring::npos;
  if (hasPath) return plat::resolve(name);
  for (const std::wstring& folder : supportPath())
    if (auto file = plat::resolve(folder + L"\\" + name)) return file;
  auto beside = plat::programFolder() / name;
  if (std::filesystem::exists(beside)) return beside;
  return std::nullopt;
}

// Both a missing file and a failed load print a message and return false; nothing is thrown.
bool Session::loadModule(std::wstring_view name) {
  auto file = findModule(std::wstring(name));
  if (!file) {
    print(L"\n找不到模組: " + std::wstring(name));
    return false;
  }
  std::wstring error;
  if (!modules_->load(*file, error)) {
    print(L"\n" + error);
    return false;
  }
  return true;
}

// The module is looked up by file name alone, so any folder in `name` is ignored. The result is
// false when the module is not loaded or unload fails.
bool Session::unloadModule(std::wstring_view name) {
  LoadedModule* m = modules_->find(std::filesystem::path(name).filename().wstring());
  return m && modules_->unload(m);
}

// Only the first support folder holding the start-up file is used. Backslashes are doubled for the
// LISP string, so C:\a\acaddoc.lsp is loaded as "C:\\a\\acaddoc.lsp". A failure is printed, not
// thrown.
void Session::runStartup(Document& doc) {
  for (const std::wstring& folder : supportPath()) {
    std::wstring file = folder + L"\\" + kStartupFile;
    if (!plat::resolve(file)) continue;
    lisp::TopLevelResult result = interpreter_->runTopLevel(L"(load \"" + [&] {
      std::wstring escaped;
      for (wchar_t c : file) escaped += c == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, c);
      return escaped;
    }() + L"\")");
    if (result.failed) print(L"\n; error: " + result.message);
    return;
  }
}

}  // namespace host
