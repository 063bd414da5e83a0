// The geometry of block slides: the shapes a block's entities contribute, turned into the
// vectors of a slide and into extents, and the bytes of a slide file as blk2sld writes it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace core::slides {

struct Pt {
  double x = 0, y = 0;
};
struct Segment {
  Pt from, to;
};

struct Line { Pt from, to; };
struct Circle { Pt centre; double radius = 0; };
struct Arc { Pt centre; double radius = 0, start = 0, end = 0; };
struct PointMark { Pt at; };
struct Polyline {
  std::vector<Pt> vertices;
  std::vector<double> bulges;  // one per vertex: the bulge of the segment that starts there
  bool closed = false;
};
struct TextBox { Pt lowerLeft, upperRight; };  // already shifted by the insertion point
using Shape = std::variant<Line, Circle, Arc, PointMark, Polyline, TextBox>;

// The slide window: origin (x1, y1) and the scale in drawing units per dot; nullopt when the
// window has no positive width and height.
struct Window {
  Pt origin;
  double scale = 0;
  double height = 0;  // 413 dots in drawing units: the unit of arc steps and point crosses
};
std::optional<Window> slideWindow(Pt corner1, Pt corner2);

// The vectors that stand for a shape in a slide of the window (text is not drawn).
std::vector<Segment> vectorsOf(const Shape& shape, const Window& window);
// The arc of a bulged polyline segment: centre, radius and counter-clockwise angles.
Arc bulgeArc(Pt p1, Pt p2, double bulge);

// Extents: lower-left and upper-right, widened by each shape.
struct Extents {
  Pt lower{1e100, 1e100}, upper{-1e100, -1e100};
  void add(Pt p);
};
void addExtents(const Shape& shape, Extents& extents);

// The bytes of a slide file: header, the colour 7, the vectors mapped through the window, the
// end record.
std::string slideFile(const std::vector<Segment>& vectors, const Window& window);

}  // namespace core::slides
