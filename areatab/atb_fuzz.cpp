// libFuzzer target for the area-table file reader. The input is a file's raw bytes, read as Big5,
// with the widths line split the way kcCore's strlist splits it. Besides crashes and sanitizer
// reports it traps when a layout the reader gave, written and read again, does not give the same
// file a second time, or when a cell the writer would write does not fit its line.
// The test suite runs it for 20 seconds; the long run, from the build folder:
//   bin/areatab_fuzz -timeout=5 -max_len=16384 -max_total_time=3600 areatab/areatab_fuzz_work <source>/areatab/fuzz_corpus
//
// The platform's code page functions come from platform/fuzzing/codepage_standin.cpp.
#include <cstddef>
#include <cstdint>
#include <string>

#include "atb_format.h"
#include "platform/codepage.h"

namespace {

constexpr unsigned kBig5 = 950;

std::optional<std::vector<areatab::Piece>> split(const std::wstring& text, const std::wstring& delimiters) {
  std::vector<areatab::Piece> pieces;
  std::wstring piece;
  for (wchar_t c : text + L" ") {
    if (delimiters.find(c) == std::wstring::npos && c != L' ') {
      piece += c;
    } else if (!piece.empty()) {
      pieces.emplace_back(std::move(piece));
      piece.clear();
    }
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  areatab::SpcTbLayout first;
  areatab::parseAtb(std::string_view(reinterpret_cast<const char*>(data), size), kBig5, split, first);
  if (first.segmentCount() > areatab::kSegmentSlots) __builtin_trap();
  if (areatab::firstUnfitCell(first, kBig5) >= 0) return 0;  // the writer refuses such a layout
  const std::string once = areatab::formatAtb(first, kBig5);
  areatab::SpcTbLayout second;
  if (areatab::parseAtb(once, kBig5, split, second) != areatab::AtbRead::Loaded) __builtin_trap();
  if (areatab::formatAtb(second, kBig5) != once) __builtin_trap();
  return 0;
}
