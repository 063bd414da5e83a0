// Case data rules: values in statements, folder spellings, the case name's three pieces and the
// drawings without record.
#include <gtest/gtest.h>

#include "case_names.h"
#include "platform/codepage.h"

namespace {

using namespace casemgr;

TEST(CaseNames, ApostrophesAreWrittenTwice) {
  EXPECT_EQ(sqlText(L"O'Brien"), L"O''Brien");
  EXPECT_EQ(sqlText(L"x'); drop table project; --"), L"x''); drop table project; --");
  EXPECT_EQ(sqlText(L"王大明"), L"王大明");
  EXPECT_EQ(withBackslashes(L"C:/a\\b/"), L"C:\\a\\b\\");
  EXPECT_EQ(withSlashes(L"C:/a\\b/"), L"C:/a/b/");
}

TEST(CaseNames, TheNameIsSplitIntoThreePieces) {
  struct Case {
    std::wstring name;
    std::vector<std::wstring> pieces;
  } cases[] = {
      {std::wstring(45, L'x'), {std::wstring(20, L'x'), std::wstring(20, L'x'), std::wstring(5, L'x')}},
      {L"short", {L"short", L"", L""}},
      {std::wstring(70, L'y'), {std::wstring(20, L'y'), std::wstring(20, L'y'), std::wstring(20, L'y')}},
      // A wide character at position 19 would straddle the boundary 20: the piece has 19.
      {std::wstring(19, L'a') + L"案" + std::wstring(10, L'b'),
       {std::wstring(19, L'a'), L"案" + std::wstring(10, L'b'), L""}},
  };
  for (auto& c : cases) EXPECT_EQ(splitCaseName(c.name), c.pieces) << plat::utf8(c.name);
  EXPECT_FALSE(straddles(std::wstring(30, L'a'), 20));
  EXPECT_TRUE(straddles(std::wstring(19, L'a') + L"案", 20));
}

TEST(CaseNames, DrawingsWithoutRecordAreThoseNoRecordNames) {
  std::vector<std::wstring> names = {L"b", L"A1", L"c", L"a2", L"B"};
  sortDescending(names);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"c", L"b", L"a2", L"B", L"A1"}));
  // Records in any order, matched without regard to case.
  removeRecorded(names, {L"A2", L"zz", L"C", L"a0"});
  EXPECT_EQ(names, (std::vector<std::wstring>{L"b", L"B", L"A1"}));
}

}  // namespace
