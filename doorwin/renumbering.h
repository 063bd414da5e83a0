// The renumbering of the schedule: one entry per row with the texts the list shows, the row
// orders of the five sort keys (fixed when the dialog opens), the duplicate check of the new
// numbers and the stored numbering format "DW_Format".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "schedule.h"

namespace doorwin {

struct SortEntry {
  int icon = 0;
  std::wstring existingNumber, newNumber;
  std::wstring width, height, sill, material;  // as shown: sizes with two decimals, a door's sill empty
};

SortEntry sortEntryOf(const Record& r);

// The sort keys, one for each column after the new number.
enum class SortKey { ExistingNumber = 0, Width = 1, Height = 2, Sill = 3, Material = 4 };
constexpr int kSortKeyCount = 5;

class SortTable {
 public:
  explicit SortTable(std::vector<SortEntry> entries);

  const std::vector<SortEntry>& entries() const { return entries_; }
  // The entry indexes in row order for the key: numbers widest (highest) first, texts in
  // code-unit order; equal keys keep their entry order.
  const std::vector<int>& order(SortKey key) const { return orders_[int(key)]; }
  // Stores an accepted new number in the entry whose existing number is `existing`.
  void setNewNumber(const std::wstring& existing, const std::wstring& number);

 private:
  std::vector<SortEntry> entries_;
  std::array<std::vector<int>, kSortKeyCount> orders_;
};

// Every new number that a later entry repeats, each followed by a tab, with a line break after
// every four for the same entry; empty when all new numbers differ.
std::wstring duplicatesMessage(const std::vector<std::wstring>& newNumbers);
inline constexpr const wchar_t* kDuplicatesCaption = L"下列編號重覆,新再檢查一次";

// The user's numbering format: "DW_Format" under the installation key, 0 when missing or bad.
NumberFormat readNumberFormat();
// Stores it; false (and nothing stored) when the key cannot be written.
bool writeNumberFormat(NumberFormat format);

}  // namespace doorwin
