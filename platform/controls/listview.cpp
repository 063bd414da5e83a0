// The list view in report style: a header of columns, rows of items with sub-items, optional
// grid lines, check boxes and small images, selection and focus, header clicks, and the
// in-place label editor.
#include "platform/controls.h"

namespace plat {

namespace {

// The in-place label editor: Enter or losing the focus commits, Escape cancels.
class LabelEditor : public Edit {
 public:
  // Holds a reference to the list, which owns the editor as an adopted child.
  explicit LabelEditor(ListView& list) : list_(list) {}
  // Takes every key, so Enter and Escape reach onKeyDown instead of the dialog.
  bool wantsKey(int vk) const override { return true; }
  bool onKeyDown(int vk) override {
    if (vk == VK_RETURN || vk == VK_ESCAPE) {
      list_.endLabelEdit(vk == VK_ESCAPE);
      return true;
    }
    return Edit::onKeyDown(vk);
  }
  void onKillFocus() override {
    // endLabelEdit clears labelEdit_ before destroying the editor, so a focus loss during that
    // destroy finds nothing left to end.
    if (exists()) list_.endLabelEdit(false);
  }

 private:
  ListView& list_;
};

}  // namespace

// Fill for selected cells while the view lacks the focus.
constexpr Color kInactiveSelection = rgb(217, 217, 217);

// Font height plus 4, but never under 18 px; a 12 px font still gives 18.
int ListView::rowHeight() const { return std::max(font()->metrics().height + 4, 18); }

int ListView::headerHeight() const {
  // All row geometry is offset by this; it is 0 with LVS_NOCOLUMNHEADER.
  return (style() & LVS_NOCOLUMNHEADER) ? 0 : font()->metrics().height + 8;
}

int ListView::insertColumn(int index, ListColumn column) {
  // An index that is out of range appends the column.
  if (index < 0 || index > int(columns_.size())) index = int(columns_.size());
  columns_.insert(columns_.begin() + index, std::move(column));
  // Items whose texts reach the new column get an empty string spliced in, so their sub-items
  // shift right with their columns. Shorter items stay as they are; itemText gives "" for the
  // slots they lack.
  for (Item& item : items_)
    if (int(item.texts.size()) > index) item.texts.insert(item.texts.begin() + index, L"");
  return index;
}

void ListView::setColumnWidth(int index, int width) {
  if (index < 0 || index >= int(columns_.size())) return;
  if (width == LVSCW_AUTOSIZE_USEHEADER) {
    // The header's text, or for the last column the rest of the view, whichever is wider; taken
    // now, with the scroll bar the items need.
    updateScrollBars();
    int others = 0;
    for (int i = 0; i < int(columns_.size()); ++i)
      if (i != index) others += columns_[i].width;
    int header = font()->textWidth(columns_[index].text) + 12;
    // For example, with columns of 100 and 80 and a last header 40 + 12 = 52 px wide in a 300 px
    // view: max(52, 300 − 180) = 120.
    width = index + 1 == int(columns_.size()) ? std::max(header, clientRect().width() - others) : header;
  }
  columns_[index].width = width;
}

// A linear scan on the first text. Ascending stops after equal texts (<= 0), so "b" among a, b, b,
// c lands at 3 and equal items keep their insertion order; descending mirrors this.
int ListView::sortedPlace(std::wstring_view text) const {
  bool ascending = style() & LVS_SORTASCENDING, descending = style() & LVS_SORTDESCENDING;
  int i = 0;
  if (ascending)
    while (i < int(items_.size()) && items_[i].texts[0].compare(text) <= 0) ++i;
  else if (descending)
    while (i < int(items_.size()) && items_[i].texts[0].compare(text) >= 0) ++i;
  return i;
}

int ListView::insertItem(int index, std::wstring_view text, int image) {
  // With a sort style the caller's index is ignored.
  if (style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
    index = sortedPlace(text);
  else if (index < 0 || index > int(items_.size()))
    index = int(items_.size());
  Item item;
  // There is at least one text slot even when no columns exist yet.
  item.texts.assign(std::max<std::size_t>(columns_.size(), 1), L"");
  item.texts[0] = text;
  item.image = image;
  items_.insert(items_.begin() + index, std::move(item));
  // Keeps focus_ and labelItem_ on the same items after the shift; -1 never matches, since index
  // is at least 0.
  if (focus_ >= index) ++focus_;
  if (labelItem_ >= index) ++labelItem_;
  return index;
}

bool ListView::setItemText(int item, int subItem, std::wstring_view text) {
  if (item < 0 || item >= int(items_.size()) || subItem < 0) return false;
  auto& texts = items_[item].texts;
  // Grows the texts, so sub-items past the last column are kept.
  if (subItem >= int(texts.size())) texts.resize(subItem + 1);
  texts[subItem] = text;
  return true;
}

std::wstring ListView::itemText(int item, int subItem) const {
  if (item < 0 || item >= int(items_.size())) return L"";
  const auto& texts = items_[item].texts;
  return subItem >= 0 && subItem < int(texts.size()) ? texts[subItem] : L"";
}

bool ListView::deleteItem(int item) {
  if (item < 0 || item >= int(items_.size())) return false;
  items_.erase(items_.begin() + item);
  // Deleting the focused item leaves no focus; later indices move up by one.
  if (focus_ == item) focus_ = -1;
  else if (focus_ > item) --focus_;
  // top_ steps back one row when it now points past the end.
  if (top_ > 0 && top_ >= int(items_.size())) --top_;
  return true;
}

void ListView::deleteAllItems() {
  items_.clear();
  focus_ = -1;
  top_ = 0;
}

void ListView::setItemData(int item, long long data) {
  if (item >= 0 && item < int(items_.size())) items_[item].data = data;
}

long long ListView::itemData(int item) const {
  return item >= 0 && item < int(items_.size()) ? items_[item].data : 0;
}

bool ListView::selected(int item) const {
  return item >= 0 && item < int(items_.size()) && items_[item].selected;
}

void ListView::changeSelection(int item, bool on) {
  // Nothing happens for bad indices or an unchanged state, so LVN_ITEMCHANGED reports only real
  // changes.
  if (item < 0 || item >= int(items_.size()) || items_[item].selected == on) return;
  items_[item].selected = on;
  Notification n;
  n.code = LVN_ITEMCHANGED;
  n.item = item;
  notifyParent(n);
}

void ListView::setSelected(int item, bool on) {
  // LVS_SINGLESEL first clears every other item, each clear sending its own notification. Without
  // that style the other selections stay.
  if (on && (style() & LVS_SINGLESEL))
    for (int i = 0; i < int(items_.size()); ++i)
      if (i != item) changeSelection(i, false);
  changeSelection(item, on);
}

int ListView::selectionMark() const {
  // The lowest selected index, or -1 when none is selected.
  for (int i = 0; i < int(items_.size()); ++i)
    if (items_[i].selected) return i;
  return -1;
}

std::vector<int> ListView::selectedItems() const {
  std::vector<int> out;
  for (int i = 0; i < int(items_.size()); ++i)
    if (items_[i].selected) out.push_back(i);
  return out;
}

bool ListView::checkedState(int item) const {
  return item >= 0 && item < int(items_.size()) && items_[item].checked;
}

void ListView::setCheckState(int item, bool on) {
  if (item >= 0 && item < int(items_.size())) items_[item].checked = on;
}

Rect ListView::itemRect(int item) const {
  // y is measured from top_, so rows above it get negative coordinates. The width is the sum of
  // the columns, but at least the client width.
  int y = headerHeight() + (item - top_) * rowHeight();
  int width = 0;
  for (const auto& c : columns_) width += c.width;
  return {0, y, std::max(width, clientRect().width()), y + rowHeight()};
}

Rect ListView::subItemRect(int item, int subItem) const {
  Rect row = itemRect(item);
  int x = 0;
  for (int i = 0; i < subItem && i < int(columns_.size()); ++i) x += columns_[i].width;
  // A sub-item past the last column gives a zero-width rect at the columns' end.
  int w = subItem < int(columns_.size()) ? columns_[subItem].width : 0;
  return {x, row.top, x + w, row.bottom};
}

int ListView::hitTest(Point p, int* subItem) const {
  if (p.y < headerHeight()) return -1;
  // For example, with a header of 20, rows of 18 and top_ 5, a point at y = 60 gives 5 + 40 / 18 =
  // 7.
  int item = top_ + (p.y - headerHeight()) / rowHeight();
  if (item < 0 || item >= int(items_.size())) return -1;
  if (subItem) {
    *subItem = 0;
    int x = 0;
    for (int i = 0; i < int(columns_.size()); ++i) {
      // A point right of every column leaves *subItem at 0.
      if (p.x >= x && p.x < x + columns_[i].width) *subItem = i;
      x += columns_[i].width;
    }
  }
  return item;
}

int ListView::visibleRows() const {
  // Never under 1, even when the view is shorter than a row.
  return std::max(1, (clientRect().height() - headerHeight()) / rowHeight());
}

// The bar shows while there are more items than rows.
void ListView::updateScrollBars() {
  showScrollBar(SB_VERT, itemCount() > visibleRows());
  // The range is 0 to count − 1 with a page of visibleRows.
  setScrollInfo(SB_VERT, {0, itemCount() - 1, visibleRows(), top_});
  // top_ is read back from the bar, so it follows whatever position the bar keeps.
  top_ = scrollInfo(SB_VERT).pos;
}

void ListView::onScroll(int bar, int pos) {
  if (bar != SB_VERT) return;
  if (labelEdit_) endLabelEdit(false);  // the editor does not travel with its item
  top_ = pos;
}

void ListView::ensureVisible(int item) {
  int visible = visibleRows();
  // For example, with top_ 0 and 10 rows, item 14 gives top_ = 14 − 10 + 1 = 5. An item above the
  // view becomes the top row.
  if (item < top_) top_ = item;
  if (item >= top_ + visible) top_ = item - visible + 1;
}

void ListView::sortItems(const std::function<bool(int, int)>& less) {
  std::vector<int> order(items_.size());
  for (int i = 0; i < int(order.size()); ++i) order[i] = i;
  // less compares original indices; the stable sort keeps tied items in their present order.
  // Selection and check flags move with their Item.
  std::stable_sort(order.begin(), order.end(), less);
  std::vector<Item> sorted;
  for (int i : order) sorted.push_back(items_[i]);
  items_ = std::move(sorted);
}

Edit* ListView::editLabel(int item) {
  if (item < 0 || item >= int(items_.size())) return nullptr;
  // An editor already open is cancelled before a new one starts.
  if (labelEdit_) endLabelEdit(true);
  // Scrolling comes before the rect is taken, because subItemRect depends on top_.
  ensureVisible(item);
  auto editor = std::make_unique<LabelEditor>(*this);
  Rect r = subItemRect(item, 0).inflate(0, 1);
  editor->create(this, 0, itemText(item), r, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL);
  // adopt takes ownership; labelEdit_ keeps only the raw pointer that is returned.
  labelEdit_ = adopt(std::move(editor));
  labelItem_ = item;
  labelEdit_->setFocus();
  labelEdit_->setSelection(0, -1);
  Notification n;
  n.code = LVN_BEGINLABELEDIT;
  n.item = item;
  notifyParent(n);
  return labelEdit_;
}

void ListView::endLabelEdit(bool cancelled) {
  if (!labelEdit_) return;
  // Cleared first, so any call made during destroy or the notification returns at once.
  Edit* editor = std::exchange(labelEdit_, nullptr);
  Notification n;
  n.code = LVN_ENDLABELEDIT;
  n.item = labelItem_;
  // The text is copied out before the editor is destroyed.
  n.text = editor->text();
  n.cancelled = cancelled;
  editor->destroy();
  notifyParent(n);
  // The new text is stored only when the edit was not cancelled and the parent set n.result.
  if (!cancelled && n.result) setItemText(n.item, 0, n.text);
  labelItem_ = -1;
}

void ListView::onMouseDown(MouseButton button, Point p) {
  setFocus();
  if (p.y < headerHeight()) {
    // Only a left click on the header, without LVS_NOSORTHEADER, sends LVN_COLUMNCLICK with the
    // column index. A click past the last column does nothing.
    if (button != MouseButton::Left || (style() & LVS_NOSORTHEADER)) return;
    int x = 0;
    for (int i = 0; i < int(columns_.size()); ++i) {
      if (p.x >= x && p.x < x + columns_[i].width) {
        Notification n;
        n.code = LVN_COLUMNCLICK;
        n.subItem = i;
        return notifyParent(n);
      }
      x += columns_[i].width;
    }
    return;
  }
  int subItem = 0;
  int item = hitTest(p, &subItem);
  // A click in the leftmost 18 px flips the check box directly, with no notification.
  if (item >= 0 && (lvEx_ & LVS_EX_CHECKBOXES) && p.x < 18) items_[item].checked = !items_[item].checked;
  if (item >= 0) {
    focus_ = item;
    // A right click on an already selected item keeps the whole selection. Any other click leaves
    // only this item selected.
    if (!selected(item) || button == MouseButton::Left) {
      for (int i = 0; i < int(items_.size()); ++i)
        if (i != item) changeSelection(i, false);
      changeSelection(item, true);
    }
  }
  // Sent even for a click on empty rows, with item −1.
  Notification n;
  n.code = button == MouseButton::Right ? NM_RCLICK : NM_CLICK;
  n.item = item;
  n.subItem = subItem;
  n.point = p;
  notifyParent(n);
}

void ListView::onDoubleClick(MouseButton button, Point p) {
  // The parent gets NM_CLICK from the mouse-down handling before NM_DBLCLK.
  onMouseDown(button, p);
  if (button != MouseButton::Left) return;
  Notification n;
  n.code = NM_DBLCLK;
  n.item = hitTest(p, &n.subItem);
  n.point = p;
  notifyParent(n);
}

// Enter, Escape and Tab are left to the dialog.
bool ListView::wantsKey(int vk) const { return vk != VK_RETURN && vk != VK_ESCAPE && vk != VK_TAB; }

bool ListView::onKeyDown(int vk) {
  Notification n;
  n.code = LVN_KEYDOWN;
  n.key = vk;
  // The parent hears of every key before it is handled.
  notifyParent(n);
  if ((vk == VK_UP || vk == VK_DOWN) && !items_.empty()) {
    // From no focus (−1), Down goes to 0 and Up clamps to 0; Up on item 0 stays there.
    int next = std::clamp(focus_ + (vk == VK_DOWN ? 1 : -1), 0, int(items_.size()) - 1);
    focus_ = next;
    setSelected(next, true);
    ensureVisible(next);
  }
  return true;
}

void ListView::onPaint(DC& dc) {
  Rect r = clientRect();
  dc.fillRect(r, colors::window);
  int header = headerHeight();
  int x = 0;
  if (header) {
    for (const auto& c : columns_) {
      Rect cell{x, 0, x + c.width, header};
      dc.fillRect(cell, colors::window);
      // A divider at each header cell's right edge, inset 2 px top and bottom.
      dc.fillRect({cell.right - 1, 2, cell.right, header - 2}, colors::grid);
      dc.setTextColor(colors::text);
      dc.drawText(cell.inflate(-5, 0), c.text,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                      (c.format == 1 ? DT_RIGHT : c.format == 2 ? DT_CENTER : 0));
      x += c.width;
    }
    dc.fillRect({0, header - 1, r.right, header}, colors::grid);
  }
  Rect body{0, header, r.right, r.bottom};
  // Clips to the body so rows never paint over the header; the old clip is restored at the end.
  Rect old = dc.intersectClip(body);
  int h = rowHeight();
  bool gridLines = lvEx_ & LVS_EX_GRIDLINES;
  for (int i = top_; i < int(items_.size()); ++i) {
    Rect row = itemRect(i);
    // Painting stops at the first row below the client area.
    if (row.top >= r.bottom) break;
    // A selection shows only with the focus or with LVS_SHOWSELALWAYS.
    bool sel = items_[i].selected && (hasFocus() || (style() & LVS_SHOWSELALWAYS));
    int cx = 0;
    // With no columns, one cell spans the client width.
    for (int c = 0; c < std::max<int>(1, columns_.size()); ++c) {
      int width = c < int(columns_.size()) ? columns_[c].width : r.width();
      Rect cell{cx, row.top, cx + width, row.bottom};
      Rect textCell = cell.inflate(-5, 0);
      if (c == 0) {
        if (lvEx_ & LVS_EX_CHECKBOXES) {
          // A 13 px box, centred vertically in the row.
          Rect box{cell.left + 3, cell.top + (h - 13) / 2, cell.left + 16, cell.top + (h + 13) / 2};
          dc.setPen({colors::border, 1});
          dc.setBrush({colors::window});
          dc.rectangle(box);
          textCell.left = box.right + 4;
        }
        int image = items_[i].image;
        // An image index outside images_ draws nothing and takes no room.
        if (image >= 0 && image < int(images_.size())) {
          dc.stretchBlt({textCell.left, cell.top + (h - 16) / 2, textCell.left + 16, cell.top + (h + 16) / 2},
                        images_[image]);
          textCell.left += 20;
        }
      }
      // Without the focus a kept selection (LVS_SHOWSELALWAYS) shows in the face colour.
      bool marked = sel && (c == 0 || (lvEx_ & LVS_EX_FULLROWSELECT));
      if (marked)
        dc.fillRect({c == 0 ? textCell.left - 2 : cell.left, cell.top, cell.right, cell.bottom},
                    hasFocus() ? colors::highlight : kInactiveSelection);
      dc.setTextColor(marked && hasFocus() ? colors::highlightText : colors::text);
      int format = c < int(columns_.size()) ? columns_[c].format : 0;
      dc.drawText(textCell, itemText(i, c),
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                      (format == 1 ? DT_RIGHT : format == 2 ? DT_CENTER : 0));
      cx += width;
    }
    // The focus rectangle shows only while the view has the focus.
    if (i == focus_ && hasFocus()) dc.focusRect(row);
    if (gridLines) dc.fillRect({0, row.bottom - 1, r.right, row.bottom}, colors::grid);
  }
  if (gridLines) {
    int gx = 0;
    for (const auto& c : columns_) {
      gx += c.width;
      // Column dividers run from the header down to the bottom, below the last row too.
      dc.fillRect({gx - 1, header, gx, r.bottom}, colors::grid);
    }
  }
  dc.setClip(old);
}

}  // namespace plat
