// The result-file reader: its line format, quoting rules and 260-byte pieces.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/temp_machine.h"
#include "result_reader.h"

namespace {

using casemgr::parseResultLine;
using casemgr::Row;

std::wstring big5(std::string_view piece) { return plat::toWide(950, piece); }

TEST(ResultReader, FieldsOfALine) {
  struct Case {
    const wchar_t* line;
    Row fields;
  } cases[] = {
      // A quoted field with blanks is whole; an unquoted one keeps its blank, or the line end.
      {L"1 \"C:\\My Case\\\" 100 \"王 大明\"\n", {L"C:\\My Case\\", L"100 ", L"王 大明"}},
      {L"1 100\n", {L"100\n"}},
      {L"7 \"a\" \"\" -1\n", {L"a", L"", L"-1\n"}},
      {L"whatever\n", {}},  // no blank: a row without fields
      {L"1 \"open to the end\n", {L"open to the end\n"}},
      {L"1 \"a\"b \"c\"\n", {L"a", L"c"}},  // reading goes on at the next blank
  };
  for (auto& c : cases) EXPECT_EQ(parseResultLine(c.line), c.fields) << plat::utf8(c.line);
}

TEST(ResultReader, RowsOfAFileInTheAnsiCodePage) {
  plat::TempMachine machine;  // code page 950
  std::string bytes = plat::fromWide(950, L"1 \"C:\\案一\\\" \"王大明\" \"住宅\"\r\n2 \"D:/b/\" \"\" \"\"\r\n");
  auto rows = casemgr::readResultRows(bytes, big5);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (Row{L"C:\\案一\\", L"王大明", L"住宅"}));
  EXPECT_EQ(rows[1], (Row{L"D:/b/", L"", L""}));
  EXPECT_TRUE(casemgr::readResultRows("", big5).empty());
}

TEST(ResultReader, ALineLongerThan260BytesBecomesTwoRows) {
  plat::TempMachine machine;
  // 250 bytes of a quoted text, then more fields: the piece ends after byte 260.
  std::string line = "1 \"" + std::string(246, 'a') + "\" \"bcdefgh xyz\" 5\n";
  auto rows = casemgr::readResultRows(line, big5);
  ASSERT_EQ(rows.size(), 2u);
  // The first piece: bytes 1 to 260, its last field cut and open to the piece's end.
  EXPECT_EQ(rows[0], (Row{std::wstring(246, L'a'), L"bcdefgh "}));
  // The second starts with byte 261 and loses what stands before its first blank.
  EXPECT_EQ(rows[1], (Row{L"5\n"}));
}

}  // namespace
