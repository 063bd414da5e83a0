// The command line's lines, its typed entry and its history.
#include "command_line_view.h"

#include "platform/keyboard.h"

namespace host {

namespace {

// Printed lines beyond this count are dropped, oldest first.
constexpr std::size_t kKeptLines = 500;
constexpr int kLineHeight = 18, kMargin = 4;

plat::FontHandle lineFont() {
  // Made once on the first call and shared by every paint.
  static plat::FontHandle font = plat::Font::fromPoints(L"新細明體", 10);
  return font;
}

}  // namespace

// For example 4 lines give 4 * 18 + 2 * 4 = 80 pixels.
int CommandLineView::heightFor(int lines) { return lines * kLineHeight + 2 * kMargin; }

void CommandLineView::write(std::wstring_view text) {
  // A message's leading line feed starts a fresh line; at one already it adds nothing.
  if (!text.empty() && text[0] == L'\n' && lines_.back().empty()) text.remove_prefix(1);
  for (wchar_t c : text) {
    if (c == L'\n') {
      lines_.emplace_back();
      // lines_ starts with one open line and pops only after a push, so back() always exists.
      if (lines_.size() > kKeptLines) lines_.pop_front();
    } else if (c != L'\r') {
      lines_.back() += c;
    }
  }
}

void CommandLineView::beginEntry() {
  // After the close box every entry ends at once with the closing entry.
  if (closed_) return close();
  entry_ = {};
  recall_ = history_.size();
  entering_ = true;
  if (!typedAhead_.empty()) {
    // finish() clears typed_, so the partial text is set aside and put back afterwards.
    std::wstring partial = std::move(typed_);  // what is typed after it waits for the next
    std::wstring line = std::move(typedAhead_.front());
    typedAhead_.pop_front();
    finish(line);
    typed_ = std::move(partial);
  }
}

CommandLineView::Entry CommandLineView::takeEntry() { return std::exchange(entry_, {}); }

void CommandLineView::finish(std::optional<std::wstring> text) {
  entering_ = false;
  // History skips empty lines and a repeat of the line just before it.
  if (text && !text->empty() && (history_.empty() || history_.back() != *text)) history_.push_back(*text);
  entry_ = {true, false, std::move(text)};
  typed_.clear();
}

bool CommandLineView::onKeyDown(int vk) {
  bool control = plat::keyState(plat::VK_CONTROL) < 0;
  if (!entering_) {  // typing ahead while the command line is busy
    // While busy, Enter queues the typed text for the next prompt, and Esc or Ctrl-C discards both
    // the text and the queue.
    if (vk == plat::VK_RETURN) typedAhead_.push_back(std::exchange(typed_, L""));
    if (vk == plat::VK_ESCAPE || (control && vk == 'C')) typed_.clear(), typedAhead_.clear();
    if (vk == plat::VK_BACK && !typed_.empty()) typed_.pop_back();
    return vk == plat::VK_RETURN || vk == plat::VK_ESCAPE || vk == plat::VK_BACK || control;
  }
  switch (vk) {
    case plat::VK_RETURN: finish(typed_); return true;
    case plat::VK_ESCAPE:  // clears the line, or cancels at an empty one
      if (typed_.empty()) finish(std::nullopt);
      typed_.clear();
      return true;
    case plat::VK_BACK:
      if (!typed_.empty()) typed_.pop_back();
      return true;
    case plat::VK_UP:
      // recall_ counts down from history_.size(); at 0 Up does nothing, while Down past the newest
      // line empties the typed text.
      if (recall_ > 0) typed_ = history_[--recall_];
      return true;
    case plat::VK_DOWN:
      if (recall_ < history_.size()) ++recall_;
      typed_ = recall_ < history_.size() ? history_[recall_] : L"";
      return true;
    case 'C':
      if (!control) return false;
      finish(std::nullopt);
      return true;
    default:
      return control;  // no character follows a Ctrl key
  }
}

void CommandLineView::onChar(wchar_t c) {
  // Characters below space and DEL are dropped; Enter, Backspace and Esc are handled in onKeyDown.
  if (c >= L' ' && c != 0x7F) typed_ += c;
}

std::vector<std::wstring> CommandLineView::shownLines() const {
  std::vector<std::wstring> out(lines_.begin(), lines_.end());
  out.back() += typed_;
  return out;
}

void CommandLineView::onPaint(plat::DC& dc) {
  plat::Rect r = clientRect();
  dc.fillRect(r, plat::colors::window);
  dc.fillRect({r.left, r.top, r.right, r.top + 1}, plat::colors::border);
  dc.setFont(lineFont());
  dc.setTextColor(plat::colors::text);
  std::vector<std::wstring> lines = shownLines();
  // At least one row; for example an 80-pixel client gives (80 - 8) / 18 = 4 rows, showing the
  // newest lines.
  int rows = std::max(1, (r.height() - 2 * kMargin) / kLineHeight);
  std::size_t first = lines.size() > std::size_t(rows) ? lines.size() - rows : 0;
  // Starts high enough that the last shown line ends at the bottom margin; after the loop y lies
  // one line below it, which is why the caret subtracts kLineHeight.
  int y = r.bottom - kMargin - int(lines.size() - first) * kLineHeight;
  for (std::size_t i = first; i < lines.size(); ++i, y += kLineHeight) dc.textOut(kMargin + 2, y + 1, lines[i]);
  if (entering_) {  // the caret after the typed text
    int x = kMargin + 2 + dc.textExtent(lines.back()).cx;
    dc.fillRect({x + 1, y - kLineHeight + 3, x + 2, y - 2}, plat::colors::text);
  }
}

}  // namespace host
