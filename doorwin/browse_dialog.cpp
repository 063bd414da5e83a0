// The browser only shows; a record without a group (a shorter groups list) gets no count lines,
// and with the summary wanted a group without pairs shows no count.
#include "browse_dialog.h"

#include "platform/controls.h"
#include "platform/format.h"
#include "type_icons.h"

namespace doorwin {

namespace {
constexpr int IDD_BROWSE = 3005, IDC_TREE = 2111;
}

BrowseDialog::BrowseDialog(std::vector<Record> records, std::vector<CountGroup> groups, bool countSummary,
                           plat::Window* parent)
    : Dialog(IDD_BROWSE, parent), records_(std::move(records)), groups_(std::move(groups)), countSummary_(countSummary) {}

// An empty panel prefix is replaced by four blanks so the numbers line up. The number is
// left-justified in six columns, and width and height are right-justified in ten with two
// decimals. With the summary wanted, only the first pair's count is added, as in "    D1
// 90.00 x     210.00 木門   3樘".
std::wstring BrowseDialog::recordLine(const Record& r, const CountGroup* group, bool countSummary) {
  std::wstring prefix = panelPrefix(r.type);
  std::wstring line = plat::format(L"%ls%-6ls", prefix.empty() ? L"    " : prefix.c_str(), r.number.c_str());
  line += plat::format(L" %10.2f", overallWidth(r));
  line += plat::format(L" x %10.2f %ls", height(r), r.material.c_str());
  if (countSummary && group && !group->empty()) line += plat::format(L" %3d樘", group->front().second);
  return line;
}

bool BrowseDialog::onInitDialog() {
  auto* tree = item<plat::TreeView>(IDC_TREE);
  tree->setImageList(typeIcons());
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const Record& r = records_[i];
    // Groups pair with records by index, so a record past the end of the groups list gets null and
    // shows no counts.
    const CountGroup* group = i < groups_.size() ? &groups_[i] : nullptr;
    const int icon = iconIndex(r.type);
    const int line = tree->insertItem(recordLine(r, group, countSummary_), plat::TreeView::kRoot, icon, icon);
    // With the summary on, the count is already on the line and no children are made. A record
    // without a group has nothing to nest.
    if (countSummary_ || !group) continue;
    // One child per pair, count first, as in " 12樘 2F".
    for (const auto& [place, count] : *group)
      tree->insertItem(plat::format(L"%3d樘 %ls", count, place.c_str()), line, 0, 0);
  }
  return true;
}

}  // namespace doorwin
