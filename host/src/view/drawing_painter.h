// Draws the display list's figures through a view: world coordinates to the pixels of a window,
// only the figures the view's rectangle meets, arcs traced as finely as their size on the screen
// needs, and figures smaller than a pixel or two as a single dot.
#pragma once

#include "display_list.h"
#include "platform/dc.h"

namespace host::view {

// A view of the drawing: the world point at the middle of the window and the pixels per unit.
struct ViewTransform {
  Vec2 centre;
  double scale = 1;
  int width = 1, height = 1;  // the window's client size

  Vec2 toScreen(Vec2 w) const { return {(w.x - centre.x) * scale + width / 2.0, height / 2.0 - (w.y - centre.y) * scale}; }
  Vec2 toWorld(Vec2 s) const { return {(s.x - width / 2.0) / scale + centre.x, (height / 2.0 - s.y) / scale + centre.y}; }
  Extents visible() const;
  // The view that shows the box whole with a margin (a box without size shows at one unit a pixel).
  static ViewTransform showing(const Extents& box, int width, int height);
  bool operator==(const ViewTransform&) const = default;
};

void paintFigures(plat::DC& dc, const DisplayList& list, const ViewTransform& view);

// The segment a-b cut to the rectangle; false when none of it lies inside.
bool clipSegment(Vec2& a, Vec2& b, double x0, double y0, double x1, double y1);

}  // namespace host::view
