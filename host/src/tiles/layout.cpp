// Expansion, measuring and placing of definition-file tiles.
#include "layout.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace host::tiles {

namespace {

// The tile budget of expand. It counts every tile visited, prototypes' expansions included.
constexpr int kMaxTiles = 2000;
// Dialog units: the gap between siblings, the margin around the dialog, the margin inside boxes,
// and the room above a box's contents for its label.
constexpr int kGap = 4, kDialogMargin = 7, kBoxMargin = 6, kBoxTop = 11;

// Radio containers, paragraph and concatenation reuse the column and row kinds. Types not listed
// go through builtinGroup or prototype lookup in expand.
const std::map<std::wstring, TileKind>& kinds() {
  static const std::map<std::wstring, TileKind> table{
      {L"dialog", TileKind::Dialog}, {L"column", TileKind::Column}, {L"row", TileKind::Row},
      {L"boxed_column", TileKind::BoxedColumn}, {L"boxed_row", TileKind::BoxedRow},
      {L"radio_column", TileKind::Column}, {L"radio_row", TileKind::Row},
      {L"boxed_radio_column", TileKind::BoxedColumn}, {L"boxed_radio_row", TileKind::BoxedRow},
      {L"text", TileKind::Text}, {L"text_part", TileKind::Text}, {L"errtile", TileKind::Text},
      {L"button", TileKind::Button}, {L"image", TileKind::Image}, {L"image_button", TileKind::ImageButton},
      {L"edit_box", TileKind::EditBox}, {L"toggle", TileKind::Toggle},
      {L"radio_button", TileKind::RadioButton}, {L"list_box", TileKind::ListBox},
      {L"popup_list", TileKind::PopupList}, {L"spacer", TileKind::Spacer},
      {L"paragraph", TileKind::Column}, {L"concatenation", TileKind::Row}};
  return table;
}

// Buttons of the built-in groups are 10 characters wide, and the cancel key also gets is_cancel.
Tile button(const std::wstring& key, const std::wstring& label, bool isDefault) {
  Tile t{L"", L"button", {{L"key", key}, {L"label", label}, {L"width", L"10"}}, {}};
  if (isDefault) t.attributes[L"is_default"] = L"true";
  if (key == L"cancel") t.attributes[L"is_cancel"] = L"true";
  return t;
}

// The tile groups every definition file may use without defining them.
std::optional<Tile> builtinGroup(const std::wstring& type) {
  // Every group but the spacers is a centred row of buttons. spacer_0 and spacer_1 are 0 or 1
  // character in each direction.
  Tile row{L"", L"row", {{L"alignment", L"centered"}}, {}};
  if (type == L"ok_only") {
    row.children = {button(L"accept", L"確定", true)};
  } else if (type == L"ok_cancel") {
    row.children = {button(L"accept", L"確定", true), button(L"cancel", L"取消", false)};
  } else if (type == L"ok_cancel_help") {
    row.children = {button(L"accept", L"確定", true), button(L"cancel", L"取消", false),
                    button(L"help", L"說明", false)};
  } else if (type == L"cancel_button") {
    row.children = {button(L"cancel", L"取消", true)};
  } else if (type == L"spacer_0" || type == L"spacer_1") {
    return Tile{L"", L"spacer", {{L"width", type == L"spacer_1" ? L"1" : L"0"}, {L"height", type == L"spacer_1" ? L"1" : L"0"}}, {}};
  } else {
    return std::nullopt;
  }
  return row;
}

// A tile with its prototypes resolved: its kind is built in, its attributes are the prototype's
// overridden by its own, its children the prototype's then its own.
// `budget` counts down the tiles a dialog may have, so prototypes that multiply stay bounded.
Tile expand(const DclFile& file, const Tile& t, int depth, int& budget) {
  if (depth > kMaxDclDepth) throw DclError(0, "a prototype refers to itself");
  // The tile is counted before any work, so with a budget of 2000 the 2001st tile visited throws.
  if (--budget < 0) throw DclError(0, "the dialog has too many tiles");
  Tile out;
  if (kinds().count(t.type)) {
    out = t;
  } else if (auto group = builtinGroup(t.type)) {
    // A built-in group replaces the tile, and the tile's own attributes and children are not
    // carried over.
    out = *group;
  } else if (const Tile* proto = file.find(t.type)) {
    out = expand(file, *proto, depth + 1, budget);
    // The tile's own attributes override the prototype's, and its children follow the prototype's.
    for (auto& [k, v] : t.attributes) out.attributes[k] = v;
    out.children.insert(out.children.end(), t.children.begin(), t.children.end());
  } else {
    out = Tile{L"", L"spacer", {}, {}};  // an unknown tile holds no place
  }
  std::vector<Tile> children;
  // Children that came from a prototype were already expanded, so they pass through again and
  // count toward the budget a second time.
  for (const Tile& c : out.children) children.push_back(expand(file, c, depth + 1, budget));
  out.children = std::move(children);
  return out;
}

// A negative number is clamped to 0, then scaled and rounded: a width of 10.4 with unit 4 gives
// 42.
int chars(const Tile& t, const wchar_t* key, double fallback, int unit) {
  return static_cast<int>(std::lround(std::max(0.0, t.number(key, fallback)) * unit));
}

// Natural size in dialog units for each expanded tile. tile points into the expanded tree, which
// must outlive it.
struct Measured {
  const Tile* tile;
  TileKind kind;
  int w = 0, h = 0;
  std::vector<Measured> children;
};

bool isGroup(TileKind k) {
  return k == TileKind::Dialog || k == TileKind::Column || k == TileKind::Row || k == TileKind::BoxedColumn ||
         k == TileKind::BoxedRow;
}
bool isRow(TileKind k) { return k == TileKind::Row || k == TileKind::BoxedRow; }
bool isBoxed(TileKind k) { return k == TileKind::BoxedColumn || k == TileKind::BoxedRow; }

Measured measure(const Tile& t) {
  // After expand every type is in kinds(), so at() finds it.
  Measured m{&t, kinds().at(t.type)};
  const std::wstring label = t.attribute(L"label").value_or(L"");
  const int lw = labelWidth(label);
  switch (m.kind) {
    case TileKind::Text: m.w = std::max(lw, chars(t, L"width", 0, 4)), m.h = 8; break;
    // A button is its label plus 12 units, and at least 14 high.
    case TileKind::Button: m.w = std::max(lw + 12, chars(t, L"width", 0, 4)), m.h = std::max(14, chars(t, L"height", 0, 8)); break;
    case TileKind::Image:
    case TileKind::ImageButton: m.w = chars(t, L"width", 10, 4), m.h = chars(t, L"height", 3, 8); break;
    case TileKind::EditBox: m.w = lw + (lw ? 4 : 0) + chars(t, L"edit_width", 12, 4), m.h = 12; break;
    case TileKind::Toggle:
    case TileKind::RadioButton: m.w = lw + 14, m.h = 10; break;
    case TileKind::ListBox: m.w = std::max(lw, chars(t, L"width", 20, 4)), m.h = chars(t, L"height", 10, 8); break;
    case TileKind::PopupList: m.w = lw + (lw ? 4 : 0) + chars(t, L"edit_width", 16, 4), m.h = 12; break;
    case TileKind::Spacer: m.w = chars(t, L"width", 1, 4), m.h = chars(t, L"height", 1, 8); break;
    default: {
      for (const Tile& c : t.children) m.children.push_back(measure(c));
      const bool row = isRow(m.kind);
      // Rows add widths and gaps and take the tallest child, while columns do the reverse: two
      // 40-wide buttons in a row give 40 + 4 + 40 = 84.
      for (std::size_t i = 0; i < m.children.size(); ++i) {
        const Measured& c = m.children[i];
        int gap = i ? kGap : 0;
        m.w = row ? m.w + gap + c.w : std::max(m.w, c.w);
        m.h = row ? std::max(m.h, c.h) : m.h + gap + c.h;
      }
      // A box is at least as wide as its label, plus margins on both sides, the label room on top
      // and a margin below.
      if (isBoxed(m.kind)) m.w = std::max(m.w, lw) + 2 * kBoxMargin, m.h += kBoxTop + kBoxMargin;
      if (m.kind == TileKind::Dialog) m.w += 2 * kDialogMargin, m.h += 2 * kDialogMargin;
      // An explicit width or height can only enlarge a group.
      m.w = std::max(m.w, chars(t, L"width", 0, 4));
      m.h = std::max(m.h, chars(t, L"height", 0, 8));
    }
  }
  return m;
}

// Leaves and boxed groups are appended depth-first, which is the tab order. The dialog and plain
// groups only position their children.
void place(const Measured& m, int x, int y, int w, int h, std::vector<PlacedTile>& out) {
  const Tile& t = *m.tile;
  if (m.kind != TileKind::Dialog && (!isGroup(m.kind) || isBoxed(m.kind))) {
    PlacedTile p;
    p.kind = m.kind;
    p.key = t.attribute(L"key").value_or(L"");
    p.label = t.attribute(L"label").value_or(L"");
    p.value = t.attribute(L"value").value_or(L"");
    p.color = static_cast<int>(t.number(L"color", -15));
    // The named background colours override the number, using the palette's -15 and -2.
    if (auto c = t.attribute(L"color"); c && *c == L"dialog_background") p.color = -15;
    if (auto c = t.attribute(L"color"); c && *c == L"graphics_background") p.color = -2;
    p.isDefault = t.attribute(L"is_default") == L"true";
    // Boxed groups take the whole rectangle given to them; other tiles keep their measured size.
    p.units = isBoxed(m.kind) ? plat::Rect{x, y, x + w, y + h} : plat::Rect{x, y, x + m.w, y + m.h};
    out.push_back(p);
  }
  if (!isGroup(m.kind)) return;
  int inset = m.kind == TileKind::Dialog ? kDialogMargin : isBoxed(m.kind) ? kBoxMargin : 0;
  int cx = x + inset, cy = y + (isBoxed(m.kind) ? kBoxTop : inset);
  int innerW = w - 2 * inset, innerH = h - (cy - y) - inset;
  const bool row = isRow(m.kind), centred = t.attribute(L"alignment") == L"centered";
  int used = 0;
  for (const Measured& c : m.children) used += row ? c.w : 0;
  // Centred rows split the leftover width: inner width 100 with two 30-wide children gives (100 -
  // 60 - 4) / 2 = 18.
  if (row && centred && !m.children.empty()) cx += std::max(0, (innerW - used - kGap * int(m.children.size() - 1)) / 2);
  for (const Measured& c : m.children) {
    // A group child stretches across its parent: the full inner width in a column, the full inner
    // height in a row.
    int cw = isGroup(c.kind) && !row ? innerW : c.w;
    int ch = isGroup(c.kind) && row ? innerH : c.h;
    int ox = !row && t.attribute(L"children_alignment") == L"centered" ? (innerW - cw) / 2 : 0;
    place(c, cx + ox, cy, cw, ch, out);
    (row ? cx : cy) += (row ? cw : ch) + kGap;
  }
}

}  // namespace

// The root must expand to a dialog tile. It is placed at the origin, so its measured size is the
// client size.
DialogLayout layOut(const DclFile& file, const Tile& dialog) {
  int budget = kMaxTiles;
  Tile root = expand(file, dialog, 0, budget);
  if (kinds().count(root.type) == 0 || kinds().at(root.type) != TileKind::Dialog)
    throw DclError(0, "not a dialog");
  Measured m = measure(root);
  DialogLayout out;
  out.caption = root.attribute(L"label").value_or(L"");
  out.width = m.w;
  out.height = m.h;
  place(m, 0, 0, m.w, m.h, out.tiles);
  return out;
}

// Characters below U+1100 count 4 units and others 8: "OK" followed by one Chinese character gives
// 4 + 4 + 8 = 16.
int labelWidth(const std::wstring& text) {
  int w = 0;
  for (wchar_t c : text) w += c < 0x1100 ? 4 : 8;
  return w;
}

// Integer division truncates: with base (7, 14) a left of 10 units becomes 17 pixels.
plat::Rect toPixels(plat::Rect u, plat::Point base) {
  return {u.left * base.x / 4, u.top * base.y / 8, u.right * base.x / 4, u.bottom * base.y / 8};
}

}  // namespace host::tiles
