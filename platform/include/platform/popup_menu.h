// Shortcut menus (TrackPopupMenu with TPM_RETURNCMD): a menu of items and separators shown at a
// point of the screen, as a window of its own whose id is the menu's resource number, so that
// scenes take it as "#<id>" and the scripted user clicks an item by its command id. Greyed items
// cannot be chosen. A menu nobody acts on is dismissed, choosing nothing.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace plat {

class Window;

struct MenuItem {
  int id = 0;  // 0 for a separator
  std::wstring text;
};

struct MenuTemplate {
  int id = 0;  // the menu's resource number
  std::vector<MenuItem> items;
};

// Shows the menu at a screen point with the given items greyed; the chosen item's id, or 0.
int trackPopupMenu(const MenuTemplate& menu, const std::set<int>& greyed, Window* owner, Point screen);

}  // namespace plat
