// The scripted user: the person in front of the headless platform. Tests (and kchost --ui) queue
// scenes; when a window opens (a dialog, a message box) the next matching scene acts on it —
// clicks, types, picks, checks, scrolls, presses and holds keys, moves and clicks the mouse,
// waits for timers — and reads back control states, texts and pixels. A window nobody acts on
// is closed the way an absent user would leave it: a dialog with Cancel, a message box with its
// default button. Every window can be written to a PNG when it first shows and when it closes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace plat {
class Dialog;
class TreeView;
}

namespace plat::scripted {

// Acts on one open window, as a user would; ids are control ids of that window.
class Ui {
 public:
  explicit Ui(Window& window) : window_(window) {}
  Window& window() const { return window_; }
  Dialog* dialog() const;
  // The control with an id; throws std::runtime_error naming the id when there is none.
  Window& control(int id) const;

  void click(int id);  // a left click in the middle of the control
  void doubleClick(int id);
  void rightClick(int id);
  void check(int id, bool on);  // clicks a check box or radio button when its state differs
  void type(int id, std::wstring_view text);  // focuses the control and types the characters
  void replaceText(int id, std::wstring_view text);  // selects all of an edit and types
  void selectRange(int id, int start, int end);  // the selection of an edit
  // Picks an item of a list box, combo box, list view or tree view (a click on it), by index or
  // by text; a tree view counts the rows it shows.
  void select(int id, int index);
  void select(int id, std::wstring_view text);
  void clickItem(int id, int item, MouseButton button = MouseButton::Left);
  // A tree view's item by the texts from the top level down: the user opens each closed
  // ancestor with its +/- box, then clicks the item (selectPath) or its box (expandPath).
  void selectPath(int id, const std::vector<std::wstring>& path);
  void expandPath(int id, const std::vector<std::wstring>& path, bool open);
  void clickColumn(int id, int column);  // a list view's header
  void press(int virtualKey);  // down and up, to the window with the focus
  void hold(int virtualKey);
  void release(int virtualKey);
  void clickAt(Point client, MouseButton button = MouseButton::Left);  // the window's client area
  void moveMouse(Point client);
  void hover(int id);  // rests the mouse on a control
  // Moves a control's vertical scroll bar (or a scroll-bar control) to a position; throws when
  // the control has no bar.
  void scroll(int id, int position);
  void dropDown(int id);
  void clickLink(int id, std::wstring_view text);  // a link an HTML view shows, by its text  // clicks a combo box's arrow: its list opens, or closes when open
  void wheel(int id, int notches);  // the mouse wheel over a control; positive: away from the user
  void drag(Point from, Point to);  // presses the left button at one point, lets go at another
  void wait(unsigned milliseconds);  // timers fire as they fall due
  void close();  // the window's close box: Cancel

  std::wstring text(int id) const;
  bool checked(int id) const;
  bool enabled(int id) const;
  bool visible(int id) const;
  int selection(int id) const;  // -1 for none; a tree view's row
  int scrollPosition(int id) const;  // of the control's vertical bar (its first row shown)
  // A list's items; a list view's first column; the rows a tree view shows.
  std::vector<std::wstring> items(int id) const;
  std::wstring itemText(int id, int item, int subItem = 0) const;
  Bitmap snapshot() const;  // the window as it looks now
  // Writes the window as it looks now, open drop-down lists and in-place editors included, as
  // "NNN-<caption>-<name>.png" in the snapshot folder; the file, or an empty path when no folder
  // is set.
  std::filesystem::path saveSnapshot(std::wstring_view name);

 private:
  void mouseClick(Window& target, Point client, MouseButton button, bool twice);
  // Opens the ancestors of a tree view's item as the user would; the item, or a throw naming
  // the path when it is not there.
  int revealPath(TreeView& tree, const std::vector<std::wstring>& path);
  void finish();  // frees what the action destroyed
  Window& window_;
};

using Scene = std::function<void(Ui&)>;

// Queues a scene for the next window that opens whose caption equals `match`, or whose dialog
// resource is "#id"; an empty match takes the next window of any kind. Scenes run in order.
// `name` is how reports name the scene (a script names it by its line).
void onNextWindow(Scene scene, std::wstring match = L"", std::wstring name = L"");
std::size_t pendingScenes();
std::vector<std::wstring> pendingSceneNames();
void clearScenes();  // with the failures and the windows that opened: a fresh start
// The windows that showed so far, each as a scene would name it: "caption" (#id).
const std::vector<std::wstring>& openedWindows();

// Writes "NNN-<caption>-open.png" when a window first shows and "NNN-<caption>-close.png" when
// it closes into a folder, numbering on from the highest number the folder already holds; an
// empty path stops it.
void setSnapshotFolder(const std::filesystem::path& folder);
const std::vector<std::filesystem::path>& writtenSnapshots();

// Scripts of scenes as text (the format of kchost --ui); a fault throws ScriptError naming the
// line. "expect" lines that do not hold are collected as failures.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void loadScript(std::wstring_view text);
const std::vector<std::wstring>& scriptFailures();

// Answers for the next file-open or folder-browse dialogs: a path, or nothing for Cancel.
void answerNextFileDialog(std::optional<std::wstring> path);

}  // namespace plat::scripted

namespace plat::detail {
// The message loop tells the scripted user when a window shows and closes.
void windowShown(Window& window);
void windowClosing(Window& window);
// Takes a queued file-dialog answer; nullopt when none is queued.
std::optional<std::optional<std::wstring>> takeFileDialogAnswer();
}  // namespace plat::detail
