// The command line at the bottom of the main window: what the session prints, the prompt, and
// the line the person types after it, with the lines typed before recalled by Up and Down.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace host {

class CommandLineView : public plat::Window {
 public:
  static constexpr int kShownLines = 4;  // the printed lines above the prompt's line

  // Printed text: "\n" ends a line; the last line stays open (a prompt, what follows it).
  void write(std::wstring_view text);
  // Starts taking a typed line after what the open line shows. A line typed ahead (ended with
  // Enter while nothing was asked) ends the entry at once.
  void beginEntry();
  bool entering() const { return entering_; }
  // What the person ended the entry with: the text (Enter), or nullopt for a cancel (Esc at an
  // empty line, Ctrl-C). Empty until the entry ends.
  struct Entry {
    bool done = false;
    bool closed = false;  // the main window's close box: the session is to end
    std::optional<std::wstring> text;
  };
  Entry takeEntry();
  // An answer the person gave by pointing (a picked point), as if typed and entered.
  void answer(std::wstring_view text) {
    if (entering_) finish(std::wstring(text));
  }
  // The close box: this entry and every later one end the session.
  void close() {
    closed_ = true;
    entering_ = false;
    entry_ = {true, true, std::nullopt};
  }
  const std::wstring& typed() const { return typed_; }
  // The lines shown, oldest first, the open line last with what is being typed.
  std::vector<std::wstring> shownLines() const;
  static int heightFor(int lines);

  void onPaint(plat::DC& dc) override;
  bool onKeyDown(int virtualKey) override;
  void onChar(wchar_t c) override;
  void onMouseDown(plat::MouseButton button, plat::Point p) override { setFocus(); }
  bool canTakeFocus() const override { return true; }

 private:
  void finish(std::optional<std::wstring> text);


  std::deque<std::wstring> lines_{L""};
  std::wstring typed_;  // kept between entries: the person may type ahead
  std::deque<std::wstring> typedAhead_;
  bool entering_ = false;
  bool closed_ = false;
  Entry entry_;
  std::vector<std::wstring> history_;
  std::size_t recall_ = 0;  // history_.size(): not recalling
};

}  // namespace host
