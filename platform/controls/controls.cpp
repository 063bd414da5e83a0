// The standard controls. Each draws itself in the system colours with its window's font, and
// tells its parent what the user did with the notification Windows sends for it.
#include "platform/controls.h"

#include <algorithm>
#include <map>

#include "platform/codepage.h"
#include "platform/readymade.h"

namespace plat {

namespace {

// Draws an icon or picture centred in a rectangle, scaled down (never up) to fit.
void drawPicture(DC& dc, const Bitmap& picture, const Rect& r) {
  // An empty picture draws nothing. A picture that fits is drawn at its own size. A larger one is
  // scaled by the smaller of the two ratios, which keeps its shape. For example, 64x32 in a 32x32
  // rectangle scales by 0.5 to 32x16 and is centred at a y offset of 8.
  if (picture.empty()) return;
  int w = picture.width(), h = picture.height();
  if (w > r.width() || h > r.height()) {
    double scale = std::min(double(r.width()) / w, double(r.height()) / h);
    // Each side is kept at least 1 pixel, so a very thin picture in a tiny rectangle does not
    // vanish.
    w = std::max(1, int(w * scale)), h = std::max(1, int(h * scale));
  }
  int x = r.left + (r.width() - w) / 2, y = r.top + (r.height() - h) / 2;
  dc.stretchBlt({x, y, x + w, y + h}, picture);
}

// The text of a control without the "&" that marks its access key ("&&" is an ampersand).
std::wstring withoutMnemonic(std::wstring_view text) {
  std::wstring out;
  // Each "&" with a character after it is dropped and that next character is kept as it is. So
  // "&File" gives "File", "&&Save" gives "&Save", and a trailing lone "&" stays.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The place of a text in a list kept in order, as LBS_SORT and CBS_SORT insert.
int sortedIndex(const std::vector<std::wstring>& items, std::wstring_view text) {
  // upper_bound puts a new text after any equal ones already in the list. The comparison is plain
  // wide-character order, so it is case-sensitive. For example, inserting "b" into {"a","c"} gives
  // index 1.
  return int(std::upper_bound(items.begin(), items.end(), std::wstring(text)) - items.begin());
}

void drawCheckMark(DC& dc, const Rect& box) {
  // The mark is two strokes drawn with a 2-pixel pen. The pen is set back to 1 pixel afterwards
  // because later drawing on this DC expects the thin pen.
  dc.setPen({colors::text, 2});
  dc.line({box.left + 3, box.top + box.height() / 2}, {box.left + box.width() / 2 - 1, box.bottom - 4});
  dc.line({box.left + box.width() / 2 - 1, box.bottom - 4}, {box.right - 3, box.top + 3});
  dc.setPen({colors::text, 1});
}

}  // namespace

// ---- Static

void Static::onPaint(DC& dc) {
  Rect r = clientRect();
  unsigned type = style() & SS_TYPEMASK;
  if (style() & SS_SUNKEN) {  // a half-sunken border: shadow above and left, white below and right
    dc.fillRect({r.left, r.top, r.right, r.top + 1}, colors::shadow);
    dc.fillRect({r.left, r.top, r.left + 1, r.bottom}, colors::shadow);
    dc.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, colors::window);
    dc.fillRect({r.right - 1, r.top, r.right, r.bottom}, colors::window);
    // The content area shrinks by the 1-pixel border. The clip keeps pictures and text from
    // painting over the border.
    r = r.inflate(-1, -1);
    dc.intersectClip(r);
  }
  switch (type) {
    case SS_ICON:
    case SS_BITMAP:
      // An icon is always centred and scaled down. A bitmap fills the whole area unless
      // SS_CENTERIMAGE is set.
      if (style() & SS_CENTERIMAGE || type == SS_ICON)
        drawPicture(dc, picture_, r);
      else
        dc.stretchBlt(r, picture_);
      return;
    // Frame and rectangle styles draw only their shape and return before the text is drawn.
    case SS_BLACKFRAME: return dc.frameRect(r, colors::darkShadow);
    case SS_GRAYFRAME: return dc.frameRect(r, colors::shadow);
    case SS_WHITEFRAME: return dc.frameRect(r, colors::window);
    case SS_ETCHEDFRAME: return dc.drawEdge(r, Edge::Etched);
    case SS_BLACKRECT: return dc.fillRect(r, colors::text);
    case SS_GRAYRECT: return dc.fillRect(r, colors::shadow);
    default: break;
  }
  dc.setTextColor(isEnabled() ? colors::text : colors::grayText);
  unsigned format = DT_WORDBREAK | (type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : 0);
  // SS_CENTERIMAGE turns the label into one line that is centred vertically, so word wrapping is
  // removed.
  if (style() & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  dc.drawText(r, withoutMnemonic(text()), format);
}

void Static::onMouseUp(MouseButton button, Point) {
  // Only a left-button release sends a notification, and only when the control was made with
  // SS_NOTIFY.
  if (button == MouseButton::Left && (style() & SS_NOTIFY)) notifyParent(STN_CLICKED);
}

// ---- Button

bool Button::isCheckBox() const {
  unsigned t = style() & BS_TYPEMASK;
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

bool Button::isRadio() const {
  unsigned t = style() & BS_TYPEMASK;
  return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// The state is stored without any check, so the caller must pass a valid BST value.
void Button::setCheck(int state) { check_ = state; }

void Button::click() {
  // A disabled button or a group box ignores the click completely, and its parent hears nothing.
  if (!isEnabled() || isGroupBox()) return;
  unsigned t = style() & BS_TYPEMASK;
  // Plain BS_CHECKBOX and BS_3STATE buttons do not change their own state; only the auto styles
  // do. BS_AUTO3STATE cycles through unchecked, checked and indeterminate, because the BST values
  // run from 0 to 2.
  if (t == BS_AUTOCHECKBOX) check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  if (t == BS_AUTO3STATE) check_ = (check_ + 1) % 3;
  if (t == BS_AUTORADIOBUTTON && parent()) {
    // The radio buttons of one group: from the previous WS_GROUP sibling to the next one.
    const auto& siblings = parent()->children();
    auto me = std::find(siblings.begin(), siblings.end(), this);
    auto first = me;
    while (first != siblings.begin() && !((*first)->style() & WS_GROUP)) --first;
    for (auto it = first; it != siblings.end(); ++it) {
      // The forward walk stops at the next WS_GROUP sibling after the first one. Every radio
      // button in between is cleared, including this one, and this one is then checked.
      if (it != first && ((*it)->style() & WS_GROUP)) break;
      if (auto* b = dynamic_cast<Button*>(*it); b && b->isRadio()) b->check_ = BST_UNCHECKED;
    }
    check_ = BST_CHECKED;
  }
  // BN_CLICKED is sent for every clickable type, after any change to the check state.
  notifyParent(BN_CLICKED);
}

void Button::onMouseDown(MouseButton button, Point) {
  if (button != MouseButton::Left) return;
  // Only the press is recorded here. The click happens in onMouseUp, so it needs both the press
  // and the release on this button.
  pressed_ = true;
  setFocus();
}

void Button::onMouseUp(MouseButton button, Point p) {
  if (button != MouseButton::Left || !pressed_) return;
  pressed_ = false;
  // Releasing outside the button cancels the press without a click. pressed_ is cleared in both
  // cases.
  if (clientRect().contains(p)) click();
}

bool Button::onKeyDown(int virtualKey) {
  // Space clicks the button and returns true to show the key was used. Any other key returns false
  // so the caller can handle it.
  if (virtualKey != VK_SPACE) return false;
  click();
  return true;
}

void Button::onPaint(DC& dc) {
  Rect r = clientRect();
  std::wstring label = withoutMnemonic(text());
  dc.setTextColor(isEnabled() ? colors::text : colors::grayText);
  if (isGroupBox()) {
    // The height of one character sets the caption height. The etched edge starts halfway down it,
    // so the frame line runs through the middle of the caption.
    int h = dc.textExtent(L"國").cy;
    dc.drawEdge({r.left, r.top + h / 2, r.right, r.bottom}, Edge::Etched);
    if (!label.empty()) {
      int w = dc.textExtent(label).cx;
      // The caption background is filled with the face colour, 2 pixels wider than the text on
      // each side, so the frame line is hidden behind the caption.
      dc.fillRect({r.left + 6, r.top, r.left + 10 + w, r.top + h}, colors::face);
      dc.textOut(r.left + 8, r.top, label);
    }
    return;
  }
  if ((isCheckBox() || isRadio()) && !(style() & BS_PUSHLIKE)) {
    int size = 13;
    // The 13-pixel box is centred vertically and set against the left edge. The label starts 4
    // pixels to its right.
    Rect box{r.left, r.top + (r.height() - size) / 2, r.left + size, r.top + (r.height() + size) / 2};
    dc.setPen({colors::border, 1});
    dc.setBrush({isEnabled() ? colors::window : colors::face});
    if (isRadio()) {
      dc.ellipse(box);
      // Any nonzero state fills the radio dot, which is the box shrunk by 4 pixels on each side.
      // For a check box only BST_CHECKED draws the mark, and BST_INDETERMINATE draws a grey square
      // instead.
      if (check_) {
        dc.setBrush({colors::text});
        dc.setPen({colors::text, 1});
        dc.ellipse(box.inflate(-4, -4));
      }
    } else {
      dc.rectangle(box);
      if (check_ == BST_CHECKED) drawCheckMark(dc, box);
      if (check_ == BST_INDETERMINATE) dc.fillRect(box.inflate(-3, -3), colors::shadow);
    }
    dc.drawText({box.right + 4, r.top, r.right, r.bottom}, label, DT_SINGLELINE | DT_VCENTER);
    // The focus rectangle hugs the label: it starts 2 pixels right of the box, is 4 pixels wider
    // than the text, and is cut at the control's right edge.
    if (hasFocus()) dc.focusRect({box.right + 2, r.top, std::min(r.right, box.right + 8 + dc.textExtent(label).cx), r.bottom});
    return;
  }
  // A push-like check box or radio button that is checked stays drawn as pressed.
  bool down = pressed_ || ((style() & BS_PUSHLIKE) && check_);
  dc.fillRect(r, down ? rgb(204, 228, 247) : rgb(225, 225, 225));
  // The default look adds a second frame inside the first, both in the highlight colour.
  bool framed = looksDefault();
  dc.frameRect(r, framed ? colors::highlight : colors::border);
  if (framed) dc.frameRect(r.inflate(-1, -1), colors::highlight);
  if (hasFocus()) dc.focusRect(r.inflate(-3, -3));
  Rect inner = r.inflate(-3, -3);
  const Bitmap& icon = isEnabled() ? icon_ : greyed();
  // With BS_ICON or BS_BITMAP, only the picture is shown and the label is ignored.
  if (!icon.empty() && (style() & (BS_ICON | BS_BITMAP))) {
    drawPicture(dc, icon, inner);
  } else if (!icon.empty() && !label.empty()) {
    // An icon button with a text: the icon on the left, the text beside it.
    int side = std::min(inner.height(), 32);
    drawPicture(dc, icon, {inner.left, inner.top, inner.left + side, inner.bottom});
    dc.drawText({inner.left + side + 2, inner.top, inner.right, inner.bottom}, label,
                DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  } else {
    dc.drawText(inner, label, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
}

// A push button with the focus takes the default look while it has it; the default button keeps
// it only while no other push button has the focus.
bool Button::looksDefault() const {
  // A disabled button never looks like the default button, even when it has the focus.
  if (!isEnabled()) return false;
  if (hasFocus()) return true;
  if (!isDefault()) return false;
  auto* focused = dynamic_cast<Button*>(Window::focus());
  // Only a push button in the same top-level window takes the default look away. A focused check
  // box, radio button or group box does not. The const_cast is there only to call topLevel().
  bool otherPushButton = focused && focused != this && focused->topLevel() == const_cast<Button*>(this)->topLevel() &&
                         !focused->isCheckBox() && !focused->isRadio() && !focused->isGroupBox();
  return !otherPushButton;
}

// The icon as a disabled button shows it: grey, and faded towards the face colour.
const Bitmap& Button::greyed() const {
  // The grey copy is rebuilt only when its size stops matching icon_. Otherwise the cached copy is
  // returned.
  if (greyed_.width() != icon_.width() || greyed_.height() != icon_.height()) {
    greyed_ = icon_;
    for (Color& c : greyed_.pixels()) {
      // Each pixel becomes a weighted grey, 3:6:1 of red, green and blue in tenths. It is then
      // moved two thirds of the way towards a fixed level. For example, white gives 255 and then
      // (255+430)/3 = 228, and black gives 0 and then 143.
      int grey = (red(c) * 3 + green(c) * 6 + blue(c)) / 10;
      int faded = (grey + 2 * 215) / 3;
      c = rgb(faded, faded, faded);
    }
  }
  return greyed_;
}

// ---- Edit

void Edit::setText(std::wstring_view text) {
  text_ = text;
  // New text puts the caret at the start, scrolls back to the top and drops the undo state.
  // EN_CHANGE is sent even when a program sets the text.
  selStart_ = selEnd_ = 0;
  topLine_ = 0;
  undo_.reset();
  changed();
}

void Edit::changed() { notifyParent(EN_CHANGE); }

void Edit::setSelection(int start, int end) {
  int size = int(text_.size());
  // A negative start clears the selection to 0..0, whatever the end is.
  if (start < 0) start = 0, end = 0;  // EM_SETSEL -1: no selection
  // A negative or too-large end means the end of the text. The two ends are put in order, so (5,2)
  // selects 2..5 and (0,-1) selects everything.
  if (end < 0 || end > size) end = size;
  selStart_ = std::min(start, size);
  selEnd_ = end;
  if (selStart_ > selEnd_) std::swap(selStart_, selEnd_);
  scrollToCaret();
}

std::wstring Edit::selectedText() const {
  return text_.substr(selStart_, selEnd_ - selStart_);
}

void Edit::replaceSelection(std::wstring_view text, bool undoable) {
  std::wstring insert(text);
  if (style() & ES_UPPERCASE) insert = upperCase(insert);
  if (style() & ES_LOWERCASE)
    std::transform(insert.begin(), insert.end(), insert.begin(), ::towlower);
  // A single-line edit removes line breaks from inserted text, for example from a paste.
  if (!multiLine()) std::erase_if(insert, [](wchar_t c) { return c == L'\r' || c == L'\n'; });
  // room is the limit minus what stays after the selection is removed, and never less than 0. For
  // example, with a limit of 10, 8 characters and 2 selected, 6 remain, so the room is 4 and
  // inserting "abcdef" keeps "abcd".
  std::size_t room = limit_ > text_.size() - (selEnd_ - selStart_)
                         ? limit_ - (text_.size() - (selEnd_ - selStart_)) : 0;
  if (insert.size() > room) insert.resize(room);
  // The undo state is the whole text as it was before this change.
  if (undoable) undo_ = text_;
  text_.replace(selStart_, selEnd_ - selStart_, insert);
  // The caret goes to the end of the inserted text, with nothing selected.
  selStart_ = selEnd_ = selStart_ + int(insert.size());
  scrollToCaret();
  changed();
}

void Edit::undo() {
  if (!undo_) return;
  // The current text and the saved text swap places. The caret goes to the end of the restored
  // text.
  std::wstring previous = std::exchange(text_, *undo_);
  undo_ = previous;  // a second undo redoes, as the edit control's single-level undo does
  selStart_ = selEnd_ = int(text_.size());
  changed();
}

void Edit::setReadOnly(bool readOnly) {
  setStyle(readOnly ? style() | ES_READONLY : style() & ~ES_READONLY);
}

// The count is one more than the number of newlines, so empty text has one line.
int Edit::lineCount() const { return int(std::count(text_.begin(), text_.end(), L'\n')) + 1; }

std::wstring Edit::line(int index) const {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = text_.find(L'\n', start);
    if (start == std::wstring::npos) return L"";
    ++start;
  }
  std::size_t end = text_.find(L'\n', start);
  std::wstring out = text_.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
  // The CR of a CRLF break is removed. For "ab\r\ncd", line(0) is "ab" and line(1) is "cd".
  if (!out.empty() && out.back() == L'\r') out.pop_back();
  return out;
}

bool Edit::accepts(wchar_t c) const {
  // ES_NUMBER lets only ASCII digits through. Otherwise control characters are refused, except for
  // tab.
  if (style() & ES_NUMBER) return c >= L'0' && c <= L'9';
  return c >= 0x20 || c == L'\t';
}

void Edit::onChar(wchar_t c) {
  // A read-only edit ignores every character, including Backspace and Ctrl+A.
  if (style() & ES_READONLY) return;
  if (c == L'\b') {
    if (selStart_ == selEnd_ && selStart_ > 0) {
      --selStart_;
      // A CRLF break is removed with one Backspace. For "a\r\n" with the caret at 3, selStart_
      // goes to 2, sees '\n' after '\r', steps back to 1, and both characters are deleted.
      if (selStart_ > 0 && text_[selStart_] == L'\n' && text_[selStart_ - 1] == L'\r') --selStart_;
    }
    if (selStart_ != selEnd_) replaceSelection(L"");
    return;
  }
  if (c == L'\r' || c == L'\n') {
    // Enter adds CRLF in a multi-line edit and is dropped in a single-line one.
    if (multiLine()) replaceSelection(L"\r\n");
    return;
  }
  if (c == 0x01) return setSelection(0, -1);  // Ctrl+A
  if (!accepts(c)) return;
  replaceSelection(std::wstring(1, c));
}

bool Edit::onKeyDown(int vk) {
  int size = int(text_.size());
  switch (vk) {
    // Left with a selection collapses it to its start. Otherwise the caret moves back one
    // character, but not before 0. Right works the same way towards the end.
    case VK_LEFT: selStart_ = selEnd_ = selStart_ == selEnd_ ? std::max(0, selStart_ - 1) : selStart_;
                  return true;
    case VK_RIGHT: selStart_ = selEnd_ = std::min(size, selStart_ == selEnd_ ? selEnd_ + 1 : selEnd_);
                   return true;
    // Home and End go to the start and end of the whole text, not of the current line.
    case VK_HOME: selStart_ = selEnd_ = 0; return true;
    case VK_END: selStart_ = selEnd_ = size; return true;
    case VK_DELETE:
      // A read-only edit still reports Delete as handled, so the key is used up without a change.
      if (style() & ES_READONLY) return true;
      // With no selection, Delete removes the one character after the caret.
      if (selStart_ == selEnd_ && selEnd_ < size) ++selEnd_;
      replaceSelection(L"");
      return true;
    default: return false;
  }
}

bool Edit::wantsKey(int vk) const {
  // Return reaches the edit only when it is multi-line with ES_WANTRETURN. Escape and Tab never
  // do, so the dialog keeps them.
  if (vk == VK_RETURN) return multiLine() && (style() & ES_WANTRETURN);
  return vk != VK_ESCAPE && vk != VK_TAB;
}

void Edit::onMouseDown(MouseButton button, Point) {
  if (button == MouseButton::Left) setFocus();
}

void Edit::onSetFocus() {
  if (!multiLine()) setSelection(0, -1);  // a single-line edit selects all when tabbed into
}

// The text area is inset 2 pixels on the left and right and 1 pixel at the top and bottom.
Rect Edit::textArea() const { return clientRect().inflate(-2, -1); }

void Edit::scrollToCaret() {
  if (!multiLine()) return;
  int caretLine = int(std::count(text_.begin(), text_.begin() + selEnd_, L'\n'));
  int visible = visibleLines();
  if (caretLine < topLine_) topLine_ = caretLine;
  if (caretLine >= topLine_ + visible) topLine_ = caretLine - visible + 1;
}

void Edit::onPaint(DC& dc) {
  Rect r = clientRect();
  bool readOnly = (style() & ES_READONLY) || !isEnabled();
  // A read-only or disabled edit paints on the face colour instead of the window colour.
  dc.fillRect(r, readOnly ? colors::face : colors::window);
  Rect area = textArea();
  // The text is clipped to the text area. The previous clip is kept in outside and put back after
  // painting.
  Rect outside = dc.intersectClip(area);
  int lineHeight = dc.font()->metrics().height;
  std::wstring shown = text_;
  // Every character, line breaks included, becomes '*'. So password text always paints as a single
  // line.
  if (style() & ES_PASSWORD) shown.assign(shown.size(), L'*');
  bool showSelection = hasFocus() && selStart_ != selEnd_;
  int lineStart = 0, lineIndex = 0;
  int y = area.top - topLine_ * lineHeight;
  // A single line is centred vertically. Multi-line text is moved up by topLine_ whole lines.
  if (!multiLine()) y = area.top + (area.height() - lineHeight) / 2;
  for (;;) {
    int lineEnd = int(shown.find(L'\n', lineStart));
    if (lineEnd < 0) lineEnd = int(shown.size());
    // The line's content leaves out a CR before the newline, so the CR is never measured or drawn.
    int contentEnd = (lineEnd > lineStart && shown[lineEnd - 1] == L'\r') ? lineEnd - 1 : lineEnd;
    std::wstring_view content(shown.data() + lineStart, contentEnd - lineStart);
    int x = area.left;
    int width = dc.font()->textWidth(content);
    // The two low style bits give ES_LEFT, ES_CENTER or ES_RIGHT for each line.
    unsigned align = style() & 3;
    if (align == ES_CENTER) x = area.left + (area.width() - width) / 2;
    if (align == ES_RIGHT) x = area.right - width - 1;
    if (!multiLine() && width > area.width()) {
      // Keep the caret in view on a long single line.
      int caretX = dc.font()->textWidth(content.substr(0, std::min<int>(selEnd_, content.size())));
      // The line is moved left until the caret sits 2 pixels inside the right edge. For example,
      // with an area 100 wide and the caret at 150, x moves left by 52.
      if (caretX > area.width() - 2) x -= caretX - area.width() + 2;
    }
    dc.setTextColor(isEnabled() ? colors::text : colors::grayText);
    dc.textOut(x, y, content);
    // s..e is the part of the selection on this line, as text indices. It is drawn again on the
    // highlight over the normal text.
    int s = std::max(selStart_, lineStart), e = std::min(selEnd_, contentEnd);
    if (showSelection && s < e) {  // the selection in the highlight colours, as lists show theirs
      int sx = x + dc.font()->textWidth(content.substr(0, s - lineStart));
      int ex = x + dc.font()->textWidth(content.substr(0, e - lineStart));
      dc.fillRect({sx, y, ex, y + lineHeight}, colors::highlight);
      dc.setTextColor(colors::highlightText);
      dc.textOut(sx, y, content.substr(s - lineStart, e - s));
    }
    // The caret is a 1-pixel bar. It is drawn only with the focus and with nothing selected, on
    // the line that holds selEnd_.
    if (hasFocus() && selStart_ == selEnd_ && selEnd_ >= lineStart && selEnd_ <= contentEnd) {
      int cx = x + dc.font()->textWidth(content.substr(0, selEnd_ - lineStart));
      dc.fillRect({cx, y, cx + 1, y + lineHeight}, colors::text);
    }
    if (lineEnd >= int(shown.size())) break;
    lineStart = lineEnd + 1;
    y += lineHeight;
    ++lineIndex;
    // Lines below the visible area are not painted.
    if (y > area.bottom) break;
  }
  dc.setClip(outside);
}

int Edit::visibleLines() const {
  // Both the font height and the result are kept at least 1, so a zero height cannot divide by
  // zero or give no lines.
  return std::max(1, textArea().height() / std::max(1, font()->metrics().height));
}

// A multi-line edit made with WS_VSCROLL always shows its bar, disabled while all lines show.
void Edit::updateScrollBars() {
  if (!multiLine()) return;
  // The range is 0 to lineCount()-1, with a page of visibleLines(). The position is read back so
  // topLine_ follows whatever position the bar keeps.
  setScrollInfo(SB_VERT, {0, lineCount() - 1, visibleLines(), topLine_});
  topLine_ = scrollInfo(SB_VERT).pos;
}

void Edit::onScroll(int bar, int pos) {
  if (bar == SB_VERT) topLine_ = pos;
}

// ---- ListBox

int ListBox::visibleRows() const { return std::max(1, clientRect().height() / itemHeight()); }

// A list box made with WS_VSCROLL shows its bar while it has more items than rows.
void ListBox::updateScrollBars() {
  // The bar shows only when the control was made with WS_VSCROLL and there are more items than
  // visible rows.
  showScrollBar(SB_VERT, (createStyle() & WS_VSCROLL) && count() > visibleRows());
  setScrollInfo(SB_VERT, {0, count() - 1, visibleRows(), top_});
  // top_ takes the position the bar keeps after setScrollInfo.
  top_ = scrollInfo(SB_VERT).pos;
}

void ListBox::onScroll(int bar, int pos) {
  if (bar == SB_VERT) top_ = pos;
}

int ListBox::itemHeight() const { return font()->metrics().height + 2; }

int ListBox::addString(std::wstring_view text) {
  // With LBS_SORT the item goes after equal texts. Otherwise it is added at the end.
  int index = (style() & LBS_SORT) ? sortedIndex(items_, text) : int(items_.size());
  return insertString(index, text);
}

int ListBox::insertString(int index, std::wstring_view text) {
  // An index out of range, such as -1, adds the item at the end.
  if (index < 0 || index > int(items_.size())) index = int(items_.size());
  items_.insert(items_.begin() + index, std::wstring(text));
  // The selection index moves with its item. A selection at 3 becomes 4 when an item goes in at 1.
  // No selection (-1) stays as it is.
  if (sel_ >= index) ++sel_;
  return index;
}

void ListBox::deleteString(int index) {
  if (index < 0 || index >= int(items_.size())) return;
  items_.erase(items_.begin() + index);
  // Deleting the selected item leaves no selection. Deleting an earlier item moves the selection
  // index down by one.
  if (sel_ == index) sel_ = -1;
  else if (sel_ > index) --sel_;
}

void ListBox::resetContent() {
  items_.clear();
  sel_ = -1;
  top_ = 0;
}

std::wstring ListBox::itemText(int index) const {
  return index >= 0 && index < int(items_.size()) ? items_[index] : L"";
}

void ListBox::setCurSel(int index) {
  // An out-of-range index clears the selection. A valid one is scrolled into view by the smallest
  // move.
  sel_ = index >= 0 && index < int(items_.size()) ? index : -1;
  if (sel_ >= 0) {
    int visible = visibleRows();
    if (sel_ < top_) top_ = sel_;
    if (sel_ >= top_ + visible) top_ = sel_ - visible + 1;
  }
}

int ListBox::findStringExact(std::wstring_view text) const {
  for (int i = 0; i < int(items_.size()); ++i)
    if (upperCase(items_[i]) == upperCase(text)) return i;
  return LB_ERR;
}

int ListBox::itemAt(Point p) const {
  // The row is the y offset divided by the item height, plus top_. A point above the list or below
  // the last item gives -1.
  int index = top_ + p.y / itemHeight();
  return p.y >= 0 && index < int(items_.size()) ? index : -1;
}

void ListBox::onMouseDown(MouseButton button, Point p) {
  // Any button gives the focus, but only the left button selects. LBN_SELCHANGE is sent even when
  // the item was already selected.
  setFocus();
  if (button != MouseButton::Left) return;
  int index = itemAt(p);
  if (index < 0) return;
  setCurSel(index);
  if (style() & LBS_NOTIFY) notifyParent(LBN_SELCHANGE);
}

void ListBox::onDoubleClick(MouseButton button, Point p) {
  // The press is handled first, so the selection and LBN_SELCHANGE come before LBN_DBLCLK.
  onMouseDown(button, p);
  if (button == MouseButton::Left && (style() & LBS_NOTIFY) && itemAt(p) >= 0)
    notifyParent(LBN_DBLCLK);
}

bool ListBox::onKeyDown(int vk) {
  if (vk != VK_UP && vk != VK_DOWN) return false;
  // With no selection, Up and Down both go to item 0. At either end the key is still used up,
  // without a notification.
  int next = std::clamp(sel_ + (vk == VK_DOWN ? 1 : -1), 0, int(items_.size()) - 1);
  if (next != sel_ && next >= 0) {
    setCurSel(next);
    if (style() & LBS_NOTIFY) notifyParent(LBN_SELCHANGE);
  }
  return true;
}

void ListBox::onPaint(DC& dc) {
  Rect r = clientRect();
  dc.fillRect(r, colors::window);
  int h = itemHeight();
  // Rows are painted from top_ until the client area or the items run out.
  for (int i = top_, y = 0; i < int(items_.size()) && y < r.height(); ++i, y += h) {
    Rect row{0, y, r.right, y + h};
    bool sel = i == sel_;
    if (sel) dc.fillRect(row, colors::highlight);
    dc.setTextColor(sel ? colors::highlightText : colors::text);
    dc.drawText(row.inflate(-2, 0), items_[i], DT_SINGLELINE | DT_VCENTER);
  }
}

// ---- ComboBox

int ComboBox::addString(std::wstring_view text) {
  // This follows the same insertion rules as ListBox::addString, with CBS_SORT.
  int index = (style() & CBS_SORT) ? sortedIndex(items_, text) : int(items_.size());
  return insertString(index, text);
}

int ComboBox::insertString(int index, std::wstring_view text) {
  if (index < 0 || index > int(items_.size())) index = int(items_.size());
  items_.insert(items_.begin() + index, std::wstring(text));
  if (sel_ >= index) ++sel_;
  return index;
}

void ComboBox::deleteString(int index) {
  if (index < 0 || index >= int(items_.size())) return;
  items_.erase(items_.begin() + index);
  if (sel_ == index) sel_ = -1;
  else if (sel_ > index) --sel_;
}

void ComboBox::resetContent() {
  items_.clear();
  sel_ = -1;
  // Clearing the items also clears the shown text.
  edit_.clear();
}

std::wstring ComboBox::itemText(int index) const {
  return index >= 0 && index < int(items_.size()) ? items_[index] : L"";
}

void ComboBox::setCurSel(int index) {
  sel_ = index >= 0 && index < int(items_.size()) ? index : CB_ERR;
  // The shown text always follows the selection, and it is empty when nothing is selected.
  edit_ = sel_ >= 0 ? items_[sel_] : L"";
}

int ComboBox::findStringExact(std::wstring_view text) const {
  for (int i = 0; i < int(items_.size()); ++i)
    if (upperCase(items_[i]) == upperCase(text)) return i;
  return CB_ERR;
}

std::wstring ComboBox::text() const { return edit_; }

void ComboBox::setText(std::wstring_view text) {
  edit_ = text;
  // A non-editable box can show only one of its items. Text is matched case-insensitively and
  // replaced by the item's own spelling; text with no match leaves the box empty. An editable box
  // keeps any text and selects nothing.
  if (!editable()) {
    sel_ = findStringExact(text);
    edit_ = sel_ >= 0 ? items_[sel_] : L"";
  } else {
    sel_ = CB_ERR;
  }
}

void ComboBox::pick(int index) {
  // Picking closes the list, takes the focus and selects the item. CBN_SELCHANGE is sent even when
  // the item is unchanged.
  if (!isEnabled() || index < 0 || index >= int(items_.size())) return;
  showDropDown(false);
  setFocus();
  setCurSel(index);
  notifyParent(CBN_SELCHANGE);
}

void ComboBox::typeText(std::wstring_view text) {
  if (!editable() || !isEnabled()) return;
  edit_ = text;
  sel_ = CB_ERR;  // a typed text selects no item, even one equal to it
  notifyParent(CBN_EDITCHANGE);
}

void ComboBox::onChar(wchar_t c) {
  if (!editable()) {
    // A drop-down list selects the next item starting with the typed character.
    for (int i = 0; i < int(items_.size()); ++i)
      if (!items_[i].empty() && towupper(items_[i][0]) == towupper(c)) return pick(i);
    return;
  }
  if (c == L'\b') {
    // Editing happens only at the end of the text: Backspace removes the last character, and
    // printable characters are added after it.
    if (!edit_.empty()) typeText(edit_.substr(0, edit_.size() - 1));
    return;
  }
  if (c >= 0x20) typeText(edit_ + c);
}

bool ComboBox::onKeyDown(int vk) {
  // While the list is open, Return takes the highlighted item if it is a different one. Escape
  // only closes the list.
  if (droppedDown() && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    int chosen = dropList_->curSel();
    showDropDown(false);
    if (vk == VK_RETURN && chosen >= 0 && chosen != sel_) pick(chosen);
    return true;
  }
  if (vk == VK_F4) return showDropDown(!droppedDown()), true;
  if (droppedDown() && (vk == VK_UP || vk == VK_DOWN)) {
    // While the list is open, Up and Down move only the list's highlight. Nothing is chosen until
    // Return or a click.
    int next = std::clamp(dropList_->curSel() + (vk == VK_DOWN ? 1 : -1), 0, count() - 1);
    dropList_->setCurSel(next);
    return true;
  }
  if (vk != VK_UP && vk != VK_DOWN) return false;
  // With the list closed, Up and Down pick the next or previous item at once and send
  // CBN_SELCHANGE.
  int next = std::clamp(sel_ + (vk == VK_DOWN ? 1 : -1), 0, int(items_.size()) - 1);
  if (next >= 0 && next != sel_) pick(next);
  return true;
}

namespace {

// The open list of a combo box: a popup list box that holds the mouse while it is open, so a
// click elsewhere closes it.
class DropList : public ListBox {
 public:
  // The list keeps a reference to its combo box, so it must not outlive the box.
  // ComboBox::onDestroy closes it for that reason.
  explicit DropList(ComboBox& box) : box_(box) {}
  void onMouseDown(MouseButton button, Point p) override {
    // A left click on an item picks it. A click outside the list's client area closes it without a
    // change.
    int index = clientRect().contains(p) ? itemAt(p) : -1;
    if (button == MouseButton::Left && index >= 0) {
      box_.showDropDown(false);
      return box_.pick(index);
    }
    if (!clientRect().contains(p)) box_.showDropDown(false);
  }
  // Releases are ignored, so the release of the click that opened the list does nothing.
  void onMouseUp(MouseButton, Point) override {}
  void onMouseMove(Point p) override {  // the item under the mouse is highlighted
    if (clientRect().contains(p) && itemAt(p) >= 0) setCurSel(itemAt(p));
  }

 private:
  ComboBox& box_;
};

// The closed box is one line of the font tall plus 8 pixels.
int closedHeight(const Window& w) { return w.font()->metrics().height + 8; }

}  // namespace

// A resource gives a combo box the height of its open list; the box itself is one line high.
void ComboBox::onCreate() {
  Rect r = rect();
  // The full height from the resource is kept as droppedHeight_ for the open list. Every style
  // except CBS_SIMPLE then shrinks to the closed height.
  droppedHeight_ = r.height();
  if ((style() & 3) != CBS_SIMPLE) move({r.left, r.top, r.right, r.top + std::min(r.height(), closedHeight(*this))});
}

void ComboBox::onDestroy() { showDropDown(false); }

// Its WS_VSCROLL belongs to the list; the box has no bar of its own.
void ComboBox::updateScrollBars() { showScrollBar(SB_VERT, false); }

Rect ComboBox::buttonRect() const {
  Rect r = clientRect();
  int h = std::min(r.height(), closedHeight(*this));
  // The arrow area is kScrollBarSize wide at the right and inset 1 pixel inside the frame.
  return {r.right - kScrollBarSize, 1, r.right - 1, h - 1};
}

void ComboBox::showDropDown(bool show) {
  // Nothing happens when the list is already in the wanted state, or when a disabled box is asked
  // to open.
  if (show == droppedDown() || (show && !isEnabled())) return;
  if (!show) {
    // dropList_ is cleared before the list is destroyed, so droppedDown() is already false during
    // the teardown.
    ListBox* list = std::exchange(dropList_, nullptr);
    if (Window::capture() == list) Window::releaseCapture();
    list->destroy();
    return;
  }
  // The parent hears CBN_DROPDOWN before the list exists. If the parent destroys the box in its
  // handler, exists() stops the opening.
  notifyParent(CBN_DROPDOWN);
  if (!exists()) return;
  auto list = std::make_unique<DropList>(*this);
  list->setFont(font());
  Rect box = screenRect();
  int rowHeight = list->itemHeight();
  // The room is the stored height minus the closed box, at least one row, minus 2 for the border.
  // For example, with 120, a box of 22 and rows of 18, the room is 96, which gives 5 rows and a
  // list 92 pixels tall when there are at least 5 items.
  int room = std::max(droppedHeight_ - box.height(), rowHeight) - 2;
  int rows = std::clamp(room / rowHeight, 1, std::max(1, count()));
  unsigned style = WS_POPUP | WS_BORDER | WS_VISIBLE | (createStyle() & WS_VSCROLL);
  Window* owner = topLevel();
  // The popup belongs to the top-level window and sits just below the box, in screen coordinates.
  list->create(owner, 0, L"", {box.left, box.bottom, box.right, box.bottom + rows * rowHeight + 2}, style);
  for (const std::wstring& item : items_) list->addString(item);
  // The list highlights the selected item, or else the item that matches the shown text.
  list->setCurSel(sel_ >= 0 ? sel_ : findStringExact(edit_));
  dropList_ = owner->adopt(std::move(list));
  // The top-level window takes ownership through adopt. Capture sends clicks outside the list to
  // it, so it can close.
  dropList_->setCapture();
}

void ComboBox::onMouseDown(MouseButton button, Point p) {
  if (button != MouseButton::Left || !isEnabled()) return;
  setFocus();
  // An editable box opens from its arrow; a drop-down list from anywhere on it.
  if (!editable() || buttonRect().contains(p)) showDropDown(!droppedDown());
}

void ComboBox::onKillFocus() { showDropDown(false); }

bool ComboBox::wantsKey(int vk) const {
  // Return and Escape reach the box only while the list is open. Tab never does.
  if (droppedDown() && (vk == VK_RETURN || vk == VK_ESCAPE)) return true;
  return vk != VK_ESCAPE && vk != VK_TAB && vk != VK_RETURN;
}

void ComboBox::onPaint(DC& dc) {
  int h = std::min(clientRect().height(), closedHeight(*this));
  Rect box{0, 0, clientRect().width(), h};
  dc.fillRect(box, isEnabled() ? colors::window : colors::face);
  dc.frameRect(box, hasFocus() || droppedDown() ? colors::highlight : colors::border);
  Rect arrow = buttonRect();
  dc.fillRect(arrow, droppedDown() ? rgb(204, 228, 247) : colors::light);
  int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
  // The arrow is 4 rows of 1 pixel, each row 2 pixels narrower than the one above: 9, 7, 5 and
  // then 3 wide.
  for (int i = 0; i < 4; ++i)
    dc.fillRect({cx - 4 + i, cy - 2 + i, cx + 5 - i, cy - 1 + i},
                isEnabled() ? colors::text : colors::grayText);
  Rect textBox{3, 2, arrow.left - 1, box.bottom - 2};
  // A drop-down list with the focus shows its item selected, as Windows does.
  bool selectedLook = !editable() && hasFocus() && !droppedDown();
  if (selectedLook) dc.fillRect(textBox, colors::highlight);
  dc.setTextColor(selectedLook ? colors::highlightText : isEnabled() ? colors::text : colors::grayText);
  dc.drawText({textBox.left + 1, 0, textBox.right, box.bottom}, edit_, DT_SINGLELINE | DT_VCENTER);
}

// ---- ScrollBar

void ScrollBar::scrollTo(int pos) {
  setPos(pos);
  // The notification carries pos_ as it stands after setPos, not the position that was asked for.
  notifyParent(pos_);
}

ScrollInfo ScrollBar::info() const {
  // A bar without a page shows a thumb of a fixed size, as a bare range does on Windows.
  return {low_, high_ + std::max(page_, 1) - 1, std::max(page_, 1), pos_};
}

void ScrollBar::onMouseDown(MouseButton button, Point p) {
  if (button != MouseButton::Left) return;
  bool vertical = style() & SBS_VERT;
  ScrollInfo now = info();
  ScrollBarParts parts = scrollBarParts(clientRect(), vertical, now);
  // The arrows step by 1. The track steps by the page, and at least by 1.
  int page = std::max(1, page_);
  switch (scrollPartAt(parts, p, vertical)) {
    case ScrollPart::LineUp: return scrollTo(pos_ - 1);
    case ScrollPart::LineDown: return scrollTo(pos_ + 1);
    case ScrollPart::PageUp: return scrollTo(pos_ - page);
    case ScrollPart::PageDown: return scrollTo(pos_ + page);
    case ScrollPart::Thumb:
      // The grab point is the mouse offset inside the thumb. Dragging then keeps that offset, and
      // capture keeps the moves coming outside the bar.
      grab_ = {p.x - parts.thumb.left, p.y - parts.thumb.top};
      dragging_ = true;
      return setCapture();
    case ScrollPart::None: return;
  }
}

void ScrollBar::onMouseMove(Point p) {
  if (!dragging_) return;
  bool vertical = style() & SBS_VERT;
  ScrollInfo now = info();
  ScrollBarParts parts = scrollBarParts(clientRect(), vertical, now);
  // The new position comes from where the thumb's corner would be. The parent hears only about
  // real changes.
  int pos = scrollPosAt(parts, vertical, now, {p.x - grab_.x, p.y - grab_.y});
  if (pos != pos_) scrollTo(pos);
}

void ScrollBar::onMouseUp(MouseButton, Point p) {
  if (!dragging_) return;
  // The last move is applied before the drag ends, so the release point counts.
  onMouseMove(p);
  dragging_ = false;
  if (capture() == this) releaseCapture();
}

void ScrollBar::onPaint(DC& dc) {
  paintScrollBar(dc, clientRect(), style() & SBS_VERT, info(), isEnabled());
}

// ---- ToolTip

void ToolTip::create(Window* owner) {
  // The tooltip is a topmost popup with a border. It starts hidden with a placeholder size, and
  // relayMouse sizes it and shows it.
  Window::create(owner, 0, L"", {0, 0, 10, 10}, WS_POPUP | WS_BORDER, WS_EX_TOPMOST);
}

// A tool may be added more than once. toolText gives the text of its first entry.
void ToolTip::addTool(Window* tool, std::wstring_view text) { tools_.emplace_back(tool, text); }

std::wstring ToolTip::toolText(const Window* tool) const {
  for (const auto& [t, text] : tools_)
    if (t == tool) return text;
  return L"";
}

Size ToolTip::measure(const std::wstring& text) const {
  FontHandle f = font();
  // The title is measured in a bold font of the same face and size, as onPaint draws it.
  FontHandle bold = Font::create(f->face(), f->pixels(), true);
  int width = title_.empty() ? 0 : bold->textWidth(title_);
  int lines = title_.empty() ? 0 : 1;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(L'\n', start);
    width = std::max(width, f->textWidth(std::wstring_view(text).substr(start, end - start)));
    ++lines;
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  // There are 6 pixels of margin on each side and 4 at the top and bottom, and each line is the
  // font height plus 2. A title and two lines with a 14-pixel font give 3*16+8 = 56.
  return {width + 12, lines * (f->metrics().height + 2) + 8};
}

void ToolTip::relayMouse(Window* under) {
  Window* tool = nullptr;
  // The walk goes up from the window under the mouse through its parents, as long as each one is a
  // child, and stops at the first registered tool.
  for (Window* w = under; w && !tool; w = w->isChild() ? w->parent() : nullptr)
    for (const auto& entry : tools_)
      if (entry.first == w) tool = w;
  // Staying over the same tool changes nothing, so the tip is not moved or measured again on every
  // mouse move.
  if (tool == shownFor_) return;
  shownFor_ = tool;
  if (!tool) return show(false);
  std::wstring text = toolText(tool);
  setText(text);
  Size size = measure(text);
  Rect r = tool->screenRect();
  // The tip goes 12 pixels right of the tool's left edge and 4 pixels below its bottom, in screen
  // coordinates.
  move({r.left + 12, r.bottom + 4, r.left + 12 + size.cx, r.bottom + 4 + size.cy});
  show(true);
}

void ToolTip::onPaint(DC& dc) {
  Rect r = clientRect();
  dc.fillRect(r, colors::infoBack);
  FontHandle f = font();
  int lineHeight = f->metrics().height + 2;
  // The layout here matches measure(): text at x 5, starting at y 4, and each line the font height
  // plus 2.
  int y = 4;
  if (!title_.empty()) {
    dc.setFont(Font::create(f->face(), f->pixels(), true));
    dc.textOut(5, y, title_);
    dc.setFont(f);
    y += lineHeight;
  }
  std::wstring body = text();
  std::size_t start = 0;
  for (;;) {
    std::size_t end = body.find(L'\n', start);
    dc.textOut(5, y, std::wstring_view(body).substr(start, end - start));
    y += lineHeight;
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
}

// ---- control classes

namespace {

std::map<std::wstring, std::function<std::unique_ptr<Window>()>>& controlClasses() {
  // The map is built on first use and its keys are upper case, so the lookups below ignore case.
  static std::map<std::wstring, std::function<std::unique_ptr<Window>()>> classes = {
      {L"STATIC", [] { return std::make_unique<Static>(); }},
      {L"BUTTON", [] { return std::make_unique<Button>(); }},
      {L"EDIT", [] { return std::make_unique<Edit>(); }},
      {L"LISTBOX", [] { return std::make_unique<ListBox>(); }},
      {L"COMBOBOX", [] { return std::make_unique<ComboBox>(); }},
      {L"SYSLISTVIEW32", [] { return std::make_unique<ListView>(); }},
      {L"SYSTREEVIEW32", [] { return std::make_unique<TreeView>(); }},
      {L"SCROLLBAR", [] { return std::make_unique<ScrollBar>(); }},
      {L"LINENUMBEREDIT", [] { return std::make_unique<LineNumberEdit>(); }},
      {L"HTMLVIEW", [] { return std::make_unique<HtmlView>(); }},
  };
  return classes;
}

}  // namespace

std::unique_ptr<Window> createControl(std::wstring_view className) {
  auto& classes = controlClasses();
  auto it = classes.find(upperCase(className));
  // An unknown class name gives nullptr. A known one gives a new control that is not yet created.
  return it == classes.end() ? nullptr : it->second();
}

void registerControlClass(std::wstring_view className,
                          std::function<std::unique_ptr<Window>()> make) {
  // Registering a name that exists replaces its factory, including a built-in one such as "EDIT".
  controlClasses()[upperCase(className)] = std::move(make);
}

}  // namespace plat
