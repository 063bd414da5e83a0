// The platform's code page functions for the libFuzzer targets: Big5 through ICU directly, so a
// fuzzer compiles only its reader's own sources and this file (link with -licuuc). Unlike the
// platform's, fromWide never reports a substituted character, which the fuzzers do not need.
#include <unicode/ucnv.h>

#include <string>
#include <string_view>

#include "platform/codepage.h"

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
  return std::wstring(units.begin(), units.begin() + n);  // Big5 maps into the BMP only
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
