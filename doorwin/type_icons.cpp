// The type icons are icon resources 1050 to 1081, one per image of the list.
#include "type_icons.h"

#include "schedule.h"

namespace doorwin {

namespace {
constexpr int kFirstTypeIcon = 1050;
}

std::vector<plat::Bitmap> typeIcons() {
  std::vector<plat::Bitmap> icons;
  for (int i = 0; i < kIconCount; ++i) icons.push_back(plat::loadIcon(kFirstTypeIcon + i));
  return icons;
}

int columnScale(const plat::ListView& list) { return list.clientArea().width() / 440; }

}  // namespace doorwin
