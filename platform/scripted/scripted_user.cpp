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
#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/format.h"
#include "platform/readymade.h"

namespace plat::scripted {

namespace {

// One queued scene, with the caption or "#id" it waits for; an empty match takes the next window
// of any kind.
struct QueuedScene {
  Scene scene;
  std::wstring match;
  std::wstring name;  // how reports name it: its script line, or its match
};

// Holds all of the scripted user's state, shared by the functions here and by the window hooks at
// the end of the file; state() hands out the one instance.
struct UserState {
  std::deque<QueuedScene> scenes;
  std::filesystem::path snapshotFolder;
  std::vector<std::filesystem::path> snapshots;
  // Maps each window to the number given on its first snapshot, so its open and close shots share
  // a prefix. Entries are keyed by address and erased when the window closes.
  std::map<const Window*, int> snapshotNumbers;
  int nextSnapshot = 1;
  std::vector<std::wstring> failures;
  std::vector<std::wstring> opened;  // the windows that showed, as scenes would name them
  // Answers for file dialogs, taken front first; each answer may itself be empty.
  std::deque<std::optional<std::wstring>> fileAnswers;
};

UserState& state() {
  // A function-local static, created on first use.
  static UserState s;
  return s;
}

// True when a scene's match names this window: its caption, or "#id" of its dialog resource.
bool matches(const std::wstring& match, Window& window) {
  // An empty match or an exact caption match succeeds at once. Otherwise only a dialog can match,
  // by its template id, e.g. "#101".
  if (match.empty() || match == window.text()) return true;
  auto* dialog = dynamic_cast<Dialog*>(&window);
  return dialog && match == L"#" + std::to_wstring(dialog->templateId());
}

// A file name piece from a caption: characters a file name cannot hold become "_".
std::string fileNamePiece(const std::wstring& caption) {
  std::wstring safe;
  // Control characters, space and the listed characters each become '_', so "Save As: x" gives
  // Save_As__x; an empty caption gives "window".
  for (wchar_t c : caption) safe += (c < 0x20 || std::wcschr(L"\\/:*?\"<>| ", c)) ? L'_' : c;
  if (safe.empty()) safe = L"window";
  return utf8(safe);
}

// How a scene would name a window: its caption, and "#id" for a dialog from a resource.
std::wstring windowName(Window& window) {
  // A dialog captioned About from template 101 is named "About" (#101); a template id of 0 adds
  // nothing.
  std::wstring name = L"\"" + window.text() + L"\"";
  if (auto* dialog = dynamic_cast<Dialog*>(&window); dialog && dialog->templateId())
    name += L" (#" + std::to_wstring(dialog->templateId()) + L")";
  return name;
}

// The number after the highest "NNN-" a folder's snapshots already carry, so a second run into
// the same folder adds to its shots instead of writing over them.
int nextFreeNumber(const std::filesystem::path& folder) {
  int highest = 0;
  std::error_code ec;
  // A folder that cannot be read leaves ec set and the loop empty, giving 1. Only names starting
  // with 3 to 8 digits and a '-' count, so 012-About-open.png makes the next number 13, while
  // 12-x.png is ignored. The 8-digit limit keeps stoi in range.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    std::size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    if (digits >= 3 && digits < 9 && digits < name.size() && name[digits] == '-')
      highest = std::max(highest, std::stoi(name.substr(0, digits)));
  }
  return highest + 1;
}

std::filesystem::path writeSnapshot(Window& window, std::string_view moment) {
  auto& s = state();
  // With no folder set, no snapshot is taken and an empty path is returned; an empty path also
  // reports a failed PNG write.
  if (s.snapshotFolder.empty()) return {};
  // try_emplace keeps an existing number, so only a window's first shot uses up nextSnapshot.
  auto [it, fresh] = s.snapshotNumbers.try_emplace(&window, s.nextSnapshot);
  if (fresh) ++s.nextSnapshot;
  // The file name is the number, the caption piece and the moment. For example, the seventh
  // window, captioned About, opening gives 007-About-open.png.
  std::filesystem::path file = s.snapshotFolder / (format("%03d", it->second) + "-" + fileNamePiece(window.text()) +
                                                   "-" + std::string(moment) + ".png");
  std::error_code ec;
  std::filesystem::create_directories(s.snapshotFolder, ec);
  if (!writePng(window.render(), file)) return {};
  s.snapshots.push_back(file);
  return file;
}

constexpr unsigned kKeyHold = 60;  // milliseconds a pressed key stays down

// The middle of a window in its own client coordinates, taken from the size of its rectangle.
Point centre(const Window& w) { return {w.rect().width() / 2, w.rect().height() / 2}; }

// The character a key types, for keys that type one (digits, letters, keypad, space).
wchar_t charOfKey(int vk) {
  // Letters come out lower case unless Shift reads as down. The listed keys map to the characters
  // shown, and every other key gives 0, meaning it types nothing.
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

void onNextWindow(Scene scene, std::wstring match, std::wstring name) {
  // Scenes run in queue order, the first fitting one per shown window. Without a name, reports
  // call a scene e.g. scene for "Open", or scene for any window.
  if (name.empty()) name = L"scene for " + (match.empty() ? std::wstring(L"any window") : L"\"" + match + L"\"");
  state().scenes.push_back({std::move(scene), std::move(match), std::move(name)});
}
std::size_t pendingScenes() { return state().scenes.size(); }
std::vector<std::wstring> pendingSceneNames() {
  std::vector<std::wstring> names;
  for (const auto& scene : state().scenes) names.push_back(scene.name);
  return names;
}
void clearScenes() {
  // Clears scenes, failures and the opened list, but keeps snapshot numbering, written snapshots
  // and queued file answers.
  state().scenes.clear();
  state().failures.clear();
  state().opened.clear();
}
const std::vector<std::wstring>& openedWindows() { return state().opened; }

void setSnapshotFolder(const std::filesystem::path& folder) {
  auto& s = state();
  // A new folder restarts numbering at that folder's own next free number and forgets the numbers
  // windows already had.
  s.snapshotFolder = folder;
  s.snapshotNumbers.clear();
  s.nextSnapshot = folder.empty() ? 1 : nextFreeNumber(folder);
}
const std::vector<std::filesystem::path>& writtenSnapshots() { return state().snapshots; }
const std::vector<std::wstring>& scriptFailures() { return state().failures; }

void answerNextFileDialog(std::optional<std::wstring> path) {
  // Answers are served one per file dialog, in queue order, through takeFileDialogAnswer.
  state().fileAnswers.push_back(std::move(path));
}

// ---- Ui

Dialog* Ui::dialog() const { return dynamic_cast<Dialog*>(&window_); }

Window& Ui::control(int id) const {
  // Looks up a child control by id. A missing control throws with the id and the window's caption
  // instead of returning null.
  Window* w = window_.child(id);
  if (!w) throw std::runtime_error("no control " + std::to_string(id) + " in \"" + utf8(window_.text()) + "\"");
  return *w;
}

// Every action ends here, so windows it destroyed are collected before the next step.
void Ui::finish() { collectDestroyedWindows(); }

void Ui::mouseClick(Window& target, Point p, MouseButton button, bool twice) {
  // A disabled or hidden target gets nothing. A double click is sent as a plain press and release,
  // then a second press carrying the double flag, and its release.
  if (!target.isEnabled() || !target.isVisible()) return;
  if (twice) {
    input::buttonDown(target, p, button);
    input::buttonUp(target, p, button);
  }
  input::buttonDown(target, p, button, twice);
  input::buttonUp(target, p, button);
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

void Ui::check(int id, bool on) {
  auto* b = dynamic_cast<Button*>(&control(id));
  // Clicks only when the state differs from on, so repeating a check changes nothing; a control
  // that is not a Button is left alone.
  if (b && (b->checked() == BST_CHECKED) != on) click(id);
}

void Ui::type(int id, std::wstring_view text) {
  // Focuses the control, then sends each character to whatever holds focus at that moment, since a
  // character can move focus. In a dialog a newline first goes to the dialog as Return, and is
  // typed as a CR only when the focused control wants Return.
  Window& c = control(id);
  if (!c.isEnabled()) return;
  if (!c.hasFocus()) c.setFocus();
  Dialog* d = dialog();
  for (wchar_t ch : text) {
    if (ch == L'\n' && d) d->keyDown(VK_RETURN);
    if (ch == L'\n' && d && Window::focus() && !Window::focus()->wantsKey(VK_RETURN)) continue;
    if (Window* f = Window::focus()) f->onChar(ch == L'\n' ? L'\r' : ch);
  }
  finish();
}

void Ui::replaceText(int id, std::wstring_view text) {
  Window& c = control(id);
  if (!c.hasFocus()) c.setFocus();
  // A combo box takes the whole text through typeText; the comma form finishes and returns in one
  // statement.
  if (auto* cb = dynamic_cast<ComboBox*>(&c)) return cb->typeText(text), finish();
  if (auto* e = dynamic_cast<Edit*>(&c)) {
    // Selecting everything makes the typing replace the text. Typing nothing would leave it, so
    // empty text removes the selection with one backspace.
    e->setSelection(0, -1);
    if (text.empty() && !e->text().empty()) e->onChar(L'\b');  // the selection goes
  }
  type(id, text);
}

void Ui::selectRange(int id, int start, int end) {
  // Sets the selection directly, with no input events and no finish.
  if (auto* e = dynamic_cast<Edit*>(&control(id))) {
    e->setFocus();
    e->setSelection(start, end);
  }
}

void Ui::select(int id, int index) {
  Window& c = control(id);
  // Each kind is selected the way a user would: combo pick, list view item click, tree row by its
  // path, list box row click. An out-of-range index throws for a tree and is ignored for a list
  // box.
  if (auto* cb = dynamic_cast<ComboBox*>(&c)) return cb->pick(index), finish();
  if (dynamic_cast<ListView*>(&c)) return clickItem(id, index);
  if (auto* tree = dynamic_cast<TreeView*>(&c)) {
    auto shown = tree->visibleItems();
    if (index < 0 || index >= int(shown.size())) throw std::runtime_error("no row to select");
    return selectPath(id, tree->pathOf(shown[index]));
  }
  if (auto* lb = dynamic_cast<ListBox*>(&c)) {
    if (index < 0 || index >= lb->count()) return;
    lb->setCurSel(index);  // brings it into view
    // After setCurSel has scrolled the row into view, the click lands 2 pixels in and 1 below the
    // row top. Index 5, with top index 3 and 16-pixel rows, is clicked at y 33.
    Point p{2, (index - lb->topIndex()) * lb->itemHeight() + 1};
    mouseClick(*lb, p, MouseButton::Left, false);
    return finish();
  }
  throw std::runtime_error("control " + std::to_string(id) + " has no items to select");
}

void Ui::select(int id, std::wstring_view text) {
  // Selects the first item whose text matches exactly, by its index; for a tree only visible rows
  // can match.
  std::vector<std::wstring> all = items(id);
  for (int i = 0; i < int(all.size()); ++i)
    if (all[i] == text) return select(id, i);
  throw std::runtime_error("control " + std::to_string(id) + " has no item \"" + utf8(text) + "\"");
}

void Ui::clickItem(int id, int item, MouseButton button) {
  auto* lv = dynamic_cast<ListView*>(&control(id));
  if (!lv || item < 0 || item >= lv->itemCount()) throw std::runtime_error("no item to click");
  // The item is scrolled into view first, so the click, 8 pixels in from its left edge at mid
  // height, lands on a shown row.
  lv->ensureVisible(item);
  Rect r = lv->subItemRect(item, 0);
  mouseClick(*lv, {r.left + 8, (r.top + r.bottom) / 2}, button, false);
  finish();
}

// Names a tree path for messages: "a\b\c".
static std::string pathName(const std::vector<std::wstring>& path) {
  std::wstring joined;
  for (const auto& step : path) joined += (joined.empty() ? L"" : L"\\") + step;
  return utf8(joined);
}

int Ui::revealPath(TreeView& tree, const std::vector<std::wstring>& path) {
  // Expands every ancestor, shortest first, so each deeper level can show before it is looked up.
  // A missing ancestor is skipped here, and the final lookup throws with the full path.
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
  // Clicks 24 pixels right of the expand button's right edge, counted from 0 when that edge is
  // negative, at the row's mid height.
  mouseClick(*tree, {std::max(box.right, 0) + 24, (row.top + row.bottom) / 2}, MouseButton::Left, false);
  finish();
}

void Ui::expandPath(int id, const std::vector<std::wstring>& path, bool open) {
  auto* tree = dynamic_cast<TreeView*>(&control(id));
  if (!tree) throw std::runtime_error("control " + std::to_string(id) + " is no tree view");
  int item = revealPath(*tree, path);
  // No click is made when the item is already open or closed as asked, or has nothing to open.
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
  if (!lv) throw std::runtime_error("control " + std::to_string(id) + " is no list view");
  if (column < 0 || column >= lv->columnCount())
    throw std::runtime_error("list view " + std::to_string(id) + " has no column " + std::to_string(column));
  // Item 0's sub-item rectangle gives the column's left and right edges; the click goes halfway
  // down the header.
  Rect r = lv->subItemRect(0, column);
  mouseClick(*lv, {(r.left + r.right) / 2, lv->headerHeight() / 2}, MouseButton::Left, false);
  finish();
}

void Ui::press(int vk) {
  Dialog* d = dialog();
  // The character follows only when keyDown reports the key taken, and only for keys charOfKey
  // maps.
  if (input::keyDown(window_, vk))
    if (wchar_t ch = charOfKey(vk)) input::character(window_, ch);
  // A finger holds a key for a moment: what the press set going for that long (a key's blink)
  // is over before the next step, unless the press closed the window.
  if (window_.exists() && !(d && d->ended())) advanceTime(kKeyHold);
  input::keyUp(window_, vk);
  finish();
}

void Ui::hold(int vk) {
  // Changes the global key state and tells a dialog, with no character typed, so a script can keep
  // a key such as SHIFT down across later steps.
  holdKey(vk);
  if (Dialog* d = dialog()) d->keyDown(vk);
  finish();
}

void Ui::release(int vk) {
  releaseKey(vk);
  if (Dialog* d = dialog()) d->keyUp(vk);
  finish();
}

void Ui::clickAt(Point p, MouseButton button) {
  Window* target = window_.windowAt(p);
  // p is in this window's client coordinates; it is mapped through screen coordinates into the
  // child under it.
  Point local = target->screenToClient(window_.clientToScreen(p));
  mouseClick(*target, local, button, false);
  finish();
}

void Ui::moveMouse(Point p) {
  Point local;
  input::move(input::targetAt(window_, p, local), local);
  finish();
}

void Ui::hover(int id) {
  Window& c = control(id);
  Point p = window_.screenToClient(c.clientToScreen(centre(c)));
  moveMouse(p);
}

void Ui::drag(Point from, Point to) {
  // Sends one press at from, one move straight to to, and a release. After the press, the window
  // holding capture, if any, gets the move and release, and each is skipped once that window is
  // gone.
  Window* target = window_.windowAt(from);
  if (!target->isEnabled()) return;
  holdKey(VK_LBUTTON);
  target->mouseDown(MouseButton::Left, target->screenToClient(window_.clientToScreen(from)));
  Window* receiver = Window::capture() ? Window::capture() : target;
  if (receiver->exists()) receiver->mouseMove(receiver->screenToClient(window_.clientToScreen(to)));
  releaseKey(VK_LBUTTON);
  if (receiver->exists()) receiver->mouseUp(MouseButton::Left, receiver->screenToClient(window_.clientToScreen(to)));
  finish();
}

// The control's own vertical bar, or the scroll-bar control; a throw naming the control when it has
// none, so a script learns the control cannot scroll.
void Ui::scroll(int id, int position) {
  // A scroll-bar control scrolls itself, and an open combo box scrolls its drop list. Bars are
  // updated first so hasScrollBar reflects the current content.
  Window* shown = &control(id);
  if (auto* bar = dynamic_cast<ScrollBar*>(shown)) return bar->scrollTo(position), finish();
  if (auto* box = dynamic_cast<ComboBox*>(shown); box && box->droppedDown()) shown = box->dropList();
  Window& c = *shown;
  c.updateScrollBars();
  if (!c.hasScrollBar(SB_VERT))
    throw std::runtime_error("control " + std::to_string(id) + " (" + utf8(c.className()) +
                             ") has no scroll bar: it cannot scroll");
  c.scrollTo(SB_VERT, position);
  finish();
}

void Ui::clickLink(int id, std::wstring_view text) {
  auto* view = dynamic_cast<HtmlView*>(&control(id));
  if (!view) throw std::runtime_error("control " + std::to_string(id) + " is no HTML view");
  // Updating the bars first makes the scroll position read below current.
  view->updateScrollBars();
  // The user scrolls a link below or above the view into it first.
  for (const HtmlView::Link& link : view->links())
    if (link.text == text && (link.rect.top < 0 || link.rect.bottom > view->clientRect().height()))
      view->scrollTo(SB_VERT, view->scrollInfo(SB_VERT).pos + link.rect.top / view->lineHeight() - 1);
  // The first pass moves to the current position plus the link's top in lines, minus one: a top of
  // 200 with 20-pixel lines moves 9 lines down. This pass reads the rectangles again and clicks
  // the middle of the visible part of the first matching link.
  for (const HtmlView::Link& link : view->links())
    if (link.text == text && !link.rect.intersect(view->clientRect()).empty()) {
      Rect shown = link.rect.intersect(view->clientRect());
      mouseClick(*view, {(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2}, MouseButton::Left, false);
      return finish();
    }
  throw std::runtime_error("no link \"" + utf8(text) + "\" shows in control " + std::to_string(id));
}

void Ui::dropDown(int id) {
  auto* box = dynamic_cast<ComboBox*>(&control(id));
  if (!box) throw std::runtime_error("control " + std::to_string(id) + " is no combo box");
  // Clicks the middle of the combo box's drop-down button.
  Rect arrow = box->buttonRect();
  mouseClick(*box, {(arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2}, MouseButton::Left, false);
  finish();
}

void Ui::wheel(int id, int notches) {
  Window* c = &control(id);
  if (!c->isEnabled() || !c->isVisible()) return;
  // An open combo box passes the wheel to its drop list.
  if (auto* box = dynamic_cast<ComboBox*>(c); box && box->droppedDown()) c = box->dropList();
  c->mouseWheel(notches);
  finish();
}

int Ui::scrollPosition(int id) const {
  Window& c = control(id);
  // A scroll-bar control reports its own position; any other control reports its vertical bar's
  // position after an update.
  if (auto* bar = dynamic_cast<ScrollBar*>(&c)) return bar->position();
  c.updateScrollBars();
  return c.scrollInfo(SB_VERT).pos;
}

void Ui::wait(unsigned milliseconds) {
  advanceTime(milliseconds);
  finish();
}

void Ui::close() {
  input::closeBox(window_);
  finish();
}

std::wstring Ui::text(int id) const { return control(id).text(); }

bool Ui::checked(int id) const {
  // Any control that is not a Button reads as unchecked.
  auto* b = dynamic_cast<Button*>(&control(id));
  return b && b->checked() == BST_CHECKED;
}

bool Ui::enabled(int id) const { return control(id).isEnabled(); }
bool Ui::visible(int id) const { return control(id).isVisible(); }

int Ui::selection(int id) const {
  // Returns -1 when nothing is selected or the control has no selection. For a tree the answer is
  // an index among visible rows, matching select.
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

std::vector<std::wstring> Ui::items(int id) const {
  // Returns texts in index order for the list kinds, only the visible rows for a tree, and an
  // empty list for any other control.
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
  // Only a list view uses subItem; for other controls it is ignored, and an out-of-range item
  // gives empty text.
  if (auto* lv = dynamic_cast<ListView*>(&control(id))) return lv->itemText(item, subItem);
  std::vector<std::wstring> all = items(id);
  return item >= 0 && item < int(all.size()) ? all[item] : L"";
}

Bitmap Ui::snapshot() const { return window_.render(); }

std::filesystem::path Ui::saveSnapshot(std::wstring_view name) {
  // The name becomes the moment part of the file name, after the window's own number.
  if (name.empty()) throw std::runtime_error("a snapshot needs a name");
  return writeSnapshot(window_, fileNamePiece(std::wstring(name)));
}

// ---- script files

namespace {

// A script line split into words, with its number kept for error messages.
struct Line {
  int number;
  std::vector<std::wstring> words;  // quoted words without their quotes
};

// Splits a script line into words; "..." is one word, with \" \\ \n inside.
std::vector<std::wstring> splitWords(const std::wstring& text, int number) {
  // Words split on whitespace, and a '#' at the start of a word ends the line. Inside quotes, \n
  // and \t are recognised and any other escaped character stands for itself, so type 1 "say
  // \"hi\"" gives the third word say "hi".
  std::vector<std::wstring> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::iswspace(text[i])) { ++i; continue; }
    if (text[i] == L'#') break;
    std::wstring word;
    if (text[i] == L'"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        wchar_t c = text[i++];
        if (c == L'"') { closed = true; break; }
        if (c == L'\\' && i < text.size()) {
          wchar_t e = text[i++];
          c = e == L'n' ? L'\n' : e == L't' ? L'\t' : e;
        }
        word += c;
      }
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
  // Case is ignored, so esc, Esc and ESCAPE all give VK_ESCAPE.
  static const std::map<std::wstring, int> keys = {
      {L"RETURN", VK_RETURN}, {L"ENTER", VK_RETURN}, {L"ESCAPE", VK_ESCAPE}, {L"ESC", VK_ESCAPE},
      {L"TAB", VK_TAB}, {L"SPACE", VK_SPACE}, {L"BACK", VK_BACK}, {L"BACKSPACE", VK_BACK},
      {L"DELETE", VK_DELETE}, {L"INSERT", VK_INSERT}, {L"LEFT", VK_LEFT}, {L"RIGHT", VK_RIGHT},
      {L"UP", VK_UP}, {L"DOWN", VK_DOWN}, {L"HOME", VK_HOME}, {L"END", VK_END},
      {L"SHIFT", VK_SHIFT}, {L"CONTROL", VK_CONTROL}, {L"CTRL", VK_CONTROL}, {L"ALT", VK_MENU},
      {L"DECIMAL", VK_DECIMAL}, {L"CAPITAL", VK_CAPITAL}};
  std::wstring upper = upperCase(name);
  if (auto it = keys.find(upper); it != keys.end()) return it->second;
  // NUMPAD plus one digit, e.g. NUMPAD7 gives VK_NUMPAD0 + 7.
  if (upper.size() == 7 && upper.starts_with(L"NUMPAD") && std::iswdigit(upper[6]))
    return VK_NUMPAD0 + (upper[6] - L'0');
  // F followed by digits, e.g. F12 gives VK_F1 + 11.
  if (upper.size() >= 2 && upper[0] == L'F' && std::iswdigit(upper[1]))
    return VK_F1 + std::stoi(upper.substr(1)) - 1;
  // A single letter or digit is its own key code once upper-cased, so a gives 'A'.
  if (upper.size() == 1 && (std::iswdigit(upper[0]) || (upper[0] >= L'A' && upper[0] <= L'Z')))
    return upper[0];
  throw ScriptError("line " + std::to_string(line) + ": unknown key " + utf8(name));
}

int number(const std::wstring& word, int line) {
  // Base 0 lets stoi read decimal, 0x hex and leading-zero octal, so 0x3E9 gives 1001. The whole
  // word must be used, and a word stoi rejects or cannot fit also ends in ScriptError.
  try {
    std::size_t used = 0;
    int value = std::stoi(word, &used, 0);
    if (used == word.size()) return value;
  } catch (...) {
  }
  throw ScriptError("line " + std::to_string(line) + ": a number was expected, not \"" + utf8(word) + "\"");
}

// Runs one step of a scene on the window; a step that cannot be done, or a check that does not
// hold, throws.
void runStep(Ui& ui, const Line& line) {
  const auto& w = line.words;
  // need counts the verb as well, so click with one id needs 2 words; the message counts only the
  // values.
  auto need = [&](std::size_t count) {
    if (w.size() != count)
      throw ScriptError("line " + std::to_string(line.number) + ": " + utf8(w[0]) + " takes " +
                        std::to_string(count - 1) + " values");
  };
  auto id = [&](std::size_t at) { return number(w[at], line.number); };
  const std::wstring& verb = w[0];
  // Each branch checks the word count and then acts, joined by the comma operator.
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
  else if (verb == L"wheel") need(3), ui.wheel(id(1), id(2));
  else if (verb == L"drag") need(5), ui.drag({id(1), id(2)}, {id(3), id(4)});
  else if (verb == L"dropdown") need(2), ui.dropDown(id(1));
  else if (verb == L"clickheader") need(3), ui.clickColumn(id(1), id(2));
  else if (verb == L"clicklink") need(3), ui.clickLink(id(1), w[2]);
  else if (verb == L"snapshot") need(2), ui.saveSnapshot(w[1]);
  else if (verb == L"wait") need(2), ui.wait(unsigned(id(1)));
  else if (verb == L"close") need(1), ui.close();
  else if (verb == L"expect") {
    if (w.size() != 4 || (w[1] != L"text" && w[1] != L"checked" && w[1] != L"enabled" && w[1] != L"selection"))
      throw ScriptError("line " + std::to_string(line.number) + ": expect text|checked|enabled|selection ID VALUE");
    int control = id(2);
    // checked and enabled compare as 1 or 0, selection as a decimal index, and text exactly.
    std::wstring actual = w[1] == L"text"      ? ui.text(control)
                          : w[1] == L"checked" ? std::to_wstring(ui.checked(control))
                          : w[1] == L"enabled" ? std::to_wstring(ui.enabled(control))
                                               : std::to_wstring(ui.selection(control));
    // A failed check throws runtime_error, not ScriptError, so the scene records it as a failure
    // instead of stopping the run.
    if (actual != w[3])
      throw std::runtime_error(utf8(w[1] + L" of " + w[2] + L" is \"" + actual + L"\", not \"" + w[3] + L"\""));
  } else {
    throw ScriptError("line " + std::to_string(line.number) + ": unknown step " + utf8(verb));
  }
}

}  // namespace

// Splits the script into scenes, one per window line, each holding the steps up to the next window
// line. Verbs and key names are checked before any scene is queued, while word counts of most
// steps are checked only when they run. Scenes are then queued in file order.
void loadScript(std::wstring_view text) {
  struct SceneLines {
    std::wstring match;
    int line;
    std::vector<Line> steps;
  };
  std::vector<SceneLines> scenes;
  std::wistringstream in{std::wstring(text)};
  std::wstring raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == L'\r') raw.pop_back();
    Line line{number, splitWords(raw, number)};
    if (line.words.empty()) continue;
    if (line.words[0] == L"window") {
      if (line.words.size() > 2) throw ScriptError("line " + std::to_string(number) + ": window takes one match");
      // A window line with no match waits for any window.
      scenes.push_back({line.words.size() == 2 ? line.words[1] : L"", number, {}});
      continue;
    }
    if (scenes.empty()) throw ScriptError("line " + std::to_string(number) + ": a step before the first window line");
    // Fail early on unknown verbs and keys, before anything runs.
    static const std::wstring verbs[] = {L"click", L"doubleclick", L"rightclick", L"check", L"type",
        L"settext", L"select", L"selecttext", L"rightclickitem", L"selectpath", L"expand",
        L"collapse", L"selectrange", L"press", L"hold",
        L"release", L"clickat", L"rightclickat", L"move", L"hover", L"scroll", L"wait", L"close",
        L"expect", L"wheel", L"drag", L"dropdown", L"clickheader", L"clicklink", L"snapshot"};
    if (std::find(std::begin(verbs), std::end(verbs), line.words[0]) == std::end(verbs))
      throw ScriptError("line " + std::to_string(number) + ": unknown step " + utf8(line.words[0]));
    if ((line.words[0] == L"selectpath" || line.words[0] == L"expand" || line.words[0] == L"collapse") &&
        line.words.size() < 3)
      throw ScriptError("line " + std::to_string(number) + ": " + utf8(line.words[0]) + " takes an id and a path");
    if (line.words[0] == L"press" || line.words[0] == L"hold" || line.words[0] == L"release")
      if (line.words.size() == 2) keyByName(line.words[1], number);
    scenes.back().steps.push_back(std::move(line));
  }
  for (auto& scene : scenes) {
    std::wstring name = L"scene at line " + std::to_wstring(scene.line) + L" (window " +
                        (scene.match.empty() ? std::wstring(L"of any kind") : L"\"" + scene.match + L"\"") + L")";
    // The lambda owns its steps and name, so the scene can run after loadScript returns.
    onNextWindow([steps = std::move(scene.steps), name](Ui& ui) {
      for (const Line& step : steps) {
        if (!ui.window().exists()) break;  // a step closed it
        // A ScriptError marks a malformed script and propagates out of the scene; any other error
        // is recorded in failures.
        try {
          runStep(ui, step);
        } catch (const ScriptError&) {
          throw;
        } catch (const std::exception& e) {
          // A step that failed ends its scene: what follows it assumed it held.
          state().failures.push_back(L"line " + std::to_wstring(step.number) + L", " + name + L": " +
                                     fromUtf8(e.what()));
          break;
        }
      }
    }, scene.match, name);
  }
}

}  // namespace plat::scripted

namespace plat::detail {

// Each shown window is listed and snapshotted first. Then the first queued scene matching it is
// taken off the queue and run; later matching scenes wait for later windows, and a window no scene
// matches only gets the record.
void windowShown(Window& window) {
  auto& s = scripted::state();
  s.opened.push_back(scripted::windowName(window));
  scripted::writeSnapshot(window, "open");
  for (auto it = s.scenes.begin(); it != s.scenes.end(); ++it) {
    if (!scripted::matches(it->match, window)) continue;
    // The scene is moved out and erased before it runs, so the iterator is not used again while
    // nested windows re-enter this function and change the queue.
    scripted::Scene scene = std::move(it->scene);
    s.scenes.erase(it);
    scripted::Ui ui(window);
    scene(ui);
    collectDestroyedWindows();
    return;
  }
}

void windowClosing(Window& window) {
  // The close shot is taken while the window still exists. Its number is then dropped, so a later
  // window at the same address gets a fresh one.
  scripted::writeSnapshot(window, "close");
  scripted::state().snapshotNumbers.erase(&window);
}

std::optional<std::optional<std::wstring>> takeFileDialogAnswer() {
  // An outer empty result means no answer is queued; otherwise it holds the queued answer, which
  // may itself be empty.
  auto& answers = scripted::state().fileAnswers;
  if (answers.empty()) return std::nullopt;
  auto answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace plat::detail
