// kchost: the CAD host substitute as a program.
//   kchost [--display | --no-display] [--machine DIR] [--no-startup] [--load NAME]... [--open FILE]...
//          [--ui FILE] [--snapshots DIR] [-e EXPR | SCRIPT.lsp]...
// --display puts the windows on the screen (SDL2): the main window's command line takes the
// person's lines and every dialog waits for them; without it (the default) kchost is headless.
// --ui FILE gives the dialogs a scripted user (scenes in the format the README describes);
// --snapshots DIR writes each window as a PNG when it first shows and when it closes.
// Runs the suite in one new drawing. -e prints the value of its last form as prin1 writes it;
// scripts are UTF-8 files. A LISP error prints "; error: ..." on standard error, ends that
// expression or script, and makes the exit status 1, as does a module --load cannot load.
// Without -e or scripts: the interactive command line. The input functions and the host's
// commands read the person's answers from standard input (a terminal with line editing, or
// lines piped in); with --ui and expressions or scripts, nobody answers them and they are cancelled.
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/drawing_files.h"
#include "host/editor.h"
#include "host/session.h"
#include "kchost_terminal.h"
#include "platform/process.h"
#include "install.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/scripted_user.h"
#include "display/sdl_screen.h"

namespace {

using kchost::CommandLine;
using kchost::printError;

// The line editor works in wide characters: the terminal's locale must read UTF-8.
void useUtf8Terminal() {
  std::setlocale(LC_CTYPE, "");
  if (std::string(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

struct Options {
  std::filesystem::path machine = setup::defaultMachineFolder();
  bool startup = true;
  bool display = false;  // the windows on a real screen
  std::vector<std::wstring> loads;
  std::vector<std::string> opens;  // drawings to open, each in a document of its own
  std::string uiScript;  // the scripted user's scenes, a UTF-8 file
  std::string snapshots;  // folder for window snapshots
  struct Item {
    bool isExpression;
    std::string text;  // the expression, or the script's file name
  };
  std::vector<Item> items;
};

const char* kUsage =
    "usage: kchost [--display | --no-display] [--machine DIR] [--no-startup] [--load NAME]...\n"
    "              [--open FILE]... [--ui FILE] [--snapshots DIR] [-e EXPR | SCRIPT.lsp]...\n"
    "--display shows the main window, its drawing view and command line, and every dialog on the\n"
    "screen; --no-display (the default) runs headless.\n"
    "Without -e or scripts: the interactive command line (QUIT, EXIT or Ctrl-D to leave, HELP for\n"
    "the commands and the loaded modules' functions).\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool readFile(const std::string& name, std::string& bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::stringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return true;
}

// The interactive command line: one entry at the Command prompt after another.
int interactive(CommandLine& out) {
  while (host::editor::runCommandPrompt()) {
  }
  out.freshLine();
  return 0;
}

// Queues the scenes of a --ui file; false (with the fault on standard error) when it cannot be used.
bool loadUiScript(const std::string& file) {
  std::string bytes;
  if (!readFile(file, bytes)) {
    std::fprintf(stderr, "kchost: cannot read %s\n", file.c_str());
    return false;
  }
  try {
    plat::scripted::loadScript(plat::fromUtf8(bytes));
  } catch (const plat::scripted::ScriptError& e) {
    std::fprintf(stderr, "kchost: %s: %s\n", file.c_str(), e.what());
    return false;
  }
  return true;
}

// Reports the scripted user's failed checks and scenes no window took; true when there are none.
bool reportUi(CommandLine& out) {
  bool clean = true;
  for (const std::wstring& failure : plat::scripted::scriptFailures()) {
    printError(out, L"ui " + failure);
    clean = false;
  }
  const auto& opened = plat::scripted::openedWindows();
  std::wstring openedList;
  for (const std::wstring& name : opened) openedList += (openedList.empty() ? L"" : L", ") + name;
  for (const std::wstring& scene : plat::scripted::pendingSceneNames()) {
    printError(out, L"ui " + scene + L" found no window; " +
               (opened.empty() ? std::wstring(L"no window opened") : L"the windows that opened: " + openedList));
    clean = false;
  }
  return clean;
}

int run(const Options& options) {
  plat::openMachine(options.machine);
  if (!options.snapshots.empty()) plat::scripted::setSnapshotFolder(options.snapshots);
  if (!options.uiScript.empty() && !loadUiScript(options.uiScript)) return 2;
  if (!setup::isInstalled()) {
    setup::InstallOptions install;
    install.modulesFrom = plat::programFolder();
    setup::install(install);
  }
  setup::ensureUserProfile();
  CommandLine out;
  // The screen comes before the session, so the main window is placed on it.
  std::unique_ptr<plat::Screen> screen;
  if (options.display) {
    std::string why;
    screen = display::openScreen(why);
    if (!screen) {
      std::fprintf(stderr, "kchost: no display can be opened: %s\n", why.c_str());
      return 2;
    }
  }
  // The person: a terminal, or lines piped in; a scripted user (--ui) stands in for them when
  // kchost runs expressions or scripts.
  std::unique_ptr<host::editor::LineSource> person;
  if (screen) {
    person = host::editor::screenLines();
  } else if (options.uiScript.empty() || options.items.empty()) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
      useUtf8Terminal();
      person = std::make_unique<kchost::TerminalLines>(out, options.machine / "kchost_history");
      kchost::catchInterrupts();
    } else {
      person = std::make_unique<kchost::PipedLines>(out);
    }
  }
  host::SessionOptions sessionOptions;
  sessionOptions.output = [&out](std::wstring_view text) { out.write(text); };
  sessionOptions.runStartup = options.startup;
  host::Session session(sessionOptions);
  host::editor::setLineSource(person.get());
  struct Unset {
    ~Unset() { host::editor::setLineSource(nullptr); }
  } unset;
  int status = 0;
  for (const std::wstring& name : options.loads)
    if (!session.loadModule(name)) status = 1;
  for (const std::string& file : options.opens) {
    // a file of this computer, or a path of the simulated machine
    auto onMachine = plat::windowsPath(std::filesystem::absolute(file));
    std::wstring path = std::filesystem::exists(file) && onMachine ? *onMachine : plat::fromUtf8(file);
    std::wstring error;
    if (!host::openDrawing(path, error)) {
      printError(out, error);
      status = 1;
    }
  }
  out.freshLine();  // what follows the modules' load messages starts on a line of its own

  if (options.items.empty()) return std::max(status, interactive(out));

  for (const auto& item : options.items) {
    std::string bytes = item.text;
    if (!item.isExpression && !readFile(item.text, bytes)) {
      printError(out, L"LOAD failed: \"" + plat::fromUtf8(item.text) + L"\"");
      status = 1;
      continue;
    }
    lisp::TopLevelResult result = session.evaluate(plat::fromUtf8(bytes));
    if (result.failed) {
      printError(out, result.message);
      status = 1;
    } else if (item.isExpression) {
      out.freshLine();
      out.write(lisp::prin1String(result.value) + L"\n");
    }
  }
  if (!options.uiScript.empty() && !reportUi(out)) status = 1;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--open" && i + 1 < argc) {
      options.opens.push_back(argv[++i]);
      continue;
    }
    if (arg == "--machine" || arg == "--load" || arg == "-e" || arg == "--ui" || arg == "--snapshots") {
      if (i + 1 >= argc) return usage();
      std::string value = argv[++i];
      if (arg == "--machine")
        options.machine = value;
      else if (arg == "--load")
        options.loads.push_back(plat::fromUtf8(value));
      else if (arg == "--ui")
        options.uiScript = value;
      else if (arg == "--snapshots")
        options.snapshots = value;
      else
        options.items.push_back({true, value});
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--display" || arg == "--no-display") {
      options.display = arg == "--display";
    } else if (arg == "--no-startup") {
      options.startup = false;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage();
    } else {
      options.items.push_back({false, arg});
    }
  }
  try {
    return run(options);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "kchost: %s\n", e.what());
    return 2;
  }
}
