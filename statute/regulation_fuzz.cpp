// libFuzzer target for the regulation-file reader and the search over it. The input is a file's
// raw bytes, read as Big5. Besides crashes, hangs and sanitizer reports it traps when the pieces
// do not give the text back, a piece is longer than 127 bytes, ends inside a character or holds a
// line end before its last byte, an article's heading is empty, a heading's passage does not
// start with a line of that heading's key, or a result pair is not a title line and a heading line.
// The test suite runs it for 20 seconds; the long run, from the build folder:
//   bin/statute_fuzz -timeout=5 -max_len=4096 -max_total_time=3600 statute/statute_fuzz_work <source>/statute/fuzz_corpus
//
// The platform's code page functions are replaced here by ICU directly, so that the fuzzer needs
// only the reader's own sources.
#include <unicode/ucnv.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "law_search.h"
#include "platform/codepage.h"
#include "regulation_text.h"

namespace plat {

namespace {
UConverter* big5() {
  static UConverter* converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    return ucnv_open("windows-950-2000", &status);
  }();
  return converter;
}
}  // namespace

std::wstring toWide(unsigned, std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  std::u16string units(bytes.size() * 2 + 1, u'\0');
  int32_t n = ucnv_toUChars(big5(), units.data(), int32_t(units.size()), bytes.data(), int32_t(bytes.size()), &status);
  if (U_FAILURE(status)) return std::wstring(bytes.size(), L'?');
  return std::wstring(units.begin(), units.begin() + n);  // the fuzzer's texts stay in the BMP
}

std::string fromWide(unsigned, std::wstring_view text, bool* usedDefault) {
  std::u16string units(text.begin(), text.end());
  UErrorCode status = U_ZERO_ERROR;
  std::string bytes(units.size() * 4 + 1, '\0');
  int32_t n = ucnv_fromUChars(big5(), bytes.data(), int32_t(bytes.size()), units.data(), int32_t(units.size()), &status);
  if (U_FAILURE(status)) n = 0;
  bytes.resize(n);
  if (usedDefault) *usedDefault = false;
  return bytes;
}

bool isLeadByte(unsigned, unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace plat

namespace {

constexpr unsigned kBig5 = 950;

// True when the piece's characters, counted from its start, end exactly at its end.
bool endsOnBoundary(std::string_view piece) {
  std::size_t i = 0;
  while (i < piece.size()) {
    const bool pair = plat::isLeadByte(kBig5, piece[i]) && i + 1 < piece.size() && piece[i + 1] != '\n';
    i += pair ? 2 : 1;
  }
  return i == piece.size();
}

void checkPieces(std::string_view text) {
  std::string joined;
  statute::PieceReader pieces(text, kBig5);
  while (auto piece = pieces.next()) {
    if (piece->empty() || piece->size() > statute::kPieceBytes) __builtin_trap();
    if (piece->find('\n') < piece->size() - 1) __builtin_trap();
    if (!endsOnBoundary(*piece)) __builtin_trap();
    joined += *piece;
  }
  if (joined != text) __builtin_trap();
}

void checkArticles(std::string_view text) {
  for (const std::wstring& heading : statute::articleHeadings(text, kBig5)) {
    if (heading.empty() || heading == L"\n") __builtin_trap();
    auto lines = statute::passage(text, kBig5, statute::lineKey(heading));
    if (lines.empty() || statute::lineKey(lines.front()) != statute::lineKey(heading)) __builtin_trap();
  }
}

void checkSearch(std::string_view text) {
  std::vector<std::wstring> results;
  const statute::ArticleMatcher either(L"許", L"A", statute::Join::Or, kBig5);
  const statute::ArticleMatcher both(L"\\", L"條", statute::Join::And, kBig5);
  statute::scanFile(text, L"檔", either, kBig5, results);
  statute::scanFile(text, L"檔", both, kBig5, results);
  if (results.size() % 2) __builtin_trap();
  for (std::size_t i = 0; i < results.size(); i += 2) {
    if (results[i] != L"檔\n" || !results[i + 1].starts_with(L"    ") || !results[i + 1].ends_with(L'\n'))
      __builtin_trap();
    auto pair = statute::pairAt(results, int(i + 1));
    if (!pair || pair->title != L"檔") __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = statute::textMode(std::string(reinterpret_cast<const char*>(data), size));
  if (text.find('\x1A') != std::string::npos) __builtin_trap();
  checkPieces(text);
  checkArticles(text);
  checkSearch(text);
  return 0;
}
