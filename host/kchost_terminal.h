// kchost's standard streams as the host's command line: output that knows whether a line is
// open, and the person's lines from a terminal (line editing and history through libedit,
// Ctrl-C and Esc) or from a script piped to standard input.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "host/editor.h"

namespace kchost {

// Standard output as the command line: remembers whether a line is open, so that a printed
// value starts on a fresh line and a message's leading line feed adds no blank line.
struct CommandLine {
  bool lineOpen = false;
  void write(std::wstring_view text);
  void freshLine() {
    if (lineOpen) write(L"\n");
  }
};

// "; error: ..." on standard error, on a line of its own.
void printError(CommandLine& out, const std::wstring& message);

// Lines piped to standard input: each prompt is printed and each line echoed after it, so the
// output reads as the session would at a terminal.
class PipedLines : public host::editor::LineSource {
 public:
  explicit PipedLines(CommandLine& out) : out_(out) {}
  host::editor::Line readLine(std::wstring_view prompt) override;
  void showError(std::wstring_view message) override { printError(out_, std::wstring(message)); }

 private:
  CommandLine& out_;
};

// A person at a terminal. Ctrl-C cancels the line (or, while LISP runs, the evaluation); Esc
// clears the line, or cancels at an empty one; Ctrl-D at an empty line ends the input. The
// history is kept in a file (one per machine).
class TerminalLines : public host::editor::LineSource {
 public:
  TerminalLines(CommandLine& out, std::filesystem::path historyFile);
  ~TerminalLines() override;
  host::editor::Line readLine(std::wstring_view prompt) override;
  bool interactive() const override { return true; }
  void showError(std::wstring_view message) override { printError(out_, std::wstring(message)); }

  struct Editor;

 private:
  CommandLine& out_;
  std::unique_ptr<Editor> editor_;
};

// Ctrl-C while kchost runs at a terminal: it cancels instead of ending the program.
void catchInterrupts();

}  // namespace kchost
