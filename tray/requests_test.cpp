// Reading the tray's requests, and statements that name their table with a folder in front.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "requests.h"

namespace {

using tray::parseRequest;
using tray::Request;

// parseRequest needs a blank or tab after "open" and needs "close" to be the whole trimmed text,
// so "closed" and "opened" are plain statements. An Open request carries its folder with the
// blanks around it trimmed, while a Statement keeps the text as it was given.
TEST(Requests, OpenCloseOrAStatement) {
  struct Case {
    const wchar_t* text;
    Request::Kind kind;
    const wchar_t* rest;
  } cases[] = {
      {L"open C:\\KORA_CAD\\", Request::Open, L"C:\\KORA_CAD\\"},
      {L"OPEN C:\\My Cases\\案一\\ ", Request::Open, L"C:\\My Cases\\案一\\"},
      {L"close", Request::Close, L""},
      {L" Close ", Request::Close, L""},
      {L"closed", Request::Statement, L"closed"},
      {L"opened", Request::Statement, L"opened"},
      {L"select * from project", Request::Statement, L"select * from project"},
  };
  for (auto& c : cases) {
    Request r = parseRequest(c.text);
    // The case's text is printed as UTF-8 on failure, so that a failing case with CJK folder names
    // can be read.
    EXPECT_EQ(r.kind, c.kind) << plat::utf8(c.text);
    EXPECT_EQ(r.text, c.rest) << plat::utf8(c.text);
  }
}

TEST(Requests, AFolderInFrontOfTheTableIsTakenOff) {
  // Only these folders exist. "C:\\" shows that the longest folder wins: in "C:\\My
  // Cases\\案一\\drawing" the name "My" ends at a blank, so "C:\\" is a candidate first. The later
  // candidate "C:\\My Cases\\案一\\" then replaces it.
  auto exists = [](const std::wstring& f) {
    return f == L"C:\\" || f == L"C:\\job\\" || f == L"C:\\My Cases\\案一\\" || f == L"D:/work/";
  };
  struct Case {
    const wchar_t* statement;
    // A null folder means splitFolderTable returns nothing and the statement runs unchanged.
    const wchar_t* folder;  // null: no folder
    const wchar_t* plain;
  } cases[] = {
      {L"delete from C:\\job\\drawing where file='a'", L"C:\\job\\",
       L"delete from drawing where file='a'"},
      {L"delete from C:\\My Cases\\案一\\drawing where file='a b'", L"C:\\My Cases\\案一\\",
       L"delete from drawing where file='a b'"},
      {L"select file from D:/work/drawing", L"D:/work/", L"select file from drawing"},
      {L"insert into C:\\job\\drawing values('x')", L"C:\\job\\", L"insert into drawing values('x')"},
      {L"delete from drawing where file='a'", nullptr, nullptr},
      {L"delete from C:\\nowhere\\drawing", nullptr, nullptr},
      // A text between apostrophes is never a table reference.
      {L"insert into project values('from C:\\job\\drawing x','','')", nullptr, nullptr},
  };
  for (auto& c : cases) {
    auto split = tray::splitFolderTable(c.statement, exists);
    // ASSERT ends the whole test on a mismatch, so the later cases are not checked and a null
    // folder is never compared.
    ASSERT_EQ(split.has_value(), c.folder != nullptr) << plat::utf8(c.statement);
    if (!split) continue;
    EXPECT_EQ(split->folder, c.folder);
    EXPECT_EQ(split->statement, c.plain);
  }
}

}  // namespace
