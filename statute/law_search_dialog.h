// The search dialog LawSearch (dialog 105, "法令進階檢索"): one or two keywords joined by "和" or
// "或" over every file of a category; the result list pairs file titles with article headings;
// choosing a pair shows its article, "上一層" brings the results back from the exchange file.
#pragma once

#include "law_dialog.h"

namespace statute {

class LawSearch : public LawDialog {
 public:
  LawSearch(const LawLibrary& library, plat::Window* parent);

 protected:
  bool onInitDialog() override;

 private:
  static constexpr int IDC_SEARCH = 1004, IDC_FIRST = 1006, IDC_SECOND = 1007, IDC_JOIN = 1008;

  void keywordsChanged();
  void search();
  void choose();
  void backToResults();

  bool showingResults_ = true;
  std::wstring searchedCategory_;  // the results' files are in it, whatever the box shows now
};

}  // namespace statute
