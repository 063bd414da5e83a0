// libFuzzer target for the DXF reader's byte layer: the input is a DXF file. It is split into
// groups and sections, every numeric value is read as the reader reads it, and every text value
// has its escapes resolved. Besides crashes, hangs and sanitizer reports it traps on a section
// that holds its own ENDSEC, an escape that lengthens a text, or an error without a line. The test suite
// runs it for 20 seconds; the long run, from the build folder (new inputs go to the first folder):
//   bin/dxf_fuzz -timeout=5 -max_len=65536 -max_total_time=3600 host/dxf_fuzz_work <source>/host/dxf/fuzz_corpus
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dxf_groups.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    dxf::File file = dxf::parse(bytes);
    for (const dxf::Section& section : file.sections) {
      for (const dxf::RawGroup& g : section.groups) {
        if (g.code == 0 && g.value == "ENDSEC") __builtin_trap();  // a section ends at its ENDSEC
        switch (dxf::valueTypeOf(g.code)) {
          case dxf::ValueType::Real: {
            std::string copy(g.value);
            std::strtod(copy.c_str(), nullptr);
            break;
          }
          case dxf::ValueType::String: {
            std::wstring text(g.value.begin(), g.value.end());
            std::wstring out = dxf::unescape(text);
            if (out.size() > text.size()) __builtin_trap();  // escapes only shorten
            break;
          }
          default: {
            long long v = 0;
            std::from_chars(g.value.data(), g.value.data() + g.value.size(), v);
          }
        }
      }
    }
  } catch (const dxf::Error& e) {
    if (e.line() == 0 && size > 0) __builtin_trap();
  }
  return 0;
}
