// The phrase library's files: placeholders for what the files lack, whole 100-line rewrites in
// Big5, and changes refused without touching the old file.
#include "pickers/phrase_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pickers/ansi_lines.h"
#include "pickers/list_file.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/temp_machine.h"

namespace {

namespace fs = std::filesystem;

class PhraseFiles : public ::testing::Test {
 protected:
  PhraseFiles() { fs::create_directories(machine.drive() / "GUsr"); }
  fs::path host(const std::string& name) { return machine.drive() / "GUsr" / name; }
  void put(const std::string& name, const std::string& bytes) { std::ofstream(host(name), std::ios::binary) << bytes; }
  std::string get(const std::string& name) {
    std::ifstream in(host(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  plat::TempMachine machine;
  core::PhraseLibrary library{L"C:\\GUsr\\"};
};

TEST_F(PhraseFiles, NamesFollowThePageNumber) {
  EXPECT_EQ(library.indexPath(), L"C:\\GUsr\\KCAD_PHS.IDX");
  EXPECT_EQ(library.pagePath(7), L"C:\\GUsr\\KCAD_07.PHS");
  EXPECT_EQ(library.pagePath(99), L"C:\\GUsr\\KCAD_99.PHS");
}

TEST_F(PhraseFiles, MissingFilesAndLinesShowPlaceholders) {
  EXPECT_EQ(library.titles(), std::vector<std::wstring>(100, L">"));
  EXPECT_EQ(library.phrases(3), std::vector<std::wstring>(100, L""));
  // The first line ends in CR LF and the second in LF; both read alike, and entries 2 to 99 take
  // the ">" placeholder.
  put("KCAD_PHS.IDX", plat::fromWide(950, L"房間名稱\r\n材料說明\n"));
  auto titles = library.titles();
  ASSERT_EQ(titles.size(), 100u);
  EXPECT_EQ(titles[0], L"房間名稱");
  EXPECT_EQ(titles[1], L"材料說明");
  EXPECT_EQ(titles[2], L">");
}

TEST_F(PhraseFiles, EditRewritesAllHundredLinesInBig5) {
  put("KCAD_02.PHS", plat::fromWide(950, L"客廳\n餐廳\n"));
  EXPECT_EQ(library.setPhrase(2, 4, L"主臥室"), core::PhraseWrite::Written);
  // Entry 4 of a two-line page: entries 2 and 3 are empty placeholders, then the phrase, then 95
  // empty lines, 100 line feeds in all.
  std::string expected = plat::fromWide(950, L"客廳\n餐廳\n\n\n主臥室\n") + std::string(95, '\n');
  EXPECT_EQ(get("KCAD_02.PHS"), expected);
  EXPECT_EQ(library.setTitle(1, L"門窗"), core::PhraseWrite::Written);
  std::string index = get("KCAD_PHS.IDX");
  // The first 7 bytes are ">\n" (2), 門窗 in Big5 (4) and "\n" (1); entry 0 had no line, so its
  // placeholder is written.
  EXPECT_EQ(index.substr(0, 7), ">\n" + plat::fromWide(950, L"門窗") + "\n");
  EXPECT_EQ(std::count(index.begin(), index.end(), '\n'), 100);
}

TEST_F(PhraseFiles, UnwritablePageStaysWhole) {
  std::string old = plat::fromWide(950, L"客廳\n餐廳\n");
  put("KCAD_05.PHS", old);
  // A read-only file makes the whole replacement fail and the old bytes must survive; a missing
  // folder fails the same way.
  ASSERT_TRUE(plat::setAttributes(L"C:\\GUsr\\KCAD_05.PHS", plat::FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(library.setPhrase(5, 0, L"玄關"), core::PhraseWrite::Unwritable);
  EXPECT_EQ(get("KCAD_05.PHS"), old);
  core::PhraseLibrary nowhere{L"C:\\NoSuchFolder\\"};
  EXPECT_EQ(nowhere.setTitle(0, L"x"), core::PhraseWrite::Unwritable);
}

TEST_F(PhraseFiles, TextsALineCannotHoldAreRefused) {
  put("KCAD_01.PHS", "old\n");
  EXPECT_EQ(library.setPhrase(1, 0, std::wstring(128, L'牆')), core::PhraseWrite::TooLong);  // 256 bytes
  // The emoji has no Big5 form, so it is NotAnsi; after both refusals the file still holds
  // "old\n".
  EXPECT_EQ(library.setPhrase(1, 0, L"😀"), core::PhraseWrite::NotAnsi);
  EXPECT_EQ(get("KCAD_01.PHS"), "old\n");
  EXPECT_EQ(library.setPhrase(1, 0, std::wstring(127, L'牆')), core::PhraseWrite::Written);
}

TEST_F(PhraseFiles, LongLineKeepsWholeCharactersOfItsFirst255Bytes) {
  // One byte plus 400: the cut keeps "a" and 127 characters (255 bytes), since a 128th would need
  // 257, and the rest is skipped rather than carried into titles[1].
  put("KCAD_PHS.IDX", plat::fromWide(950, L"a" + std::wstring(200, L'牆')) + "\nnext\n");
  auto titles = library.titles();
  EXPECT_EQ(titles[0], L"a" + std::wstring(127, L'牆'));  // 255 bytes
  EXPECT_EQ(titles[1], L"next");
}

TEST_F(PhraseFiles, ListFileKeepsLinesOfTwoBytesOrMore) {
  // "A\r\n" is one byte once the CR goes and the empty line is none; "DEF" lacks a final line feed
  // yet is still read.
  put("list.txt", plat::fromWide(950, L"A\r\nBC\n\n門\nDEF"));
  EXPECT_EQ(core::listFileEntries(L"C:\\GUsr\\list.txt"), (std::vector<std::wstring>{L"BC", L"門", L"DEF"}));
  EXPECT_TRUE(core::listFileEntries(L"C:\\GUsr\\missing.txt").empty());
}

}  // namespace
