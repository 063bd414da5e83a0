// Glyph lookup in the bitmap font's bytes.
#include "texttiles/bitmap_font.h"

namespace core::texttiles {

long big5GlyphIndex(std::uint8_t lead, std::uint8_t trail) {
  // Each lead row holds 157 glyphs: trails 0x40 to 0x7E give 0 to 62 and trails 0xA1 to 0xFE give
  // 63 to 156. For example, lead 0xA4 with trail 0xA1 gives 3 * 157 + 63 = 534.
  long t = trail == 0 ? 256 : trail;
  // From lead 0xC7 the base rises by two, so lead 0xC9 gives row 38, right after lead 0xC6's row
  // 37.
  long base = lead <= 0xC6 ? 0xA1 : 0xA3;
  long start = t <= 0x7E ? 0x40 : 0x62;
  return (long(lead) - base) * 157 + (t - start);
}

Glyph BitmapFont::single(std::uint8_t code) const {
  Glyph g{8, {}};
  std::size_t at = std::size_t(code) * kGlyphRows;
  // Codes past 160 or glyphs running off the end of the bytes draw 0x7F rows; the shift by 8 puts
  // the byte's leftmost pixel in bit 15.
  bool whole = code < kSingleGlyphs && at + kGlyphRows <= bytes_.size();
  for (int r = 0; r < kGlyphRows; ++r)
    g.rows[r] = static_cast<std::uint16_t>((whole ? static_cast<std::uint8_t>(bytes_[at + r]) : 0x7F) << 8);
  return g;
}

Glyph BitmapFont::big5(std::uint8_t lead, std::uint8_t trail) const {
  Glyph g{16, {}};
  long index = big5GlyphIndex(lead, trail);
  // A negative index is clamped only to compute a valid offset; whole stays false, so such a glyph
  // draws as 0x7F rows.
  std::size_t at = kDoubleGlyphStart + std::size_t(index < 0 ? 0 : index) * kDoubleGlyphSize;
  bool whole = index >= 0 && at + kDoubleGlyphSize <= bytes_.size();
  for (int r = 0; r < kGlyphRows; ++r) {
    auto byte = [&](int i) { return whole ? static_cast<std::uint8_t>(bytes_[at + 2 * r + i]) : std::uint8_t(0x7F); };
    g.rows[r] = static_cast<std::uint16_t>(byte(0) << 8 | byte(1));
  }
  return g;
}

}  // namespace core::texttiles
