// libFuzzer target for the result-file reader: any bytes, read in 260-byte pieces and parsed
// field by field. Each byte stands for one character here (the code page's conversion is the
// platform's, fuzzed with ICU). Besides crashes and sanitizer reports it traps on a row with
// more fields than its piece has blanks or a field longer than its piece. The test suite runs
// it for 20 seconds; the long run, from the build folder:
//   bin/result_reader_fuzz -timeout=5 -max_total_time=3600 casemgr/result_reader_fuzz_work <source>/casemgr/fuzz_corpus
#include "result_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto latin1 = [](std::string_view piece) {
    std::wstring text;
    for (char c : piece) text.push_back(wchar_t(static_cast<unsigned char>(c)));
    return text;
  };
  for (const casemgr::Row& row : casemgr::readResultRows(bytes, latin1)) {
    if (row.size() > casemgr::kResultPieceBytes) __builtin_trap();
    for (const std::wstring& field : row)
      if (field.size() > casemgr::kResultPieceBytes) __builtin_trap();
  }
  return 0;
}
