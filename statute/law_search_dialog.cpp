// Searching the library. The dialog holds the mode and the enabling of its controls; matching
// and the result pairs come from the model.
#include "law_search_dialog.h"

#include "law_search.h"
#include "regulation_text.h"

namespace statute {

namespace {
constexpr int IDD_LAW_SEARCH = 105;
// Index 0 is the empty join, so curSel() > 0 means "和" or "或" is chosen, and joinOf maps "" to
// None.
constexpr const wchar_t* kJoins[] = {L"", L"和", L"或"};
}  // namespace

LawSearch::LawSearch(const LawLibrary& library, plat::Window* parent) : LawDialog(IDD_LAW_SEARCH, library, parent) {}

bool LawSearch::onInitDialog() {
  LawDialog::onInitDialog();
  auto* join = item<plat::ComboBox>(IDC_JOIN);
  for (const wchar_t* name : kJoins) join->addString(name);
  join->setCurSel(0);
  onCommand(plat::EN_CHANGE, IDC_FIRST, [this] { keywordsChanged(); });
  onCommand(plat::CBN_SELCHANGE, IDC_JOIN, [this] { keywordsChanged(); });
  onCommand(plat::LBN_SELCHANGE, IDC_LINES, [this] { choose(); });
  onClicked(IDC_SEARCH, [this] { search(); });
  onClicked(IDC_UP, [this] { backToResults(); });
  onClicked(IDC_ATTACH, [this] { attach(); });
  keywordsChanged();
  enableButtons(false, false);
  item<plat::Window>(IDC_FIRST)->setFocus();
  return false;
}

// The search and the join need a first keyword; the second keyword needs a join as well.
void LawSearch::keywordsChanged() {
  const bool first = !itemText(IDC_FIRST).empty();
  item<plat::Window>(IDC_SEARCH)->enable(first);
  item<plat::Window>(IDC_JOIN)->enable(first);
  // The second box needs both a first keyword and a join. The second box itself has no change
  // handler, so emptying it never disables anything.
  item<plat::Window>(IDC_SECOND)->enable(first && item<plat::ComboBox>(IDC_JOIN)->curSel() > 0);
}

void LawSearch::search() {
  const std::wstring first = itemText(IDC_FIRST), second = itemText(IDC_SECOND);
  auto* joinBox = item<plat::ComboBox>(IDC_JOIN);
  const int joinIndex = joinBox->curSel();
  const Join join = joinOf(joinIndex < 0 ? L"" : joinBox->itemText(joinIndex), second);
  const ArticleMatcher matcher(first, second, join, codePage_);
  const std::wstring category = this->category();
  // The results' files are read from this category later, even if the category box changes
  // meanwhile.
  searchedCategory_ = category;

  std::vector<std::wstring> results;
  for (const std::wstring& title : library_.titles(category))
    if (auto text = readTextFile(library_.filePath(category, title)))
      scanFile(*text, title, matcher, codePage_, results);
  showLines(results);
  showingResults_ = true;
  enableButtons(false, false);
  // When nothing matches, the exchange file is not written and keeps whatever it held.
  if (results.empty()) {
    plat::messageBox(this, L"找不到任何符合條件的法令", firstTitle(), plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  // The results stay on screen even when the exchange file cannot be replaced.
  if (!library_.writeExchange(results)) reportUnwritableExchange();
}

void LawSearch::choose() {
  if (!showingResults_) return;
  // pairAt rounds the index down to an even one, so clicking either a title line or its heading
  // line opens the same article.
  auto pair = pairAt(shownLines(), item<plat::ListBox>(IDC_LINES)->curSel());
  if (!pair) return;
  auto text = readTextFile(library_.filePath(searchedCategory_, pair->title));
  if (!text) return;
  showLines(passage(*text, codePage_, pair->key));
  enableButtons(true, true);
  // Once a passage is shown, clicks on its lines are ignored until Up brings the results back.
  showingResults_ = false;
}

void LawSearch::backToResults() {
  enableButtons(false, false);
  // The results come from the exchange file rather than from memory; an unreadable file shows an
  // empty list. The choices then still use searchedCategory_.
  auto lines = library_.readExchange();
  showLines(lines ? *lines : std::vector<std::wstring>{});
  showingResults_ = true;
}

}  // namespace statute
