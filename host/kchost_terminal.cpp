// kchost's command line on its standard streams: the output, lines piped in, and a terminal
// through libedit. Keys the terminal sends are read here, one UTF-8 character at a time, so that
// Ctrl-C (a signal while the tty is in its normal mode) and a lone Esc (no sequence following
// within a moment, unlike the arrows' "Esc [ A") reach the line editor as keys of their own.
#include "kchost_terminal.h"

#include <histedit.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "lisp/interpreter.h"
#include "platform/codepage.h"

namespace kchost {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
  interrupted = 1;
  lisp::Interpreter::requestCancel();
}

// Keys the reader hands the editor for Ctrl-C and a lone Esc.
constexpr wchar_t kCancelKey = 0x03, kEscapeKey = 0x1d;  // ^C, and ^] standing for Esc alone
constexpr int kEscapeWaitMs = 40;

// One byte of standard input; 0 at the end, -1 on an error; an interrupt gives kCancelKey, also
// one that came between two reads (the terminal then drops the keys typed ahead of it).
int readByte(unsigned char& byte) {
  for (;;) {
    if (interrupted) {
      interrupted = 0;
      byte = kCancelKey;
      return 1;
    }
    ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return 1;
    if (n == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

// The character reader libedit calls: UTF-8 decoded, with Esc alone told apart.
int readKey(EditLine*, wchar_t* key) {
  unsigned char byte;
  int status = readByte(byte);
  if (status <= 0) return status;
  if (byte == 0x1b) {
    pollfd next{STDIN_FILENO, POLLIN, 0};
    *key = poll(&next, 1, kEscapeWaitMs) > 0 ? 0x1b : kEscapeKey;
    return 1;
  }
  int more = byte >= 0xf0 ? 3 : byte >= 0xe0 ? 2 : byte >= 0xc0 ? 1 : 0;
  wchar_t c = more == 3 ? byte & 0x07 : more == 2 ? byte & 0x0f : more == 1 ? byte & 0x1f : byte;
  for (int i = 0; i < more; ++i) {
    if (readByte(byte) <= 0) return -1;
    c = (c << 6) | (byte & 0x3f);
  }
  *key = c;
  return 1;
}

}  // namespace

void CommandLine::write(std::wstring_view text) {
  // A message's leading line feed starts a fresh line; at one already it adds nothing.
  if (!lineOpen && !text.empty() && text[0] == L'\n') text.remove_prefix(1);
  if (text.empty()) return;
  std::string bytes = plat::utf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
  lineOpen = text.back() != L'\n';
}

void printError(CommandLine& out, const std::wstring& message) {
  out.freshLine();
  std::fflush(stdout);
  std::string text = "; error: " + plat::utf8(message) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

host::editor::Line PipedLines::readLine(std::wstring_view prompt) {
  out_.write(prompt);
  std::string line;
  if (!std::getline(std::cin, line)) {
    out_.freshLine();
    return {host::editor::Line::Ended, {}};
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::wstring text = plat::fromUtf8(line);
  out_.write(text + L"\n");
  return {host::editor::Line::Text, text};
}

// The line editor and its history.
struct TerminalLines::Editor {
  EditLine* el = nullptr;
  HistoryW* history = nullptr;
  std::string historyFile;
  std::wstring prompt;  // the prompt's last line, which the editor redraws
  bool cancelled = false;

  static Editor& of(EditLine* el) {
    void* data = nullptr;
    el_wget(el, EL_CLIENTDATA, &data);
    return *static_cast<Editor*>(data);
  }
  static wchar_t* promptOf(EditLine* el) { return of(el).prompt.data(); }
  static unsigned char cancel(EditLine* el, wint_t) {
    of(el).cancelled = true;
    return CC_NEWLINE;
  }
  // Esc: clears what is typed; on an empty line it cancels, as at the host's prompts.
  static unsigned char escape(EditLine* el, wint_t key) {
    const LineInfoW* line = el_wline(el);
    if (line->lastchar == line->buffer) return cancel(el, key);
    el_cursor(el, static_cast<int>(line->lastchar - line->cursor));
    el_wdeletestr(el, static_cast<int>(line->lastchar - line->buffer));
    return CC_REFRESH;
  }
};

TerminalLines::TerminalLines(CommandLine& out, std::filesystem::path historyFile)
    : out_(out), editor_(std::make_unique<Editor>()) {
  Editor& e = *editor_;
  e.historyFile = historyFile.string();
  e.history = history_winit();
  HistEventW event;
  history_w(e.history, &event, H_SETSIZE, 1000);
  history_w(e.history, &event, H_SETUNIQUE, 1);
  history_w(e.history, &event, H_LOAD, e.historyFile.c_str());
  // No ~/.editrc: the session's keys are the same for everyone.
  e.el = el_init("kchost", stdin, stdout, stderr);
  el_wset(e.el, EL_CLIENTDATA, &e);
  el_wset(e.el, EL_EDITOR, L"emacs");
  el_wset(e.el, EL_PROMPT, &Editor::promptOf);
  el_wset(e.el, EL_HIST, history_w, e.history);
  el_wset(e.el, EL_GETCFN, &readKey);
  el_wset(e.el, EL_ADDFN, L"kc-cancel", L"Cancel the input", &Editor::cancel);
  el_wset(e.el, EL_ADDFN, L"kc-escape", L"Clear the line, or cancel at an empty one", &Editor::escape);
  el_wset(e.el, EL_BIND, L"^C", L"kc-cancel", nullptr);
  el_wset(e.el, EL_BIND, L"^]", L"kc-escape", nullptr);
}

TerminalLines::~TerminalLines() {
  el_end(editor_->el);
  history_wend(editor_->history);
}

host::editor::Line TerminalLines::readLine(std::wstring_view prompt) {
  Editor& e = *editor_;
  // Lines before the prompt's last are output; the editor draws the last on a fresh line.
  std::size_t lastFeed = prompt.rfind(L'\n');
  if (lastFeed != std::wstring_view::npos) out_.write(prompt.substr(0, lastFeed + 1));
  out_.freshLine();
  e.prompt = std::wstring(lastFeed == std::wstring_view::npos ? prompt : prompt.substr(lastFeed + 1));
  e.cancelled = false;
  interrupted = 0;
  int count = 0;
  const wchar_t* text = el_wgets(e.el, &count);
  out_.lineOpen = false;
  if (e.cancelled) {
    lisp::Interpreter::clearCancel();  // the Ctrl-C was for the line, not for the evaluation
    std::fputs("\n", stdout);
    return {host::editor::Line::Cancelled, {}};
  }
  if (!text || count <= 0) {
    std::fputs("\n", stdout);
    return {host::editor::Line::Ended, {}};
  }
  std::wstring line(text, count);
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
  if (line.find_first_not_of(L" \t") != std::wstring::npos) {
    HistEventW event;
    history_w(e.history, &event, H_ENTER, line.c_str());
    history_w(e.history, &event, H_SAVE, e.historyFile.c_str());
  }
  return {host::editor::Line::Text, line};
}

void catchInterrupts() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a read waiting for a key returns, and the key is Ctrl-C
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace kchost
