// Browsing the library level by level. The dialog holds the level and the chosen file; the
// files, headings and passages come from the model.
#include "law_list_dialog.h"

#include "regulation_text.h"

namespace statute {

namespace {
// The dialog resource number, passed to LawDialog.
constexpr int IDD_LAW_LIST = 103;
}

LawList::LawList(const LawLibrary& library, plat::Window* parent) : LawDialog(IDD_LAW_LIST, library, parent) {}

bool LawList::onInitDialog() {
  LawDialog::onInitDialog();
  onCommand(plat::CBN_SELCHANGE, IDC_CATEGORY, [this] { showFiles(); });
  onCommand(plat::LBN_SELCHANGE, IDC_LINES, [this] { choose(); });
  onClicked(IDC_UP, [this] { up(); });
  // Attach acts only while an article is shown; at the other levels the click is ignored.
  onClicked(IDC_ATTACH, [this] {
    if (level_ == Level::Article) attach();
  });
  showFiles();
  return true;
}

void LawList::showFiles() {
  setText(firstTitle());
  enableButtons(false, false);
  showLines(library_.titles(category()));
  // The level is set only after the list is filled; choose and up read it to decide what a click
  // means.
  level_ = Level::Files;
}

void LawList::showHeadings() {
  setText(firstTitle() + L" - " + file_);
  enableButtons(true, false);
  // The file is read again on each visit. An unreadable file shows an empty list but still counts
  // as the Headings level.
  auto text = readTextFile(library_.filePath(category(), file_));
  showLines(text ? articleHeadings(*text, codePage_) : std::vector<std::wstring>{});
  level_ = Level::Headings;
}

void LawList::showArticle(const std::wstring& heading) {
  enableButtons(true, true);
  auto text = readTextFile(library_.filePath(category(), file_));
  // The article is found by lineKey of the chosen heading. The window title keeps the file title
  // that showHeadings set.
  showLines(text ? passage(*text, codePage_, lineKey(heading)) : std::vector<std::wstring>{});
  level_ = Level::Article;
}

void LawList::choose() {
  auto* list = item<plat::ListBox>(IDC_LINES);
  const int index = list->curSel();
  // A negative selection means no line is chosen. A click at the Article level changes nothing.
  if (index < 0) return;
  if (level_ == Level::Files) {
    file_ = list->itemText(index);
    showHeadings();
  } else if (level_ == Level::Headings) {
    showArticle(list->itemText(index));
  }
}

void LawList::up() {
  // Up steps one level back. At the Files level it does nothing.
  if (level_ == Level::Article)
    showHeadings();
  else if (level_ == Level::Headings)
    showFiles();
}

}  // namespace statute
