// Regulation files read as the library reads them: text mode, 127-byte pieces that never cut a
// character, articles with their headings, and the passage a heading's key finds.
#include "regulation_text.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace statute {
namespace {

constexpr unsigned kBig5 = 950;

std::string big5(std::wstring_view text) { return plat::fromWide(kBig5, text); }

std::vector<std::string> piecesOf(std::string_view text) {
  std::vector<std::string> out;
  PieceReader reader(text, kBig5);
  while (auto piece = reader.next()) out.emplace_back(*piece);
  return out;
}

TEST(RegulationText, TextModeTranslatesLineEndsAndStopsAtCtrlZ) {
  EXPECT_EQ(textMode("a\r\nb\rc\r\r\n"), "a\nb\rc\r\n");
  EXPECT_EQ(textMode("a\r\n\x1A" "b\r\n"), "a\n");
  EXPECT_EQ(textMode(""), "");
}

TEST(RegulationText, LinesArriveInPiecesOfAtMost127Bytes) {
  const std::string x126(126, 'x'), x127(127, 'x');
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"short lines keep their line ends", "ab\n\ncd", {"ab\n", "\n", "cd"}},
      {"126 bytes and the line end fit", x126 + "\n", {x126 + "\n"}},
      {"a 127-byte line leaves its line end alone", x127 + "\n", {x127, "\n"}},
      {"a 200-byte line is read as two", std::string(200, 'y') + "\n",
       {std::string(127, 'y'), std::string(73, 'y') + "\n"}},
      // 63 two-byte characters are 126 bytes: the 64th would end at byte 128, so it starts the
      // next piece instead of being cut in two.
      {"a character is never cut", std::string(1, 'a') + big5(std::wstring(64, L'條')) + "\n",
       {"a" + big5(std::wstring(63, L'條')), big5(L"條") + "\n"}},
      {"a lead byte before the line end stands alone", x126 + "\xA4\n", {x126 + "\xA4", "\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(piecesOf(c.text), c.pieces) << c.what;
}

TEST(RegulationText, ArticlesRunFromTheirStartLineToTheirEndLine) {
  const std::string text = big5(
      L"前言不屬任何條文\n"
      L"[法條條文]\n"
      L"\n"
      L"第1條 空行之後的標題\n"
      L"內文一\n"
      L"@>\n"
      L"[法條條文] 其後文字不計\n"
      L"第2條 緊接在前條之後\n"
      L"@> 結束\n"
      L"條文之間的文字\n"
      L"[法條條文]\n"
      L"\n"
      L"@>\n"
      L"[法條條文]\n"
      L"第3條 未結束的條文\n"
      L"直到檔尾");
  std::vector<std::vector<std::wstring>> articles;
  std::vector<std::wstring> headings;
  ArticleReader reader(text, kBig5);
  while (reader.next()) {
    std::vector<std::wstring> lines;
    for (std::string_view line : reader.lines()) lines.push_back(plat::toWide(kBig5, line));
    articles.push_back(lines);
    headings.push_back(plat::toWide(kBig5, reader.heading()));
  }
  EXPECT_EQ(articles, (std::vector<std::vector<std::wstring>>{
                          {L"\n", L"第1條 空行之後的標題\n", L"內文一\n"},
                          {L"第2條 緊接在前條之後\n"},
                          {L"\n"},
                          {L"第3條 未結束的條文\n", L"直到檔尾"},
                      }));
  EXPECT_EQ(headings, (std::vector<std::wstring>{L"第1條 空行之後的標題\n", L"第2條 緊接在前條之後\n", L"",
                                                  L"第3條 未結束的條文\n"}));
  // The lists leave out the article that has no heading.
  EXPECT_EQ(articleHeadings(text, kBig5), (std::vector<std::wstring>{L"第1條 空行之後的標題\n",
                                                                      L"第2條 緊接在前條之後\n",
                                                                      L"第3條 未結束的條文\n"}));
}

TEST(RegulationText, FilesWithoutArticlesOrNotBig5HaveNoHeadings) {
  EXPECT_TRUE(articleHeadings("", kBig5).empty());
  EXPECT_TRUE(articleHeadings(big5(L"只有說明文字\n沒有條文\n"), kBig5).empty());
  EXPECT_TRUE(articleHeadings("\xFF\xFE\x81\n\x80\x80", kBig5).empty());
  // A code page that cannot write the start marker finds no article rather than a "?" one.
  EXPECT_TRUE(articleHeadings("[????]\nheading\n@>\n", 1252).empty());
}

TEST(RegulationText, TheKeyIsTheFirst16CharactersWithoutTheLineEnd) {
  EXPECT_EQ(lineKey(L"第1條\n"), L"第1條");
  EXPECT_EQ(lineKey(L"第1條"), L"第1條");
  EXPECT_EQ(lineKey(L"建築技術規則建築設計施工編第三十三條\n"), L"建築技術規則建築設計施工編第三十");
}

TEST(RegulationText, APassageRunsFromItsHeadingToTheEndLine) {
  const std::string text = big5(
      L"[法條條文]\n"
      L"建築技術規則建築設計施工編第三十三條 樓梯\n"
      L"甲條內文\n"
      L"@>\n"
      L"[法條條文]\n"
      L"建築技術規則建築設計施工編第三十四條 平台\n"
      L"乙條內文\n"
      L"@>\n"
      L"[法條條文]\n"
      L"第5條\n"
      L"丙條內文\n");
  // Two headings alike in their first 16 characters: either finds the first article.
  const std::vector<std::wstring> first = {L"建築技術規則建築設計施工編第三十三條 樓梯\n", L"甲條內文\n"};
  EXPECT_EQ(passage(text, kBig5, lineKey(L"建築技術規則建築設計施工編第三十三條 樓梯\n")), first);
  EXPECT_EQ(passage(text, kBig5, lineKey(L"建築技術規則建築設計施工編第三十四條 平台\n")), first);
  // An article the file ends inside runs to the end; a key no line has shows nothing.
  EXPECT_EQ(passage(text, kBig5, L"第5條"), (std::vector<std::wstring>{L"第5條\n", L"丙條內文\n"}));
  EXPECT_TRUE(passage(text, kBig5, L"第6條").empty());
}

TEST(RegulationText, ALongLineIsShownAsTwo) {
  const std::wstring longLine(70, L'長');
  const std::string text = big5(L"[法條條文]\n第9條\n" + longLine + L"\n@>\n");
  EXPECT_EQ(passage(text, kBig5, L"第9條"),
            (std::vector<std::wstring>{L"第9條\n", std::wstring(63, L'長'), std::wstring(7, L'長') + L"\n"}));
}

}  // namespace
}  // namespace statute
