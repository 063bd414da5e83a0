// The regulations library an installation carries: every category holds files worth reading in
// Big5, and on a fresh machine kchost's law_ls browses down to an article and hands it over.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "law_library.h"
#include "platform/codepage.h"
#include "regulation_text.h"
#include "testing.h"

namespace statute {
namespace {

// For every category: at least one title, each file readable, each surviving a round trip through
// code page 950 unchanged, and each holding three or more article headings.
TEST(InstalledLibraryTest, EveryCategoryHoldsBig5FilesOfSeveralArticles) {
  kctest::TempMachine machine;
  LawLibrary library(L"C:\\KORA_CAD\\Law\\", L"C:\\KORA_CAD\\Def\\");
  bool longLine = false;
  for (const wchar_t* category : kCategories) {
    auto titles = library.titles(category);
    EXPECT_FALSE(titles.empty()) << plat::utf8(category);
    for (const std::wstring& title : titles) {
      auto text = readTextFile(library.filePath(category, title));
      ASSERT_TRUE(text) << plat::utf8(title);
      // Bytes code page 950 cannot map would come back different, so equality means the file is
      // whole Big5.
      EXPECT_EQ(plat::fromWide(950, plat::toWide(950, *text)), *text) << plat::utf8(title) << " is not clean Big5";
      EXPECT_GE(articleHeadings(*text, 950).size(), 3u) << plat::utf8(title);
      // A line's length counts its line feed; a final line without one is not measured.
      for (std::size_t start = 0, end; (end = text->find('\n', start)) != std::string::npos; start = end + 1)
        longLine = longLine || end - start + 1 > kPieceBytes;
    }
  }
  EXPECT_TRUE(longLine) << "no line longer than 127 bytes";
}

TEST(InstalledLibraryTest, KchostBrowsesAFreshInstallationDownToAnArticle) {
  std::string machine = (std::filesystem::temp_directory_path() / "kora-statute-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, giving a fresh folder this test owns.
  ASSERT_TRUE(mkdtemp(machine.data()));
  const std::string ui = machine + "/law.ui";
  std::ofstream(ui) << "window \"法令分類檢索\"\n"
                       "  selecttext 1001 \"建築技術規則建築設計施工編\"\n"
                       "  expect text 1002 \"上一層\"\n"
                       "  select 1001 1\n"
                       "  click 1003\n";
  auto run = kctest::runProgram("kchost", {"--machine", machine, "--ui", ui, "-e", "(law_ls)"});
  std::ifstream in(std::filesystem::path(machine) / "drive_c" / "KORA_CAD" / "Def" / "KCAD.Out", std::ios::binary);
  const std::string passage((std::istreambuf_iterator<char>(in)), {});
  // Removed before the expectations so a failing check still leaves no folder behind.
  std::filesystem::remove_all(machine);
  EXPECT_EQ(run.status, 0) << run.err;
  // law_ls returned T, the result of attaching.
  EXPECT_TRUE(run.out.ends_with("T\n")) << run.out;
  EXPECT_TRUE(plat::toWide(950, passage).starts_with(L"第三十三條　樓梯寬度、級高及級深\r\n")) << passage;
}

}  // namespace
}  // namespace statute
