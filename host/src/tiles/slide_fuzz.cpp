// libFuzzer target for the slide and slide-library readers. The input is a file's raw bytes,
// read as a slide from offset 0 and as a library (its directory, and the slide each entry points
// to). Besides crashes, hangs and sanitizer reports it traps when more records are reported than
// the bytes can hold. The test suite runs it for 20 seconds; the long run, from the build folder:
//   bin/slide_fuzz -max_len=65536 -max_total_time=3600 host/slide_fuzz_work <source>/host/src/tiles/fuzz_corpus/slides
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/slides.h"

namespace {

void readSlide(std::string_view bytes, std::size_t offset) {
  host::slides::readHeader(bytes, offset);
  long long sum = 0;
  host::slides::RecordSink sink;
  sink.vector = [&](host::slides::Point a, host::slides::Point b) { sum += a.x + a.y + b.x + b.y; };
  sink.colour = [&](int c) { sum += c; };
  std::size_t records = host::slides::readRecords(bytes, offset, sink);
  if (offset <= bytes.size() && records > (bytes.size() - offset) / 2 + 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readSlide(bytes, 0);
  for (std::string_view name : {"door1", "DOOR1", "", "a"})
    if (auto offset = host::slides::libraryOffset(bytes, name)) readSlide(bytes, *offset);
  std::wstring spec(bytes.begin(), bytes.end());
  host::slides::parseSpecification(spec);
  return 0;
}
