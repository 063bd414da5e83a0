// Help markup and section lookup: every code of the markup, the first piece's lost character, the
// column rule under Big5 text, and sections found by the topic's file and header.
#include "pickers/help_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/codepage.h"
#include "platform/temp_machine.h"

namespace {

struct MarkupCase {
  std::wstring line;
  std::wstring shown;
};

class HelpMarkup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(HelpMarkup, ShowsTheLineWithItsCodesApplied) {
  EXPECT_EQ(core::renderHelpLine(GetParam().line), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, HelpMarkup,
    ::testing::Values(
        MarkupCase{L"`BRoom`C12", L"Room" + std::wstring(34, L' ') + L"|12"},
        MarkupCase{L"Room", L"oom"},  // the first piece's first character is its code
        MarkupCase{L"`S(bold)Title", L"Title"},
        MarkupCase{L"`s[big]Title`Rred", L"Titlered"},
        MarkupCase{L"`FFixed", L"Fixed"},
        MarkupCase{L"`Hello`World", L"Hello`World"},  // unknown codes keep their text and backquote
        MarkupCase{L"`S(never closed", L""},
        MarkupCase{L"", L""},
        MarkupCase{L"``B a", L" a"},  // empty pieces carry no code
        MarkupCase{L"`B" + std::wstring(37, L'x') + L"`Cy", std::wstring(37, L'x') + L" |y"},
        MarkupCase{L"`B" + std::wstring(40, L'x') + L"`Cy", std::wstring(40, L'x') + L"|y"},
        // Big5 characters are two cells wide: 客廳 takes 4 of the 38.
        MarkupCase{L"`B客廳`C8.5坪", L"客廳" + std::wstring(34, L' ') + L"|8.5坪"}));

class HelpFiles : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::wstring& text) {
    std::filesystem::create_directories(machine.drive() / "help");
    std::ofstream(machine.drive() / "help" / name, std::ios::binary) << plat::fromWide(950, text);
  }
  plat::TempMachine machine;
};

TEST_F(HelpFiles, TopicNamesTheFileByItsFirstFourCharactersAndTheSectionByTheRest) {
  EXPECT_EQ(core::helpFilePath(L"C:\\help\\", L"4spc0061"), L"C:\\help\\4spc.hlp");
  EXPECT_EQ(core::helpSectionHeader(L"4spc0061"), L"[0061]");
  write("4SPC.HLP",
        L"[00621]\r\n`B別的\r\n[End]\r\n"
        L"[0061]\r\n`B面積表`C說明\r\n`Bsecond\r\n[End]\r\n`Bafter\r\n");
  std::vector<std::wstring> expected{L"面積表" + std::wstring(32, L' ') + L"|說明", L"second"};
  EXPECT_EQ(core::helpSection(L"C:\\help\\", L"4spc0061"), expected);
}

TEST_F(HelpFiles, SectionRunsToTheEndOfTheFileWithoutEnd) {
  write("abcd.hlp", L"[1]\n`Bone\n`Btwo");
  EXPECT_EQ(core::helpSection(L"C:\\help\\", L"abcd1"), (std::vector<std::wstring>{L"one", L"two"}));
}

TEST_F(HelpFiles, MissingFileOrSectionShowsNothing) {
  write("abcd.hlp", L"[2]\n`Bone\n");
  EXPECT_TRUE(core::helpSection(L"C:\\help\\", L"abcd1").empty());
  EXPECT_TRUE(core::helpSection(L"C:\\help\\", L"none1").empty());
}

}  // namespace
