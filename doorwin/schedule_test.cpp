// The schedule's type icons, derived sizes, number checks and combined block names.
#include "schedule.h"

#include <gtest/gtest.h>

#include "host/wildcard.h"

namespace doorwin {
namespace {

// Wraps the host's matcher as the WildcardMatch the checks take, so these cases run under the same
// "@", "#" and "*" rules as the module.
const WildcardMatch kHostMatch = [](std::wstring_view text, std::wstring_view pattern) {
  return host::wildcardMatch(text, pattern);
};

TEST(Schedule, IconsAndPanelPrefixes) {
  struct Case {
    short type;
    int icon;
    const wchar_t* prefix;
  };
  // Combined types fold to 2100 plus their last digit before the icon lookup, and their prefix
  // counts (type − 2200) / 10 + 2 panels; for example, 2231 becomes 2101 (image 21) and "x5  ",
  // and 2989 becomes 2109 (image 28) and "x80 ".
  const Case cases[] = {
      {1101, 1, L""},        {2191, 31, L""},   {1131, 18, L""},      {2101, 21, L""},
      {2231, 21, L"x5  "},   // folded to 2101; (31 / 10) + 2 panels
      {2989, 28, L"x80 "},   // folded to 2109
      {2200, 0, L"x2  "},    // 2100 is no type of the list
      {2190, 0, L""},        {1000, 0, L""},    {-5, 0, L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iconIndex(c.type), c.icon) << c.type;
    EXPECT_EQ(panelPrefix(c.type), c.prefix) << c.type;
  }
}

TEST(Schedule, WidthsHeightsAndSills) {
  // Type 1131 counts leaves in size2, so its width is size1 alone (90), while the plain door adds
  // both sizes (90 + 30 = 120).
  const Record leaves{L"D1", 1131, L"木門", 90, 2, 210};
  const Record door{L"D2", 1101, L"木門", 90, 30, 210};
  const Record window{L"W1", 2101, L"鋁窗", 150, 90, 120};
  EXPECT_EQ(sizeText(overallWidth(leaves)), L"90.00");
  EXPECT_EQ(sizeText(overallWidth(door)), L"120.00");
  EXPECT_EQ(sizeText(overallWidth(window)), L"150.00");
  EXPECT_EQ(height(door), 210);
  EXPECT_FALSE(sill(door).has_value());
  EXPECT_EQ(sill(window), 90);
}

TEST(Schedule, RenumberingFormats) {
  struct Case {
    const wchar_t* typed;
    NumberFormat format;
    const wchar_t* kept;
    const wchar_t* refusal;
  };
  const auto digit = NumberFormat::LettersThenDigit, letters = NumberFormat::LettersOnly;
  // Format 0 upper-cases before matching, so "d1" is kept as "D1". "A1B" passes because "*" takes
  // any run after the first digit. "ABCD1" fails because at most three letters may lead.
  const Case cases[] = {
      {L"d1", digit, L"D1", L""},
      {L"ABC1", digit, L"ABC1", L""},
      {L"A1B", digit, L"A1B", L""},
      {L"ABCD1", digit, L"ABCD1", kSortFormat0Message},
      {L"1A", digit, L"1A", kSortFormat0Message},
      {L"D", digit, L"D", kSortFormat0Message},
      {L"", digit, L"", kEmptyNumber},
      {L"ABCDEF", letters, L"ABCDEF", L""},
      {L"abc", letters, L"abc", L""},  // letters only keeps the case as typed
      {L"ABCDEFG", letters, L"ABCDEFG", kSortFormat1Message},
      {L"A1", letters, L"A1", kSortFormat1Message},
      {L"", letters, L"", kEmptyNumber},
  };
  for (const Case& c : cases) {
    NumberCheck check = checkNewNumber(c.typed, c.format, kHostMatch);
    EXPECT_EQ(check.number, c.kept) << c.typed;
    EXPECT_EQ(check.refusal, c.refusal) << c.typed;
  }
}

TEST(Schedule, ListCheckAgainstTheScheduleNumbers) {
  const std::vector<std::wstring> schedule = {L"D1", L"AB3", L"W2"};
  EXPECT_EQ(checkListNumber(L"AB3  ", kHostMatch).number, L"AB3");  // trailing blanks go
  EXPECT_EQ(checkListNumber(L"   ", kHostMatch).refusal, kEmptyNumber);
  EXPECT_EQ(checkListNumber(L"ABCD1", kHostMatch).refusal, kListFormatMessage);
  // "AB3" sits at position 1 of the schedule, so it is refused for the row at 0 but accepted for
  // row 1 as that row's own number.
  EXPECT_EQ(checkListNumber(L"AB3", kHostMatch, &schedule, 0).refusal, kNumberExists);
  EXPECT_TRUE(checkListNumber(L"AB3", kHostMatch, &schedule, 1).accepted());  // the row's own number
  EXPECT_TRUE(checkListNumber(L"AB4", kHostMatch, &schedule, 0).accepted());
  EXPECT_TRUE(checkListNumber(L"ab3", kHostMatch, &schedule, 0).accepted());  // exact comparison
  EXPECT_EQ(positionOf(schedule, L"W2"), 2);
  EXPECT_EQ(positionOf(schedule, L"w2"), -1);
}

TEST(Schedule, CombinedBlockNamesInEachUnit) {
  struct Case {
    const wchar_t* name;
    int insunits;
    double wall, width;
  };
  // Characters 9 to 11, "1JK", read 1·1296 + 19·36 + 20 = 2000 tenths of a millimetre. Characters
  // 12 to 15, "0DW0", read (13·36 + 32)·36 = 18000. INSUNITS 4 divides both by ten, giving 200 and
  // 1800. A name that ends early yields what was read, so "1J" gives 55.
  const Case cases[] = {
      {L"$PCB001-1JK0DW0", 4, 200, 1800},
      {L"$PCB001-1JK0DW0", 5, 20, 180},
      {L"$PCB001-1JK0DW0", 6, 0.2, 1.8},
      {L"$PCB001-1JK0DW0", 0, 2000, 18000},
      {L"$PCB001-1JK0DW0 雙開", 4, 200, 1800},  // the rest of the name is free
      {L"$PCB001-", 4, 0, 0},                    // ends after the "-"
      {L"$PCB001-1J", 0, 55, 0},                 // ends early: what was read so far
  };
  for (const Case& c : cases) {
    CombinedSizes sizes = decodeCombinedName(c.name, c.insunits);
    EXPECT_DOUBLE_EQ(sizes.wallThickness, c.wall) << c.name << " " << c.insunits;
    EXPECT_DOUBLE_EQ(sizes.width, c.width) << c.name << " " << c.insunits;
  }
  // The pattern's "###" wants three digits after "$PCB", so "A01" fails to match.
  EXPECT_TRUE(host::wildcardMatch(L"$PCB001-1JK0DW0", kCombinedBlockPattern));
  EXPECT_FALSE(host::wildcardMatch(L"$PCBA01-1JK0DW0", kCombinedBlockPattern));
}

}  // namespace
}  // namespace doorwin
