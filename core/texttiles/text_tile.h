// The text renderer of image tiles: Traditional Chinese and Latin text drawn with the bitmap
// font, either a string given directly (with line feeds and markup) or lines of a text file
// (with markup for colours, a column rule and slides). It draws through an image target, which
// the LISP handler connects to the tile the program opened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "texttiles/bitmap_font.h"

namespace core::texttiles {

class ImageTarget {
 public:
  virtual ~ImageTarget() = default;
  virtual void fill(int x, int y, int width, int height, int colour) = 0;
  virtual void vector(int x1, int y1, int x2, int y2, int colour) = 0;
  virtual void slide(int x, int y, int width, int height, const std::string& specification) = 0;
};

// The tile and its colours: a the text colour (direct) or background (file mode), f the
// background (direct) or text colour (file mode); n lines in a tile w by h.
struct TextTile {
  int a = 0, lines = 1, width = 0, height = 0, f = -15;
  double lineHeight() const { return double(height) / lines; }  // g
  int halfStep() const { return int(lineHeight()) / 2; }  // k
  double glyphScale() const;  // m: tile pixels per font pixel, at most 1
};

// Draws one glyph with its top-left corner at (x, y): each run of set pixels of a row as one fill.
void drawGlyph(const Glyph& glyph, double scale, int x, int y, int colour, ImageTarget& target);

// Direct mode: the whole tile filled with f, then the text's bytes from (0, 0).
void drawDirect(const BitmapFont& font, const TextTile& tile, std::string_view text, ImageTarget& target);
// File mode: the lines to draw (already past the skipped ones), at most tile.lines of them.
void drawLines(const BitmapFont& font, const TextTile& tile, const std::vector<std::string>& lines,
               ImageTarget& target);

}  // namespace core::texttiles
