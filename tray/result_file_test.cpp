// The result file's lines: a first token, then each field after one blank, texts quoted and
// numbers bare, in the ANSI code page.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/temp_machine.h"
#include "result_file.h"

namespace {

using tray::Row;

TEST(ResultFile, LinesInTheReadersFormat) {
  plat::TempMachine machine;  // the machine's code page: Big5
  std::vector<Row> rows = {
      {std::wstring(L"C:\\案件 一\\"), std::wstring(L"王大明"), 100LL, 0.5},
      {std::wstring(L"say \"hi\"\r\nnow"), std::monostate{}, -1LL, std::wstring(L"")},
  };
  std::string text = tray::resultFileText(rows);
  EXPECT_EQ(plat::toWide(950, text),
            L"1 \"C:\\案件 一\\\" \"王大明\" 100 0.5\r\n"
            L"2 \"say ”hi”  now\" \"\" -1 \"\"\r\n");
  EXPECT_EQ(text.substr(0, 4), "1 \"C");
  EXPECT_EQ(text.substr(6, 2), "\xAE\xD7");  // 案 in Big5
  EXPECT_EQ(tray::resultFileText({}), "");
}

}  // namespace
