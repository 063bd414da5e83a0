/*
 * Paints the area-table dialogs' drawing panel. DrawingPanel draws a sunken edge, then whatever
 * its paint callback draws, and passes clicks up to its parent in the parent's coordinates.
 * paintPreview shows the order the drawing needs: create the font, select it, take its pitch, then
 * paint cells and segments with that pitch.
 */
#include "layout_panel.h"

#include <algorithm>

#include "platform/codepage.h"

namespace areatab {

void DrawingPanel::onPaint(plat::DC& dc) {
  dc.drawEdge(clientRect(), plat::Edge::Sunken);
  if (paint) paint(dc);
}

void DrawingPanel::onMouseDown(plat::MouseButton button, plat::Point p) {
  if (parent()) parent()->onMouseDown(button, {p.x + rect().left, p.y + rect().top});
}

DrawingPanel* replaceWithPanel(plat::Dialog& dialog, int id) {
  plat::Window* frame = dialog.child(id);
  const plat::Rect place = frame ? frame->rect() : plat::Rect{};
  if (frame) frame->destroy();
  return dialog.addControl<DrawingPanel>(id, L"", place, 0);
}

// The height is raised to at least 1, so a tiny panel still gets a font.
plat::FontHandle mingFont(int height) { return plat::Font::create(L"細明體", std::max(height, 1)); }

Pitch pitchOf(const plat::Font& font) {
  // The widest of a Chinese character and the two widest Latin letters, times four, makes a column
  // hold eight bytes of text.
  const int widest = std::max({font.textWidth(L"國"), font.textWidth(L"W"), font.textWidth(L"M")});
  return {font.metrics().height, 4 * widest};
}

plat::Point gridPixel(Pitch pitch, int x, int y) { return {x * pitch.column + 6, y * pitch.row + 6}; }

namespace {

// The leading characters of a text that take at most `bytes` bytes in the ANSI code page, which
// is what "%.8s" shows of it: four Chinese characters fill a column of four widest characters.
std::wstring_view ansiPrefix(std::wstring_view text, std::size_t bytes, unsigned codePage) {
  std::size_t used = 0, n = 0;
  for (; n < text.size(); ++n) {
    // Each character is converted alone to count its bytes; e.g. with 8 bytes and a code page
    // giving two bytes per Chinese character, five such characters stop after four.
    const std::size_t size = plat::fromWide(codePage, text.substr(n, 1)).size();
    if (used + size > bytes) break;
    used += size;
  }
  return text.substr(0, n);
}

}  // namespace

void paintCells(plat::DC& dc, const std::array<std::wstring, kCells>& cells, Pitch pitch, plat::Color color) {
  dc.setTextColor(color);
  const unsigned codePage = plat::ansiCodePage();
  // Cells are row-major: row i, column k is index i * kColumns + k.
  for (int i = 0; i < kRows; ++i)
    for (int k = 0; k < kColumns; ++k)
      if (const std::wstring& text = cells[i * kColumns + k]; !text.empty())
        dc.textOut(7 + k * pitch.column, 7 + i * pitch.row, ansiPrefix(text, 8, codePage));
}

void paintSegments(plat::DC& dc, const Segments& segments, Pitch pitch) {
  for (const Segment& s : segments) {
    // Drawing stops at the first unused slot, so later slots are never drawn.
    if (!s.inUse()) break;
    dc.line(gridPixel(pitch, s.x1, s.y1), gridPixel(pitch, s.x2, s.y2));
  }
}

void paintPreview(plat::DC& dc, plat::Size panel, const SpcTbLayout& layout) {
  dc.fillRect({1, 1, panel.cx - 2, panel.cy - 2}, plat::rgb(255, 255, 255));
  // E.g. a 203-pixel-high panel asks for a (203 - 3) / 20 = 10-pixel font.
  plat::FontHandle font = mingFont((panel.cy - 3) / 20);
  dc.setFont(font);
  const Pitch pitch = pitchOf(*font);
  paintCells(dc, layout.cells, pitch, plat::rgb(0, 0, 0));
  dc.setPen({plat::rgb(150, 150, 150), 1, plat::PenStyle::Solid});
  paintSegments(dc, layout.segments, pitch);
}

}  // namespace areatab
