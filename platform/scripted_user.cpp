// The scripted user: scenes queued for the windows that open, the actions a person takes on them,
// snapshots of what they showed, and the script-file form of scenes.
#include "platform/scripted_user.h"

#include <cwctype>
#include <deque>
#include <map>
#include <sstream>

#include "platform/codepage.h"
#include "platform/dialog.h"
#include "platform/image_files.h"
#include "platform/keyboard.h"
#include "platform/format.h"

namespace plat::scripted {

namespace {

// A scene waiting for a window: match is empty to take any window, a caption, or "#" plus a dialog
// resource id, as tested by matches().
struct QueuedScene {
  Scene scene;
  std::wstring match;
};

// Everything the scripted user remembers between calls; scenes and fileAnswers are first-in
// first-out queues, and snapshotNumbers gives each open window one number that its open and close
// snapshots share.
struct UserState {
  std::deque<QueuedScene> scenes;
  std::filesystem::path snapshotFolder;
  std::vector<std::filesystem::path> snapshots;
  // Keyed by window address and erased in windowClosing, so a window later shown at the same
  // address gets a fresh number.
  std::map<const Window*, int> snapshotNumbers;
  int nextSnapshot = 1;
  std::vector<std::wstring> failures;
  std::deque<std::optional<std::wstring>> fileAnswers;
};

// One instance made on first use and shared by every function here, including those in
// plat::detail.
UserState& state() {
  static UserState s;
  return s;
}

// True when a scene's match names this window: its caption, or "#id" of its dialog resource.
bool matches(const std::wstring& match, Window& window) {
  // An empty match takes whichever window opens next.
  if (match.empty() || match == window.text()) return true;
  auto* dialog = dynamic_cast<Dialog*>(&window);
  // For example a dialog built from template 101 matches "#101"; windows that are not Dialogs can
  // match only by caption.
  return dialog && match == L"#" + std::to_wstring(dialog->templateId());
}

// A file name piece from a caption: characters a file name cannot hold become "_".
std::string fileNamePiece(const std::wstring& caption) {
  std::wstring safe;
  // Control characters, the characters in the list and spaces all become "_", so the caption "Save
  // As" gives "Save_As".
  for (wchar_t c : caption) safe += (c < 0x20 || std::wcschr(L"\\/:*?\"<>| ", c)) ? L'_' : c;
  if (safe.empty()) safe = L"window";
  return utf8(safe);
}

// Does nothing until a snapshot folder is set; moment becomes the last part of the file name.
void writeSnapshot(Window& window, const char* moment) {
  auto& s = state();
  if (s.snapshotFolder.empty()) return;
  // The first snapshot of a window takes nextSnapshot; later ones of the same window reuse it, so
  // the first window yields "001-Save_As-open.png" and later "001-Save_As-close.png".
  auto [it, fresh] = s.snapshotNumbers.try_emplace(&window, s.nextSnapshot);
  if (fresh) ++s.nextSnapshot;
  std::filesystem::path file =
      s.snapshotFolder / (format("%03d", it->second) + "-" + fileNamePiece(window.text()) + "-" + moment + ".png");
  std::error_code ec;
  // Errors are held in ec and not thrown; a failed write only keeps the file out of the snapshots
  // list.
  std::filesystem::create_directories(s.snapshotFolder, ec);
  if (writePng(window.render(), file)) s.snapshots.push_back(file);
}

// In the window's own client coordinates, from the size of its rect.
Point centre(const Window& w) { return {w.rect().width() / 2, w.rect().height() / 2}; }

// The character a key types, for keys that type one (digits, letters, keypad, space).
wchar_t charOfKey(int vk) {
  // Letters come out lower case unless Shift is held in the simulated key state; 0 means the key
  // types nothing.
  bool shift = keyState(VK_SHIFT) < 0;
  if (vk >= '0' && vk <= '9') return wchar_t(vk);
  if (vk >= 'A' && vk <= 'Z') return shift ? wchar_t(vk) : wchar_t(std::towlower(vk));
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return wchar_t(L'0' + vk - VK_NUMPAD0);
  if (vk == VK_DECIMAL || vk == 0xBE) return L'.';
  if (vk == 0xBD || vk == 0x6D) return L'-';
  if (vk == VK_SPACE) return L' ';
  if (vk == VK_BACK) return L'\b';
  return 0;
}

}  // namespace

// Scenes queue in call order; windowShown runs and removes the first queued scene whose match fits
// the window shown.
void onNextWindow(Scene scene, std::wstring match) {
  state().scenes.push_back({std::move(scene), std::move(match)});
}
std::size_t pendingScenes() { return state().scenes.size(); }
void clearScenes() { state().scenes.clear(); }

void setSnapshotFolder(const std::filesystem::path& folder) { state().snapshotFolder = folder; }
const std::vector<std::filesystem::path>& writtenSnapshots() { return state().snapshots; }
const std::vector<std::wstring>& scriptFailures() { return state().failures; }

// Each answer is used once, in order, by takeFileDialogAnswer; an empty optional is itself a
// queued answer.
void answerNextFileDialog(std::optional<std::wstring> path) {
  state().fileAnswers.push_back(std::move(path));
}

// ---- Ui

Dialog* Ui::dialog() const { return dynamic_cast<Dialog*>(&window_); }

// Throws rather than returning null, so every action on a missing id stops with the id and the
// window caption in the message.
Window& Ui::control(int id) const {
  Window* w = window_.child(id);
  if (!w) throw std::runtime_error("no control " + std::to_string(id) + " in \"" + utf8(window_.text()) + "\"");
  return *w;
}

// Run after each action so windows destroyed by it are cleaned up before the next step.
void Ui::finish() { collectDestroyedWindows(); }

void Ui::mouseClick(Window& target, Point p, MouseButton button, bool twice) {
  // A disabled or hidden target gets nothing, as a real click would have no effect.
  if (!target.isEnabled() || !target.isVisible()) return;
  // While a window holds the mouse capture it gets the events, with the point moved from the
  // target's coordinates into its own through screen coordinates.
  Window* receiver = Window::capture() ? Window::capture() : &target;
  Point at = receiver == &target ? p : receiver->screenToClient(target.clientToScreen(p));
  // The button is held in the key state during the handlers, so code that reads the button state
  // sees it down.
  if (button == MouseButton::Left) holdKey(VK_LBUTTON);
  if (button == MouseButton::Right) holdKey(VK_RBUTTON);
  // A double click is delivered as down, up, then double-click; the final up below completes the
  // second press.
  if (twice) {
    receiver->onMouseDown(button, at);
    receiver->onMouseUp(button, at);
    receiver->onDoubleClick(button, at);
  } else {
    receiver->onMouseDown(button, at);
  }
  releaseKey(button == MouseButton::Left ? VK_LBUTTON : VK_RBUTTON);
  // The press may have destroyed the receiver or moved the capture.
  Window* up = Window::capture() ? Window::capture() : receiver;
  if (up->exists()) up->onMouseUp(button, up == receiver ? at : up->screenToClient(target.clientToScreen(p)));
}

void Ui::click(int id) {
  Window& c = control(id);
  mouseClick(c, centre(c), MouseButton::Left, false);
  finish();
}

void Ui::doubleClick(int id) {
  Window& c = control(id);
  mouseClick(c, centre(c), MouseButton::Left, true);
  finish();
}

void Ui::rightClick(int id) {
  Window& c = control(id);
  mouseClick(c, centre(c), MouseButton::Right, false);
  finish();
}

// Clicks only when the state differs, so check(id, true) on a checked box does nothing; a control
// that is not a Button is ignored.
void Ui::check(int id, bool on) {
  auto* b = dynamic_cast<Button*>(&control(id));
  if (b && (b->checked() == BST_CHECKED) != on) click(id);
}

// Characters go to whatever control has focus at that moment, which a character may itself change.
void Ui::type(int id, std::wstring_view text) {
  Window& c = control(id);
  if (!c.isEnabled()) return;
  if (!c.hasFocus()) c.setFocus();
  Dialog* d = dialog();
  for (wchar_t ch : text) {
    // A newline first goes to the dialog as a Return key; it is then sent as the character '\r'
    // only if the focused control wants Return.
    if (ch == L'\n' && d) d->keyDown(VK_RETURN);
    if (ch == L'\n' && d && Window::focus() && !Window::focus()->wantsKey(VK_RETURN)) continue;
    if (Window* f = Window::focus()) f->onChar(ch == L'\n' ? L'\r' : ch);
  }
  finish();
}

// Combo boxes take the whole text at once; for an edit control all text is selected so the typed
// text replaces it.
void Ui::replaceText(int id, std::wstring_view text) {
  Window& c = control(id);
  if (!c.hasFocus()) c.setFocus();
  if (auto* cb = dynamic_cast<ComboBox*>(&c)) return cb->typeText(text), finish();
  if (auto* e = dynamic_cast<Edit*>(&c)) {
    e->setSelection(0, -1);
    // Typing empty text sends no characters, so a backspace is needed to clear a non-empty field.
    if (text.empty() && !e->text().empty()) e->onChar(L'\b');  // the selection goes
  }
  type(id, text);
}

// Only edit controls are affected; other controls are left unchanged and no cleanup runs.
void Ui::selectRange(int id, int start, int end) {
  if (auto* e = dynamic_cast<Edit*>(&control(id))) {
    e->setFocus();
    e->setSelection(start, end);
  }
}

// Each control kind is selected the way a user would; a tree view index counts only the rows now
// visible.
void Ui::select(int id, int index) {
  Window& c = control(id);
  if (auto* cb = dynamic_cast<ComboBox*>(&c)) return cb->pick(index), finish();
  if (dynamic_cast<ListView*>(&c)) return clickItem(id, index);
  if (auto* tree = dynamic_cast<TreeView*>(&c)) {
    auto shown = tree->visibleItems();
    if (index < 0 || index >= int(shown.size())) throw std::runtime_error("no row to select");
    return selectPath(id, tree->pathOf(shown[index]));
  }
  if (auto* lb = dynamic_cast<ListBox*>(&c)) {
    // An index out of range is ignored for list boxes but throws for tree views and list views.
    if (index < 0 || index >= lb->count()) return;
    lb->setCurSel(index);  // brings it into view
    // Two pixels in, one below the row top: with topIndex 3 and items 16 high, index 5 is clicked
    // at y 33.
    Point p{2, (index - lb->topIndex()) * lb->itemHeight() + 1};
    mouseClick(*lb, p, MouseButton::Left, false);
    return finish();
  }
  throw std::runtime_error("control " + std::to_string(id) + " has no items to select");
}

// Selects the first item whose text equals text exactly, through the index form.
void Ui::select(int id, std::wstring_view text) {
  std::vector<std::wstring> all = items(id);
  for (int i = 0; i < int(all.size()); ++i)
    if (all[i] == text) return select(id, i);
  throw std::runtime_error("control " + std::to_string(id) + " has no item \"" + utf8(text) + "\"");
}

void Ui::clickItem(int id, int item, MouseButton button) {
  auto* lv = dynamic_cast<ListView*>(&control(id));
  if (!lv || item < 0 || item >= lv->itemCount()) throw std::runtime_error("no item to click");
  lv->ensureVisible(item);
  Rect r = lv->subItemRect(item, 0);
  // Eight pixels into the first column, halfway down the row.
  mouseClick(*lv, {r.left + 8, (r.top + r.bottom) / 2}, button, false);
  finish();
}

// Names a tree path for messages: "a\b\c".
static std::string pathName(const std::vector<std::wstring>& path) {
  std::wstring joined;
  // A backslash goes only between steps, so {"a", "b"} gives "a\b".
  for (const auto& step : path) joined += (joined.empty() ? L"" : L"\\") + step;
  return utf8(joined);
}

// Expands each ancestor first, so for "a\b\c" it opens "a" and then "a\b", then finds the item and
// scrolls it into view; findPath gives 0 when no item matches.
int Ui::revealPath(TreeView& tree, const std::vector<std::wstring>& path) {
  for (std::size_t depth = 1; depth < path.size(); ++depth) {
    int ancestor = tree.findPath({path.begin(), path.begin() + depth});
    if (ancestor && !tree.expanded(ancestor)) expandPath(tree.id(), {path.begin(), path.begin() + depth}, true);
  }
  int item = tree.findPath(path);
  if (!item) throw std::runtime_error("no tree item \"" + pathName(path) + "\"");
  tree.ensureVisible(item);
  return item;
}

void Ui::selectPath(int id, const std::vector<std::wstring>& path) {
  auto* tree = dynamic_cast<TreeView*>(&control(id));
  if (!tree) throw std::runtime_error("control " + std::to_string(id) + " is no tree view");
  int item = revealPath(*tree, path);
  Rect row = tree->itemRect(item);
  Rect box = tree->buttonRect(item);
  // The click lands 24 pixels past the expand button, on the label, so it selects without
  // toggling; a negative button edge counts as 0.
  mouseClick(*tree, {std::max(box.right, 0) + 24, (row.top + row.bottom) / 2}, MouseButton::Left, false);
  finish();
}

void Ui::expandPath(int id, const std::vector<std::wstring>& path, bool open) {
  auto* tree = dynamic_cast<TreeView*>(&control(id));
  if (!tree) throw std::runtime_error("control " + std::to_string(id) + " is no tree view");
  int item = revealPath(*tree, path);
  // Nothing happens when the item is already in the wanted state or has no children to show.
  if (tree->expanded(item) == open || !tree->hasChildren(item)) return;
  Rect box = tree->buttonRect(item);
  if (box.empty()) {  // no box to click: a double click on the row opens and closes it
    Rect row = tree->itemRect(item);
    mouseClick(*tree, {row.left + 24, (row.top + row.bottom) / 2}, MouseButton::Left, true);
  } else {
    mouseClick(*tree, {(box.left + box.right) / 2, (box.top + box.bottom) / 2}, MouseButton::Left, false);
  }
  finish();
}

void Ui::clickColumn(int id, int column) {
  auto* lv = dynamic_cast<ListView*>(&control(id));
  if (!lv || column < 0 || column >= lv->columnCount()) throw std::runtime_error("no column to click");
  // Uses the column's horizontal span from row 0 and clicks the middle of the header, since the
  // header has no item rect of its own.
  Rect r = lv->subItemRect(0, column);
  mouseClick(*lv, {(r.left + r.right) / 2, lv->headerHeight() / 2}, MouseButton::Left, false);
  finish();
}

// The key is held in the key state while handlers run, then released.
void Ui::press(int vk) {
  holdKey(vk);
  Dialog* d = dialog();
  Window* focus = Window::focus();
  wchar_t ch = charOfKey(vk);
  if (d) {
    // A key that types goes on as a character to the focused control, unless the dialog used it.
    if (d->keyDown(vk) && ch && Window::focus() == focus && d->exists() && !d->ended()) d->character(ch);
  } else if (focus) {
    // Without a dialog the focused window gets the key, and the character only when onKeyDown
    // returns false.
    if (!focus->onKeyDown(vk) && ch) focus->onChar(ch);
  }
  releaseKey(vk);
  // The key-up goes to the dialog only if the press left it in existence.
  if (d && d->exists()) d->keyUp(vk);
  finish();
}

// Hold and release split a press so a modifier such as Shift can stay down across other steps.
void Ui::hold(int vk) {
  holdKey(vk);
  if (Dialog* d = dialog()) d->keyDown(vk);
  finish();
}

void Ui::release(int vk) {
  releaseKey(vk);
  if (Dialog* d = dialog()) d->keyUp(vk);
  finish();
}

// p is in this window's client coordinates; the deepest window under it gets the click in its own
// coordinates.
void Ui::clickAt(Point p, MouseButton button) {
  Window* target = window_.windowAt(p);
  Point local = target->screenToClient(window_.clientToScreen(p));
  mouseClick(*target, local, button, false);
  finish();
}

void Ui::moveMouse(Point p) {
  // A window holding capture takes the move wherever the point is, as with a drag.
  Window* target = Window::capture() ? Window::capture() : window_.windowAt(p);
  target->onMouseMove(target->screenToClient(window_.clientToScreen(p)));
  // Tooltips of the window watch the mouse.
  for (Window* w : topLevelWindows())
    if (auto* tip = dynamic_cast<ToolTip*>(w); tip && tip->parent() == &window_)
      tip->relayMouse(window_.windowAt(p));
  finish();
}

void Ui::hover(int id) {
  Window& c = control(id);
  // The control's centre moved into this window's coordinates, as moveMouse expects.
  Point p = window_.screenToClient(c.clientToScreen(centre(c)));
  moveMouse(p);
}

// Only scroll bars move; for any other control only the cleanup runs.
void Ui::scroll(int id, int position) {
  if (auto* bar = dynamic_cast<ScrollBar*>(&control(id))) bar->scrollTo(position);
  finish();
}

void Ui::wait(unsigned milliseconds) {
  // Advances the simulated clock, so timers due in that span can fire before cleanup.
  advanceTime(milliseconds);
  finish();
}

void Ui::close() {
  // Escape is the only way used to close, and only for dialogs; other windows stay open.
  if (Dialog* d = dialog()) d->keyDown(VK_ESCAPE);
  finish();
}

std::wstring Ui::text(int id) const { return control(id).text(); }

bool Ui::checked(int id) const {
  auto* b = dynamic_cast<Button*>(&control(id));
  return b && b->checked() == BST_CHECKED;
}

bool Ui::enabled(int id) const { return control(id).isEnabled(); }
bool Ui::visible(int id) const { return control(id).isVisible(); }

// Gives -1 when nothing is selected or the control has no selection; for tree views the index
// counts visible rows, and a selected but hidden item also gives -1.
int Ui::selection(int id) const {
  Window& c = control(id);
  if (auto* cb = dynamic_cast<ComboBox*>(&c)) return cb->curSel();
  if (auto* lb = dynamic_cast<ListBox*>(&c)) return lb->curSel();
  if (auto* lv = dynamic_cast<ListView*>(&c)) return lv->selectionMark();
  if (auto* tree = dynamic_cast<TreeView*>(&c)) {
    auto shown = tree->visibleItems();
    auto at = std::find(shown.begin(), shown.end(), tree->selectedItem());
    return at == shown.end() ? -1 : int(at - shown.begin());
  }
  return -1;
}

// Controls of other kinds give an empty list; tree views give only visible rows, in display order.
std::vector<std::wstring> Ui::items(int id) const {
  Window& c = control(id);
  std::vector<std::wstring> out;
  if (auto* cb = dynamic_cast<ComboBox*>(&c))
    for (int i = 0; i < cb->count(); ++i) out.push_back(cb->itemText(i));
  if (auto* lb = dynamic_cast<ListBox*>(&c))
    for (int i = 0; i < lb->count(); ++i) out.push_back(lb->itemText(i));
  if (auto* lv = dynamic_cast<ListView*>(&c))
    for (int i = 0; i < lv->itemCount(); ++i) out.push_back(lv->itemText(i));
  if (auto* tree = dynamic_cast<TreeView*>(&c))
    for (int item : tree->visibleItems()) out.push_back(tree->itemText(item));
  return out;
}

std::wstring Ui::itemText(int id, int item, int subItem) const {
  if (auto* lv = dynamic_cast<ListView*>(&control(id))) return lv->itemText(item, subItem);
  std::vector<std::wstring> all = items(id);
  // Only list views use subItem; for the rest an index out of range gives an empty string.
  return item >= 0 && item < int(all.size()) ? all[item] : L"";
}

Bitmap Ui::snapshot() const { return window_.render(); }

// ---- script files

namespace {

// A script line with its number in the file, kept for failure messages.
struct Line {
  int number;
  std::vector<std::wstring> words;  // quoted words without their quotes
};

// Splits a script line into words; "..." is one word, with \" \\ \n inside.
std::vector<std::wstring> splitWords(const std::wstring& text, int number) {
  std::vector<std::wstring> words;
  std::size_t i = 0;
  while (i < text.size()) {
    // A "#" at the start of a word ends the line, but "a#b" stays one word.
    if (std::iswspace(text[i])) { ++i; continue; }
    if (text[i] == L'#') break;
    std::wstring word;
    if (text[i] == L'"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        wchar_t c = text[i++];
        if (c == L'"') { closed = true; break; }
        // \n and \t become newline and tab; any other escaped character stands for itself, so "say
        // \"hi\"" gives say "hi" as one word.
        if (c == L'\\' && i < text.size()) {
          wchar_t e = text[i++];
          c = e == L'n' ? L'\n' : e == L't' ? L'\t' : e;
        }
        word += c;
      }
      // A missing closing quote stops loading with the line number.
      if (!closed) throw ScriptError("line " + std::to_string(number) + ": unclosed quotation");
    } else {
      while (i < text.size() && !std::iswspace(text[i])) word += text[i++];
    }
    words.push_back(word);
  }
  return words;
}

// Key names of scripts: RETURN, ESCAPE, TAB, INSERT, NUMPAD0..9, DECIMAL, F1.., a letter or digit.
int keyByName(const std::wstring& name, int line) {
  static const std::map<std::wstring, int> keys = {
      {L"RETURN", VK_RETURN}, {L"ENTER", VK_RETURN}, {L"ESCAPE", VK_ESCAPE}, {L"ESC", VK_ESCAPE},
      {L"TAB", VK_TAB}, {L"SPACE", VK_SPACE}, {L"BACK", VK_BACK}, {L"BACKSPACE", VK_BACK},
      {L"DELETE", VK_DELETE}, {L"INSERT", VK_INSERT}, {L"LEFT", VK_LEFT}, {L"RIGHT", VK_RIGHT},
      {L"UP", VK_UP}, {L"DOWN", VK_DOWN}, {L"HOME", VK_HOME}, {L"END", VK_END},
      {L"SHIFT", VK_SHIFT}, {L"CONTROL", VK_CONTROL}, {L"CTRL", VK_CONTROL}, {L"ALT", VK_MENU},
      {L"DECIMAL", VK_DECIMAL}, {L"CAPITAL", VK_CAPITAL}};
  // Names match in any case, so "esc", "Esc" and "ESC" are the same key.
  std::wstring upper = upperCase(name);
  if (auto it = keys.find(upper); it != keys.end()) return it->second;
  if (upper.size() == 7 && upper.starts_with(L"NUMPAD") && std::iswdigit(upper[6]))
    return VK_NUMPAD0 + (upper[6] - L'0');
  // "F" and a number count from F1: "F12" gives VK_F1 + 11.
  if (upper.size() >= 2 && upper[0] == L'F' && std::iswdigit(upper[1]))
    return VK_F1 + std::stoi(upper.substr(1)) - 1;
  // A single letter or digit gives its own character code, the upper case letter for letters.
  if (upper.size() == 1 && (std::iswdigit(upper[0]) || (upper[0] >= L'A' && upper[0] <= L'Z')))
    return upper[0];
  throw ScriptError("line " + std::to_string(line) + ": unknown key " + utf8(name));
}

int number(const std::wstring& word, int line) {
  try {
    std::size_t used = 0;
    // Base 0 takes a 0x prefix as hexadecimal and a leading 0 as octal, so "0x1F" is 31 and "010"
    // is 8.
    int value = std::stoi(word, &used, 0);
    // The whole word must be a number: "12abc" reads 12 but leaves letters, so it is rejected.
    if (used == word.size()) return value;
  } catch (...) {
  }
  throw ScriptError("line " + std::to_string(line) + ": a number was expected, not \"" + utf8(word) + "\"");
}

// Runs one step of a scene on the window.
void runStep(Ui& ui, const Line& line) {
  const auto& w = line.words;
  // count includes the verb, so "click 1001" needs 2 words and the message says 1 value.
  auto need = [&](std::size_t count) {
    if (w.size() != count)
      throw ScriptError("line " + std::to_string(line.number) + ": " + utf8(w[0]) + " takes " +
                        std::to_string(count - 1) + " values");
  };
  auto id = [&](std::size_t at) { return number(w[at], line.number); };
  const std::wstring& verb = w[0];
  // Word counts are checked here, when the step runs, not when the script loads.
  if (verb == L"click") need(2), ui.click(id(1));
  else if (verb == L"doubleclick") need(2), ui.doubleClick(id(1));
  else if (verb == L"rightclick") need(2), ui.rightClick(id(1));
  else if (verb == L"check") need(3), ui.check(id(1), id(2) != 0);
  else if (verb == L"type") need(3), ui.type(id(1), w[2]);
  else if (verb == L"settext") need(3), ui.replaceText(id(1), w[2]);
  else if (verb == L"select") need(3), ui.select(id(1), id(2));
  else if (verb == L"selecttext") need(3), ui.select(id(1), std::wstring_view(w[2]));
  else if (verb == L"rightclickitem") need(3), ui.clickItem(id(1), id(2), MouseButton::Right);
  else if (verb == L"selectpath" || verb == L"expand" || verb == L"collapse") {
    if (w.size() < 3)
      throw ScriptError("line " + std::to_string(line.number) + ": " + utf8(verb) + " takes an id and a path");
    // Every word after the id is one level of the tree path.
    std::vector<std::wstring> path(w.begin() + 2, w.end());
    if (verb == L"selectpath") ui.selectPath(id(1), path);
    else ui.expandPath(id(1), path, verb == L"expand");
  }
  else if (verb == L"selectrange") need(4), ui.selectRange(id(1), id(2), id(3));
  else if (verb == L"press") need(2), ui.press(keyByName(w[1], line.number));
  else if (verb == L"hold") need(2), ui.hold(keyByName(w[1], line.number));
  else if (verb == L"release") need(2), ui.release(keyByName(w[1], line.number));
  else if (verb == L"clickat") need(3), ui.clickAt({id(1), id(2)});
  else if (verb == L"rightclickat") need(3), ui.clickAt({id(1), id(2)}, MouseButton::Right);
  else if (verb == L"move") need(3), ui.moveMouse({id(1), id(2)});
  else if (verb == L"hover") need(2), ui.hover(id(1));
  else if (verb == L"scroll") need(3), ui.scroll(id(1), id(2));
  else if (verb == L"wait") need(2), ui.wait(unsigned(id(1)));
  else if (verb == L"close") need(1), ui.close();
  else if (verb == L"expect") {
    // The expected value is compared as text: checked and enabled read "1" or "0", selection reads
    // an index or "-1".
    if (w.size() != 4 || (w[1] != L"text" && w[1] != L"checked" && w[1] != L"enabled" && w[1] != L"selection"))
      throw ScriptError("line " + std::to_string(line.number) + ": expect text|checked|enabled|selection ID VALUE");
    int control = id(2);
    std::wstring actual = w[1] == L"text"      ? ui.text(control)
                          : w[1] == L"checked" ? std::to_wstring(ui.checked(control))
                          : w[1] == L"enabled" ? std::to_wstring(ui.enabled(control))
                                               : std::to_wstring(ui.selection(control));
    // A mismatch is recorded and the scene goes on, so one run can report several failures.
    if (actual != w[3])
      state().failures.push_back(L"line " + std::to_wstring(line.number) + L": " + w[1] + L" of " +
                                 w[2] + L" is \"" + actual + L"\", not \"" + w[3] + L"\"");
  } else {
    throw ScriptError("line " + std::to_string(line.number) + ": unknown step " + utf8(verb));
  }
}

}  // namespace

