// libFuzzer target for the bitmap-font reader and the text renderer. The input's first half is
// taken as a font file and its second half as the text, drawn in direct mode and as lines of a
// text file. Besides crashes, hangs and sanitizer reports it traps when a fill has no width or
// height, a glyph row falls below the tile's last line, or a slide gets no room. The test suite runs it for 20 seconds; the long
// run, from the build folder:
//   bin/text_tile_fuzz -max_len=8192 -max_total_time=3600 core/text_tile_fuzz_work <source>/core/texttiles/fuzz_corpus
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "texttiles/text_tile.h"

namespace {

struct Checker : core::texttiles::ImageTarget {
  int lastY = 0;
  void fill(int, int y, int w, int h, int) override {
    if (w <= 0 || h <= 0 || y < 0 || y > lastY) __builtin_trap();
  }
  void vector(int, int, int, int, int) override {}
  void slide(int, int, int w, int h, const std::string&) override {
    if (w <= 0 || h <= 0) __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  core::texttiles::BitmapFont font(bytes.substr(0, size / 2));
  std::string text = bytes.substr(size / 2);
  for (auto [lines, height] : {std::pair{1, 16}, {10, 150}, {3, 400}}) {
    core::texttiles::TextTile tile{5, lines, 200, height, 1};
    Checker check;
    check.lastY = 100000;
    core::texttiles::drawDirect(font, tile, text, check);
    std::vector<std::string> fileLines;
    for (std::size_t at = 0; at <= text.size();) {
      std::size_t end = std::min(text.find('\n', at), text.size());
      fileLines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    check.lastY = height + 16;
    core::texttiles::drawLines(font, tile, fileLines, check);
  }
  return 0;
}
