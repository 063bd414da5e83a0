// The keyword search: the first-character rule, the joins, trimmed lines, character boundaries
// in Big5, articles matched each on its own text, and the result pairs.
#include "law_search.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace statute {
namespace {

constexpr unsigned kBig5 = 950;

std::string big5(std::wstring_view text) { return plat::fromWide(kBig5, text); }

// The result lines of one file's scan.
std::vector<std::wstring> scan(std::wstring_view file, std::wstring_view first, std::wstring_view second = L"",
                               Join join = Join::None) {
  std::vector<std::wstring> results;
  scanFile(big5(file), L"建築技術規則", ArticleMatcher(first, second, join, kBig5), kBig5, results);
  return results;
}

std::vector<std::wstring> pair(std::wstring_view heading) {
  return {L"建築技術規則\n", L"    " + std::wstring(heading) + L"\n"};
}

TEST(LawSearch, TheJoinComesFromTheBoxAndTheSecondKeyword) {
  EXPECT_EQ(joinOf(L"和", L"寬度"), Join::And);
  EXPECT_EQ(joinOf(L"或", L"寬度"), Join::Or);
  EXPECT_EQ(joinOf(L"", L"寬度"), Join::None);
  EXPECT_EQ(joinOf(L"和", L""), Join::None);
}

TEST(LawSearch, KeywordsAreFoundAfterTheFirstCharacterOfTheArticle) {
  const std::wstring file =
      L"[法條條文]\n"
      L"樓梯寬度 依用途定之\n"
      L"@>\n";
  EXPECT_TRUE(scan(file, L"樓梯").empty());  // only at the very start
  EXPECT_EQ(scan(file, L"梯寬"), pair(L"樓梯寬度 依用途定之"));
  EXPECT_EQ(scan(L"[法條條文]\n樓梯寬度\n其他樓梯\n@>\n", L"樓梯"), pair(L"樓梯寬度"));  // also later
  // An empty first line puts the heading after the text's first character.
  EXPECT_EQ(scan(L"[法條條文]\n\n樓梯寬度\n@>\n", L"樓梯"), pair(L"樓梯寬度"));
}

TEST(LawSearch, JoinsDecideWithTheSecondKeyword) {
  const std::wstring file =
      L"[法條條文]\n"
      L"第1條 停車空間\n"
      L"每輛停車位寬度二點五公尺\n"
      L"@>\n"
      L"[法條條文]\n"
      L"第2條 走廊\n"
      L"走廊寬度一點二公尺\n"
      L"@>\n";
  struct Case {
    const wchar_t *first, *second;
    Join join;
    std::vector<std::wstring> headings;
  } cases[] = {
      {L"停車", L"", Join::None, {L"第1條 停車空間"}},
      {L"停車", L"寬度", Join::And, {L"第1條 停車空間"}},
      {L"停車", L"走廊", Join::And, {}},
      {L"停車", L"走廊", Join::Or, {L"第1條 停車空間", L"第2條 走廊"}},
      {L"電梯", L"走廊", Join::Or, {L"第2條 走廊"}},  // only the second keyword
      {L"電梯", L"走廊", Join::And, {}},
      {L"停車", L"走廊", Join::None, {L"第1條 停車空間"}},
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> expected;
    for (const std::wstring& h : c.headings)
      for (const std::wstring& line : pair(h)) expected.push_back(line);
    EXPECT_EQ(scan(file, c.first, c.second, c.join), expected) << plat::utf8(c.first) << " " << plat::utf8(c.second);
  }
}

TEST(LawSearch, BackToBackArticlesAreMatchedEachOnItsOwnText) {
  const std::wstring file =
      L"[法條條文]\n第1條 安全梯\n應有防火時效\n@>\n"
      L"[法條條文]\n第2條 特別安全梯\n排煙室\n@>\n";
  EXPECT_EQ(scan(file, L"防火", L"排煙", Join::And), std::vector<std::wstring>{});
  EXPECT_EQ(scan(file, L"排煙"), pair(L"第2條 特別安全梯"));
}

TEST(LawSearch, LinesAreTrimmedOfBlanksButKeepTheirLineEnds) {
  const std::wstring file = L"[法條條文]\n  第1條  \n   開口  \t\n@>\n";
  EXPECT_EQ(scan(file, L"條\n開口\n"), pair(L"  第1條  "));
  EXPECT_TRUE(scan(file, L"條  ").empty());
}

TEST(LawSearch, Big5KeywordsMatchOnlyOnCharacterBoundaries) {
  struct Case {
    const char* what;
    const wchar_t* text;
    const wchar_t* keyword;
    bool found;
  } cases[] = {
      // 乙 is A4 41: its second byte is the letter A.
      {"a letter is not the trail byte of 乙", L"甲乙丙", L"A", false},
      {"a real letter is", L"甲乙A", L"A", true},
      // 許 is B3 5C; 仇 is A4 B3, so 仇 followed by a backslash holds B3 5C across characters.
      {"許 is not the end of 仇 and a backslash", L"甲仇\\路", L"許", false},
      {"許 itself is", L"甲許可", L"許", true},
      {"a backslash is not the trail byte of 許", L"甲許可", L"\\", false},
      {"a real backslash is", L"甲C:\\", L"\\", true},
      // 乙丁 is A4 41 A4 42: "A丁" (41 A4 42) starts inside 乙.
      {"a keyword starting inside a character", L"甲乙丁", L"A丁", false},
      {"a character the code page lacks is in no file", L"甲?乙", L"\uAC00", false},
  };
  for (const Case& c : cases) {
    const std::wstring file = L"[法條條文]\n" + std::wstring(c.text) + L"\n@>\n";
    EXPECT_EQ(!scan(file, c.keyword).empty(), c.found) << c.what;
  }
}

TEST(LawSearch, ALongHeadingStillMakesAPairOfWholeLines) {
  const std::wstring heading(70, L'長');
  auto results = scan(L"[法條條文]\n" + heading + L"\n建蔽率\n@>\n", L"建蔽率");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1], L"    " + std::wstring(63, L'長') + L"\n");
}

TEST(LawSearch, APairIsFoundFromEitherOfItsLines) {
  const std::vector<std::wstring> results = {L"建築法\n", L"    第1條 目的\n", L"建築技術規則\n",
                                             L"    第33條 樓梯寬度、級高及級深\n"};
  for (int index : {2, 3}) {
    auto found = pairAt(results, index);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, L"建築技術規則");
    EXPECT_EQ(found->key, L"第33條 樓梯寬度、級高及級深");
  }
  EXPECT_EQ(pairAt(results, 0)->key, L"第1條 目的");
  EXPECT_FALSE(pairAt(results, 4));
  EXPECT_FALSE(pairAt(results, -1));
  EXPECT_FALSE(pairAt({L"建築法\n"}, 0));  // half a pair
}

}  // namespace
}  // namespace statute
