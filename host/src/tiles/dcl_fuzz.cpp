// libFuzzer target for the dialog-definition reader and the layout of the dialogs it reads. The
// input is a file's text, one character a byte. Besides crashes, hangs and sanitizer reports it
// traps when a placed tile lies outside its dialog. The test suite runs it for 20 seconds; the
// long run, from the build folder:
//   bin/dcl_fuzz -max_len=4096 -max_total_time=3600 host/dcl_fuzz_work <source>/host/src/tiles/fuzz_corpus/dcl
#include <cstddef>
#include <cstdint>
#include <string>

#include "dcl.h"
#include "layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring text(data, data + size);
  try {
    host::tiles::DclFile file = host::tiles::readDcl(text);
    for (const host::tiles::Tile& t : file.definitions) {
      try {
        host::tiles::DialogLayout layout = host::tiles::layOut(file, t);
        for (const host::tiles::PlacedTile& p : layout.tiles)
          if (p.units.left < 0 || p.units.top < 0 || p.units.right > layout.width || p.units.bottom > layout.height)
            __builtin_trap();
      } catch (const host::tiles::DclError&) {
      }
    }
  } catch (const host::tiles::DclError&) {
  }
  return 0;
}
