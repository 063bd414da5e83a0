// The renumbering dialog's model: sort orders with stable ties, duplicates, the stored format.
#include "renumbering.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/temp_machine.h"

namespace doorwin {
namespace {

std::vector<SortEntry> entriesOf(const std::vector<Record>& records) {
  std::vector<SortEntry> entries;
  for (const Record& r : records) entries.push_back(sortEntryOf(r));
  return entries;
}

// Four doors and two windows; D2 and W1 are equally wide, D1 and W2 equally high.
const std::vector<Record> kRecords = {
    {L"D2", 1101, L"木門", 90, 0, 210},   {L"W1", 2101, L"鋁窗", 90, 100, 120},
    {L"D10", 1131, L"鋼門", 120, 2, 200}, {L"D1", 1102, L"木門", 80, 80, 240},
    {L"W2", 2231, L"Alu", 300, 90, 240},  {L"B1", 1111, L"木門", 70, 0, 210},
};

TEST(Renumbering, EntriesShowTheListTexts) {
  SortEntry window = sortEntryOf(kRecords[4]);
  EXPECT_EQ(window.icon, 21);
  EXPECT_EQ(window.width, L"300.00");
  EXPECT_EQ(window.sill, L"90.00");
  EXPECT_EQ(sortEntryOf(kRecords[0]).sill, L"");
  EXPECT_EQ(window.newNumber, L"W2");
}

TEST(Renumbering, OrdersOfEachKeyWithStableTies) {
  SortTable table(entriesOf(kRecords));
  // texts by code units: "D1" < "D10" < "D2"; Latin before Han
  EXPECT_EQ(table.order(SortKey::ExistingNumber), (std::vector<int>{5, 3, 2, 0, 1, 4}));
  EXPECT_EQ(table.order(SortKey::Material), (std::vector<int>{4, 0, 3, 5, 1, 2}));
  // widest first: 300, 160, 120, then D2 and W1 (90) in list order, then B1
  EXPECT_EQ(table.order(SortKey::Width), (std::vector<int>{4, 3, 2, 0, 1, 5}));
  EXPECT_EQ(table.order(SortKey::Height), (std::vector<int>{3, 4, 0, 5, 2, 1}));
  // doors' empty sills read as 0 and keep their list order
  EXPECT_EQ(table.order(SortKey::Sill), (std::vector<int>{1, 4, 0, 2, 3, 5}));
}

TEST(Renumbering, NewNumbersReachTheirEntries) {
  SortTable table(entriesOf(kRecords));
  table.setNewNumber(L"D10", L"D3");
  table.setNewNumber(L"X9", L"D4");  // no such opening: nothing changes
  EXPECT_EQ(table.entries()[2].newNumber, L"D3");
  EXPECT_EQ(table.entries()[2].existingNumber, L"D10");
  EXPECT_EQ(table.order(SortKey::ExistingNumber), (std::vector<int>{5, 3, 2, 0, 1, 4}));
}

TEST(Renumbering, Duplicates) {
  EXPECT_EQ(duplicatesMessage({L"D1", L"D1", L"W1", L"D1"}), L"D1\tD1\tD1\t");
  EXPECT_EQ(duplicatesMessage({L"D1", L"D2", L"d1"}), L"");
  EXPECT_EQ(duplicatesMessage({}), L"");
  // a line break after every four additions for the same number
  std::vector<std::wstring> six(6, L"A1");
  std::wstring later;  // the other entries add 4, 3, 2 and 1
  for (int i = 0; i < 10; ++i) later += L"A1\t";
  EXPECT_EQ(duplicatesMessage(six), L"A1\tA1\tA1\tA1\t\nA1\t" + later);
}

TEST(Renumbering, StoredFormat) {
  plat::TempMachine machine;
  EXPECT_EQ(readNumberFormat(), NumberFormat::LettersThenDigit);  // no key at all
  EXPECT_FALSE(writeNumberFormat(NumberFormat::LettersOnly));     // nor can it be written
  auto key = plat::reg::Key::create(plat::reg::Root::CurrentUser, L"Software\\Vantor\\KORA_CAD");
  ASSERT_TRUE(key);
  EXPECT_TRUE(writeNumberFormat(NumberFormat::LettersOnly));
  EXPECT_EQ(key->query(L"DW_Format")->text(), L"1");
  EXPECT_EQ(readNumberFormat(), NumberFormat::LettersOnly);
  for (const wchar_t* bad : {L"x", L"2", L"12345678"}) {
    key->setString(L"DW_Format", bad);
    EXPECT_EQ(readNumberFormat(), NumberFormat::LettersThenDigit) << bad;
  }
  key->setDword(L"DW_Format", 1);  // not a text
  EXPECT_EQ(readNumberFormat(), NumberFormat::LettersThenDigit);
}

}  // namespace
}  // namespace doorwin
