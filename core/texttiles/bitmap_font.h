// The suite's bitmap font "KCAD.FNT": 161 single-byte glyphs (codes 0 to 160) of 15 rows, one
// byte a row, then the Big5 double-byte glyphs of 15 rows of two bytes, in Big5 order without the
// lead rows 0xC7 and 0xC8. The most significant bit of a row is its leftmost pixel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace core::texttiles {

inline constexpr int kGlyphRows = 15;
inline constexpr int kSingleGlyphs = 161;
inline constexpr std::size_t kDoubleGlyphStart = std::size_t(kSingleGlyphs) * kGlyphRows;  // 2415
inline constexpr std::size_t kDoubleGlyphSize = 2 * kGlyphRows;

// The index of a Big5 character's glyph among the double-byte glyphs (a trail byte of 0 counts
// as 256); negative for pairs below the table.
long big5GlyphIndex(std::uint8_t lead, std::uint8_t trail);

// One glyph: its rows with the leftmost pixel in bit 15, and its width in pixels (8 or 16).
struct Glyph {
  int width = 8;
  std::array<std::uint16_t, kGlyphRows> rows{};
};

class BitmapFont {
 public:
  explicit BitmapFont(std::string bytes) : bytes_(std::move(bytes)) {}
  // A single-byte glyph (code 0 to 160) or a double-byte one; a glyph the file does not hold
  // whole is drawn as rows of the byte 0x7F.
  Glyph single(std::uint8_t code) const;
  Glyph big5(std::uint8_t lead, std::uint8_t trail) const;

 private:
  std::string bytes_;
};

}  // namespace core::texttiles
