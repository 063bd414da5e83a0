// Sort orders, duplicates and the numbering format setting of the renumbering dialog.
#include "renumbering.h"

#include <cwchar>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/registry.h"

namespace doorwin {

namespace {

constexpr const wchar_t* kSettingsKey = L"Software\\Vantor\\KORA_CAD";
constexpr const wchar_t* kFormatValue = L"DW_Format";
// The stored value is a short decimal text; longer texts are not ours.
constexpr std::size_t kFormatTextLimit = 7;

bool numericKey(SortKey key) { return key == SortKey::Width || key == SortKey::Height || key == SortKey::Sill; }

const std::wstring& keyText(const SortEntry& e, SortKey key) {
  switch (key) {
    case SortKey::ExistingNumber: return e.existingNumber;
    case SortKey::Width: return e.width;
    case SortKey::Height: return e.height;
    case SortKey::Sill: return e.sill;
    case SortKey::Material: break;
  }
  return e.material;
}

// An empty sill (a door) reads as 0.
double number(const std::wstring& text) { return std::wcstod(text.c_str(), nullptr); }

// A key text and, for the numeric keys, its value, read once.
struct Key {
  const std::wstring* text;
  double value;
};

// True when `later` belongs before `earlier`: the larger number, or the smaller text by code units.
bool belongsBefore(const Key& later, const Key& earlier, bool numeric) {
  return numeric ? later.value > earlier.value : *later.text < *earlier.text;
}

// The entry order of one key: a selection sort of the key texts, then each sorted text traced back
// to the first entry with that text not taken yet, so that equal keys keep their entry order.
// (A door's empty sill and a window's "0.00" are equal as numbers but not as texts: the selection
// sort decides which group comes first, the trace keeps each group in entry order.)
std::vector<int> orderFor(const std::vector<SortEntry>& entries, SortKey key) {
  const bool numeric = numericKey(key);
  std::vector<Key> sorted;
  sorted.reserve(entries.size());
  for (const SortEntry& e : entries) {
    const std::wstring& text = keyText(e, key);
    sorted.push_back({&text, numeric ? number(text) : 0.0});
  }
  for (std::size_t i = 0; i < sorted.size(); ++i)
    for (std::size_t j = i + 1; j < sorted.size(); ++j)
      if (belongsBefore(sorted[j], sorted[i], numeric)) std::swap(sorted[i], sorted[j]);
  // the entries of each text in entry order, taken from the front as the sorted texts ask for them
  std::unordered_map<std::wstring_view, std::pair<std::vector<int>, std::size_t>> byText;
  for (std::size_t k = 0; k < entries.size(); ++k) byText[keyText(entries[k], key)].first.push_back(int(k));
  std::vector<int> order;
  order.reserve(entries.size());
  for (const Key& k : sorted) {
    auto& [indexes, taken] = byText[*k.text];
    order.push_back(indexes[taken++]);
  }
  return order;
}

}  // namespace

SortEntry sortEntryOf(const Record& r) {
  auto windowSill = sill(r);
  return {iconIndex(r.type), r.number, r.number, sizeText(overallWidth(r)), sizeText(height(r)),
          windowSill ? sizeText(*windowSill) : std::wstring(), r.material};
}

SortTable::SortTable(std::vector<SortEntry> entries) : entries_(std::move(entries)) {
  for (int key = 0; key < kSortKeyCount; ++key) orders_[key] = orderFor(entries_, SortKey(key));
}

void SortTable::setNewNumber(const std::wstring& existing, const std::wstring& number) {
  for (SortEntry& e : entries_) {
    if (e.existingNumber == existing) {
      e.newNumber = number;
      return;
    }
  }
}

std::wstring duplicatesMessage(const std::vector<std::wstring>& newNumbers) {
  std::wstring message;
  for (std::size_t i = 0; i < newNumbers.size(); ++i) {
    int added = 0;
    for (std::size_t j = i + 1; j < newNumbers.size(); ++j) {
      if (newNumbers[j] != newNumbers[i]) continue;
      if (added > 0 && added % 4 == 0) message += L'\n';
      message += newNumbers[j] + L'\t';
      ++added;
    }
  }
  return message;
}

NumberFormat readNumberFormat() {
  auto key = plat::reg::Key::open(plat::reg::Root::CurrentUser, kSettingsKey);
  auto value = key ? key->query(kFormatValue) : std::nullopt;
  auto text = value ? value->text() : std::nullopt;
  if (!text || text->size() > kFormatTextLimit) return NumberFormat::LettersThenDigit;
  return std::wcstol(text->c_str(), nullptr, 10) == 1 ? NumberFormat::LettersOnly : NumberFormat::LettersThenDigit;
}

bool writeNumberFormat(NumberFormat format) {
  auto key = plat::reg::Key::open(plat::reg::Root::CurrentUser, kSettingsKey);
  return key && key->setString(kFormatValue, std::to_wstring(int(format)));
}

}  // namespace doorwin
