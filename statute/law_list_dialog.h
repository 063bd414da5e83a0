// The browse dialog LawList (dialog 103, "法令分類檢索"): a category's files, a file's article
// headings, an article's text; "貼附圖面" hands the shown article to the caller.
#pragma once

#include "law_dialog.h"

namespace statute {

class LawList : public LawDialog {
 public:
  LawList(const LawLibrary& library, plat::Window* parent);

 protected:
  bool onInitDialog() override;

 private:
  enum class Level { Files, Headings, Article };

  void showFiles();
  void showHeadings();
  void showArticle(const std::wstring& heading);
  void choose();
  void up();

  Level level_ = Level::Files;
  std::wstring file_;  // the chosen file's title
};

}  // namespace statute
