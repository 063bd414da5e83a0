// Shortcut menus as small dialogs built in code: one flat button per item, a sunken line per
// separator, placed with its top left corner at the point (kept on the screen).
#include "platform/popup_menu.h"

#include <algorithm>

#include "platform/dialog.h"

namespace plat {

namespace {

constexpr int kItemHeight = 22, kSeparatorHeight = 8, kWidth = 150, kPadding = 2;

class PopupMenu : public Dialog {
 public:
  PopupMenu(DialogTemplate t, Window* owner, Point at, std::vector<int> ids)
      : Dialog(std::move(t), owner), at_(at), ids_(std::move(ids)) {}

 protected:
  bool onInitDialog() override {
    // The controls were made in the menu's order: items and separators one under the other.
    int y = kPadding;
    for (Window* c : children()) {
      bool separator = c->id() == -1;
      int h = separator ? kSeparatorHeight : kItemHeight;
      if (separator)
        c->move({kPadding + 2, y + 3, kWidth - kPadding - 2, y + 5});
      else
        c->move({kPadding, y, kWidth - kPadding, y + h});
      y += h;
    }
    resizeClient({kWidth, y + kPadding});
    Size screen = screenSize();
    int w = rect().width(), h = rect().height();
    int x = std::clamp(at_.x, 0, std::max(0, screen.cx - w));
    int top = std::clamp(at_.y, 0, std::max(0, screen.cy - h));
    move({x, top, x + w, top + h});
    for (int id : ids_) onClicked(id, [this, id] { endDialog(id); });
    return true;
  }

 private:
  Point at_;
  std::vector<int> ids_;
};

}  // namespace

int trackPopupMenu(const MenuTemplate& menu, const std::set<int>& greyed, Window* owner, Point screen) {
  DialogTemplate t;
  t.id = menu.id;
  t.style = WS_POPUP | WS_BORDER;
  t.cx = 100;
  t.cy = 20;
  std::vector<int> ids;
  for (const MenuItem& item : menu.items) {
    ControlTemplate c;
    if (item.id == 0) {
      c.className = L"Static";
      c.id = -1;
      c.style = SS_ETCHEDFRAME;
    } else {
      c.className = L"Button";
      c.id = item.id;
      c.text = item.text;
      c.style = BS_PUSHBUTTON | WS_TABSTOP | (greyed.count(item.id) ? WS_DISABLED : 0);
      ids.push_back(item.id);
    }
    c.style |= WS_VISIBLE;
    t.controls.push_back(c);
  }
  PopupMenu popup(t, owner, screen, ids);
  int chosen = popup.doModal();
  return chosen > 0 && std::find(ids.begin(), ids.end(), chosen) != ids.end() ? chosen : 0;
}

}  // namespace plat