// Scenes are queued in file order, one per "window" line, with the lines below it as steps.
void loadScript(std::wstring_view text) {
  std::vector<std::pair<std::wstring, std::vector<Line>>> scenes;
  std::wistringstream in{std::wstring(text)};
  std::wstring raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // Drops the carriage return of CRLF line ends so the last word is not changed.
    if (!raw.empty() && raw.back() == L'\r') raw.pop_back();
    Line line{number, splitWords(raw, number)};
    if (line.words.empty()) continue;
    if (line.words[0] == L"window") {
      if (line.words.size() > 2) throw ScriptError("line " + std::to_string(number) + ": window takes one match");
      // "window" with no match queues a scene for whatever window opens next.
      scenes.emplace_back(line.words.size() == 2 ? line.words[1] : L"", std::vector<Line>{});
      continue;
    }
    if (scenes.empty()) throw ScriptError("line " + std::to_string(number) + ": a step before the first window line");
    // Fail early on unknown verbs and keys, before anything runs.
    static const std::wstring verbs[] = {L"click", L"doubleclick", L"rightclick", L"check", L"type",
        L"settext", L"select", L"selecttext", L"rightclickitem", L"selectpath", L"expand",
        L"collapse", L"selectrange", L"press", L"hold",
        L"release", L"clickat", L"rightclickat", L"move", L"hover", L"scroll", L"wait", L"close",
        L"expect"};
    if (std::find(std::begin(verbs), std::end(verbs), line.words[0]) == std::end(verbs))
      throw ScriptError("line " + std::to_string(number) + ": unknown step " + utf8(line.words[0]));
    if ((line.words[0] == L"selectpath" || line.words[0] == L"expand" || line.words[0] == L"collapse") &&
        line.words.size() < 3)
      throw ScriptError("line " + std::to_string(number) + ": " + utf8(line.words[0]) + " takes an id and a path");
    // Key names are checked now only when the word count is right; other counts are reported when
    // the step runs.
    if (line.words[0] == L"press" || line.words[0] == L"hold" || line.words[0] == L"release")
      if (line.words.size() == 2) keyByName(line.words[1], number);
    scenes.back().second.push_back(std::move(line));
  }
  for (auto& [match, steps] : scenes)
    onNextWindow([steps = std::move(steps)](Ui& ui) {
      for (const Line& step : steps) {
        // Steps left after the window is gone are skipped.
        if (!ui.window().exists()) break;  // a step closed it
        try {
          runStep(ui, step);
        } catch (const ScriptError&) {
          throw;
        } catch (const std::exception& e) {
          state().failures.push_back(L"line " + std::to_wstring(step.number) + L": " + fromUtf8(e.what()));
        }
      }
    }, match);
}

}  // namespace plat::scripted

namespace plat::detail {

// The opening snapshot is taken before any scene acts, so it shows the window as first shown.
void windowShown(Window& window) {
  auto& s = scripted::state();
  scripted::writeSnapshot(window, "open");
  for (auto it = s.scenes.begin(); it != s.scenes.end(); ++it) {
    // Scenes that do not match stay queued for later windows, in the same order.
    if (!scripted::matches(it->match, window)) continue;
    scripted::Scene scene = std::move(it->scene);
    // Removed before running, so a window the scene opens can take the next scene itself.
    s.scenes.erase(it);
    scripted::Ui ui(window);
    scene(ui);
    collectDestroyedWindows();
    return;
  }
}

void windowClosing(Window& window) {
  scripted::writeSnapshot(window, "close");
  // Forgetting the window here lets a later window at the same address take a new number.
  scripted::state().snapshotNumbers.erase(&window);
}

// An empty outer optional means no answer is queued; otherwise the inner value is the answer as
// queued.
std::optional<std::optional<std::wstring>> takeFileDialogAnswer() {
  auto& answers = scripted::state().fileAnswers;
  if (answers.empty()) return std::nullopt;
  auto answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace plat::detail
