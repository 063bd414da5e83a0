// The text renderer. Text is taken byte by byte: a byte above 160 leads a Big5 pair. Markup is a
// backquote and a code letter.
#include "texttiles/text_tile.h"

#include <algorithm>

namespace core::texttiles {

namespace {

constexpr std::uint8_t kLastSingleByte = 160;
constexpr std::size_t kMaxLibrarySlide = 18, kMaxNamedSlide = 100;

// A glyph together with the number of text bytes it consumes.
struct Character {
  Glyph glyph;
  int bytes = 1;
};

// The character at `at`: a lead byte with its trail byte, or a single byte.
Character characterAt(const BitmapFont& font, std::string_view text, std::size_t at) {
  auto b = static_cast<std::uint8_t>(text[at]);
  // A lead byte at the very end of the text gets trail 0 and consumes only itself.
  if (b > kLastSingleByte && at + 1 < text.size()) return {font.big5(b, static_cast<std::uint8_t>(text[at + 1])), 2};
  if (b > kLastSingleByte) return {font.big5(b, 0), 1};
  return {font.single(b), 1};
}

}  // namespace

// At a line height of 16 or more, glyphs draw at full size; a tile 60 high with 5 lines gives g 12
// and m 0.75.
double TextTile::glyphScale() const { return std::min(16.0, lineHeight()) / 16.0; }

void drawGlyph(const Glyph& glyph, double m, int x, int y, int colour, ImageTarget& target) {
  for (int r = 0; r < kGlyphRows; ++r) {
    // Font row r lands on y + r * m rounded; with m 0.75, row 2 lands on y + 2.
    int row = int(r * m + y + 0.5);
    std::uint16_t bits = glyph.rows[r];
    for (int i = 0; i < glyph.width;) {
      if (!(bits & (0x8000 >> i))) {
        ++i;
        continue;
      }
      int start = i;
      while (i < glyph.width && (bits & (0x8000 >> i))) ++i;
      // A run is at least 1 pixel wide so that thin strokes still show at small scales: 1 pixel at
      // m 0.4 gives int(0.9) = 0, raised to 1.
      int left = start == 0 ? x : int(start * m + x + 0.5);
      target.fill(left, row, std::max(1, int((i - start) * m + 0.5)), 1, colour);
    }
  }
}

void drawDirect(const BitmapFont& font, const TextTile& tile, std::string_view text, ImageTarget& target) {
  target.fill(0, 0, tile.width, tile.height, tile.f);
  const double g = tile.lineHeight(), m = tile.glyphScale();
  const int k = tile.halfStep();
  int x = 0, y = 0, background = tile.f;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    // A backquote that ends the text falls through and is drawn as a glyph.
    if (c == '`' && i + 1 < text.size()) {
      char code = text[i + 1];
      if (code == 'N') {
        x = 0, y += int(g + 0.5), i += 2;
        continue;
      }
      // A `B with no byte after it falls through to the other-letter case, which drops only the
      // backquote.
      if (code == 'B' && i + 2 < text.size()) {
        // The byte after `B gives the colour minus 96, so 'a' gives 1 and 'c' gives 3; it stays in
        // force until `R.
        background = static_cast<std::uint8_t>(text[i + 2]) - 96, i += 3;
        continue;
      }
      if (code == 'R') {
        background = tile.f, i += 2;
        continue;
      }
      if (code == 'F') {
        // `F is skipped together with the byte after it.
        i += 3;
        continue;
      }
      ++i;  // any other letter is drawn as itself, without the backquote
      continue;
    }
    if (c == '\n') {
      x = 0, y += int(g + 0.5), ++i;
      continue;
    }
    Character ch = characterAt(font, text, i);
    // In direct mode the background cell is always 8 pixels per byte by 16, whatever the line
    // height.
    if (background != tile.f) target.fill(x, y, 8 * ch.bytes, 16, background);
    drawGlyph(ch.glyph, m, x, y, tile.a, target);
    // The advance is k per byte: with g 16, a single byte moves 8 pixels and a Big5 pair moves 16.
    x += k * ch.bytes;
    i += ch.bytes;
  }
}

void drawLines(const BitmapFont& font, const TextTile& tile, const std::vector<std::string>& lines,
               ImageTarget& target) {
  target.fill(0, 0, tile.width, tile.height, tile.a);
  const double g = tile.lineHeight(), m = tile.glyphScale();
  const int k = tile.halfStep();
  int background = tile.a;
  // A negative tile.lines counts as 0, so nothing is drawn past the fill.
  for (std::size_t n = 0; n < lines.size() && n < std::size_t(std::max(0, tile.lines)); ++n) {
    std::string_view line = lines[n];
    // The background colour is declared outside this loop, so a `B carries over into the following
    // lines.
    int x = 0, y = int(n * g + 0.5);
    for (std::size_t i = 0; i < line.size();) {
      auto c = static_cast<std::uint8_t>(line[i]);
      // A space moves on by k without drawing; any other byte below 32 is dropped without moving
      // on.
      if (c == ' ') {
        x += k, ++i;
        continue;
      }
      if (c < 32) {
        ++i;
        continue;
      }
      if (c == '`' && i + 1 < line.size()) {
        char code = line[i + 1];
        if (code == 'B' && i + 2 < line.size()) {
          background = static_cast<std::uint8_t>(line[i + 2]) - 96, i += 3;
          continue;
        }
        if (code == 'R') {
          background = tile.a, i += 2;
          continue;
        }
        if (code == 'F') {
          i += 3;
          continue;
        }
        if (code == 'C') {
          // The rule runs from y to y + g just left of the middle, and text resumes at the middle:
          // width 200 with k 8 puts the rule at 96 and the text at 100.
          int rule = tile.width / 2 - k / 2;
          target.vector(rule, y, rule, int(y + g), tile.f);
          x = tile.width / 2, i += 2;
          continue;
        }
        if (code == 'S' || code == 's') {
          char close = code == 'S' ? ')' : ']';
          std::size_t end = line.find(close, i + 2);
          // Without a closing character followed by a height byte, the markup is not taken and the
          // backquote is drawn as a glyph.
          if (end != std::string_view::npos && end + 1 < line.size()) {
            // `S keeps its closing parenthesis in the spec and `s drops its bracket; the byte
            // after the close sets the height, so 'c' with g 12 gives 36.
            std::string spec(line.substr(i + 2, end - i - 2 + (code == 'S' ? 1 : 0)));
            int height = int((static_cast<std::uint8_t>(line[end + 1]) - 96) * g);
            // a slide with no room left (x past the right edge, a height code below 'a') is left out
            if (spec.size() <= (code == 'S' ? kMaxLibrarySlide : kMaxNamedSlide) && x < tile.width && height > 0)
              target.slide(x, y, tile.width - x, height, spec);
            // The close and the height byte are skipped even when the slide is left out.
            i = end + 2;
            continue;
          }
        }
        // any other code: the backquote is drawn as a glyph
      }
      Character ch = characterAt(font, line, i);
      // In file mode the background cell is k per byte by int(g), following the line height.
      if (background != tile.a) target.fill(x, y, k * ch.bytes, int(g), background);
      drawGlyph(ch.glyph, m, x, y, tile.f, target);
      x += k * ch.bytes;
      i += ch.bytes;
    }
  }
}

}  // namespace core::texttiles
