// The drawing panel of the area-table dialogs and what they draw into it: the cell texts and the
// segments of a layout on a grid whose pitch comes from the metrics of the "細明體" font.
#pragma once

#include <functional>

#include "atb_format.h"
#include "platform/dialog.h"
#include "segment_edit.h"

namespace areatab {

// A panel the dialog paints. Clicks on it reach the dialog in the dialog's client coordinates,
// as clicks on the static frame it replaces would.
class DrawingPanel : public plat::Window {
 public:
  std::function<void(plat::DC&)> paint;
  void onPaint(plat::DC& dc) override;
  void onMouseDown(plat::MouseButton button, plat::Point p) override;
};

// Puts a drawing panel in the place of the dialog's control `id`, under the same id.
DrawingPanel* replaceWithPanel(plat::Dialog& dialog, int id);

// "細明體" at a cell height in pixels.
plat::FontHandle mingFont(int height);
// A row is the font's character height (it has no external leading); a column is four of its
// widest characters.
Pitch pitchOf(const plat::Font& font);

// Point (x, y) of the grid in the panel's pixels: (x * column + 6, y * row + 6).
plat::Point gridPixel(Pitch pitch, int x, int y);
// The first 8 bytes (in the ANSI code page) of each non-empty cell at (7 + k * column, 7 + i * row).
void paintCells(plat::DC& dc, const std::array<std::wstring, kCells>& cells, Pitch pitch, plat::Color color);
// Each segment in use from grid point to grid point, with the pen the DC holds.
void paintSegments(plat::DC& dc, const Segments& segments, Pitch pitch);

// The table dialog's preview: white inside the panel, texts in black, segments in grey; the same
// pitch for every column, whatever the widths.
void paintPreview(plat::DC& dc, plat::Size panel, const SpcTbLayout& layout);

}  // namespace areatab
