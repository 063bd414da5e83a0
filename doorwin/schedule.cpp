// Type icons, derived sizes, number checks and combined block names of the door and window
// schedule.
#include "schedule.h"

#include <algorithm>
#include <array>
#include <cwctype>

#include "platform/format.h"

namespace doorwin {

namespace {

// The type codes of images 1 to 31 of the icon list, in image order.
constexpr std::array<short, 31> kIconTypes = {
    1101, 1102, 1111, 1112, 1121, 1122, 1151, 1152, 1161, 1162, 1164, 1165, 1163, 1171, 1191, 1192,
    1193, 1131, 1198, 1199, 2101, 2102, 2103, 2104, 2106, 2107, 2108, 2109, 2181, 2182, 2191};

// Type 1131 is a door of equal leaves: its second size is the number of leaves, not a width.
constexpr short kLeafCountDoor = 1131;

bool matches(const WildcardMatch& match, std::wstring_view text, const wchar_t* pattern) {
  return match && match(text, pattern);
}

std::wstring upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// A base-36 number of up to `digits` characters from `from`, shorter when the name ends first.
long base36(std::wstring_view name, std::size_t from, std::size_t digits) {
  long value = 0;
  for (std::size_t i = from; i < from + digits && i < name.size(); ++i) {
    const wchar_t c = name[i];
    value = value * 36 + (c < L'A' ? c - L'0' : c - 55);
  }
  return value;
}

double toDrawingUnits(long tenthsOfMillimetre, int insunits) {
  switch (insunits) {
    case 4: return tenthsOfMillimetre / 10.0;
    case 5: return tenthsOfMillimetre / 100.0;
    case 6: return tenthsOfMillimetre / 10000.0;
    default: return double(tenthsOfMillimetre);
  }
}

}  // namespace

int iconIndex(short type) {
  if (isCombinedWindow(type)) type = static_cast<short>(2100 + type % 10);
  auto at = std::find(kIconTypes.begin(), kIconTypes.end(), type);
  return at == kIconTypes.end() ? 0 : int(at - kIconTypes.begin()) + 1;
}

double overallWidth(const Record& r) {
  if (isWindow(r.type) || r.type == kLeafCountDoor) return r.size1;
  return r.size1 + r.size2;
}

double height(const Record& r) { return r.size3; }

std::optional<double> sill(const Record& r) {
  if (isWindow(r.type)) return r.size2;
  return std::nullopt;
}

std::wstring panelPrefix(short type) {
  if (!isCombinedWindow(type)) return {};
  return plat::format(L"x%-3d", (type - 2200) / 10 + 2);
}

std::wstring sizeText(double value) { return plat::format(L"%.2f", value); }

NumberCheck checkListNumber(std::wstring number, const WildcardMatch& match,
                            const std::vector<std::wstring>* scheduleNumbers, int selectedRow) {
  while (!number.empty() && number.back() == L' ') number.pop_back();
  if (number.empty()) return {number, kEmptyNumber};
  if (!matches(match, number, kLettersThenDigit)) return {number, kListFormatMessage};
  if (scheduleNumbers) {
    const int at = positionOf(*scheduleNumbers, number);
    if (at >= 0 && at != selectedRow) return {number, kNumberExists};
  }
  return {number, {}};
}

NumberCheck checkNewNumber(std::wstring number, NumberFormat format, const WildcardMatch& match) {
  if (format == NumberFormat::LettersThenDigit) number = upper(std::move(number));
  if (number.empty()) return {number, kEmptyNumber};
  if (format == NumberFormat::LettersOnly) {
    if (!matches(match, number, kLettersOnly)) return {number, kSortFormat1Message};
  } else if (!matches(match, number, kLettersThenDigit)) {
    return {number, kSortFormat0Message};
  }
  return {number, {}};
}

int positionOf(const std::vector<std::wstring>& numbers, std::wstring_view number) {
  auto at = std::find(numbers.begin(), numbers.end(), number);
  return at == numbers.end() ? -1 : int(at - numbers.begin());
}

CombinedSizes decodeCombinedName(std::wstring_view name, int insunits) {
  // 1-based characters 9 to 11 hold the wall thickness, 12 to 15 the width
  return {toDrawingUnits(base36(name, 8, 3), insunits), toDrawingUnits(base36(name, 11, 4), insunits)};
}

}  // namespace doorwin
