// The figures on the raster.
#include "drawing_painter.h"

#include <cmath>
#include <map>
#include <numbers>

namespace host::view {

namespace {

// Compared with the figure's box in screen pixels on both axes, so a long thin figure still draws
// in full.
constexpr double kDotSize = 2;  // pixels: a figure no larger than this shows as a dot
// Caps the pen width in pixels, and widens the rectangle that segments are clipped to by the same
// amount on each side.
constexpr int kMaxPen = 64;

// Fonts by face and pixel height; heights are kept to whole pixels.
plat::FontHandle fontFor(const std::wstring& face, int pixels) {
  // Shared by every Painter for the program's life. It is cleared all at once, not one entry at a
  // time, when it passes 256 faces and sizes.
  static std::map<std::pair<std::wstring, int>, plat::FontHandle> fonts;
  auto key = std::make_pair(face, pixels);
  auto it = fonts.find(key);
  if (it == fonts.end()) {
    if (fonts.size() > 256) fonts.clear();
    it = fonts.emplace(key, plat::Font::create(face, pixels)).first;
  }
  return it->second;
}

class Painter {
 public:
  Painter(plat::DC& dc, const ViewTransform& view) : dc_(dc), view_(view) {}

  // Takes the box and colour the index keeps beside the figure. A box of at most kDotSize pixels
  // each way becomes one pixel at its centre in the index colour. Otherwise paths, arcs and dots
  // are drawn with the width pen, then texts with a one-pixel pen.
  void figure(const Extents& box, plat::Color color, const Figure& f) {
    Vec2 a = view_.toScreen({box.x0, box.y0}), b = view_.toScreen({box.x1, box.y1});
    if (std::fabs(b.x - a.x) <= kDotSize && std::fabs(b.y - a.y) <= kDotSize) {
      dc_.setPixel(int(std::floor((a.x + b.x) / 2)), int(std::floor((a.y + b.y) / 2)), color);
      return;
    }
    // Kept for polyline, whose single-vertex paths set a pixel rather than draw with the pen.
    color_ = f.color;
    // A width of 0.5 units at 10 pixels a unit gives a 5-pixel pen. A width of 0 still gives 1
    // pixel.
    int pen = std::clamp(int(std::lround(f.width * view_.scale)), 1, kMaxPen);
    dc_.setPen({f.color, pen});
    for (const auto& path : f.paths) polyline(path);
    for (const Arc& arc : f.arcs) this->arc(arc);
    for (const Vec2& p : f.dots) {
      Vec2 s = view_.toScreen(p);
      dc_.setPixel(int(std::floor(s.x)), int(std::floor(s.y)), f.color);
    }
    dc_.setPen({f.color, 1});
    for (const TextRun& t : f.texts) text(t, f.color);
  }

 private:
  void segment(Vec2 a, Vec2 b) {
    // Keeps the integer coordinates handed to the DC near the window even when a world point lies
    // far off screen at high zoom. The kMaxPen margin keeps wide pens drawn in full at the edges.
    if (!clipSegment(a, b, -kMaxPen, -kMaxPen, view_.width + kMaxPen, view_.height + kMaxPen)) return;
    dc_.line({int(std::floor(a.x)), int(std::floor(a.y))}, {int(std::floor(b.x)), int(std::floor(b.y))});
  }

  void polyline(const std::vector<Vec2>& path) {
    // A path of one vertex has no segment to draw, so it shows as a pixel.
    if (path.size() == 1) {
      Vec2 s = view_.toScreen(path[0]);
      dc_.setPixel(int(std::floor(s.x)), int(std::floor(s.y)), color_);
      return;
    }
    // Each vertex is transformed once and shared by the two segments that meet at it.
    Vec2 previous = view_.toScreen(path[0]);
    for (std::size_t i = 1; i < path.size(); ++i) {
      Vec2 next = view_.toScreen(path[i]);
      segment(previous, next);
      previous = next;
    }
  }

  // Traced with chords that stray less than half a pixel from the arc.
  void arc(const Arc& a) {
    // A chord spanning angle θ strays r·(1−cos(θ/2)) from the arc. Setting that to half a pixel
    // gives θ = 2·acos(1−0.5/r). At r = 100 pixels, acos(0.995) ≈ 0.1, so the step is about 0.2
    // rad and a full circle takes ceil(6.28/0.2) = 32 chords. An arc of a pixel or less steps a
    // quarter turn.
    double r = a.radius * view_.scale;
    double step = r > 1 ? 2 * std::acos(std::max(-1.0, 1 - 0.5 / r)) : std::numbers::pi / 2;
    int n = std::clamp(int(std::ceil((a.end - a.start) / step)), 4, 4096);
    // Points are made in world units and then transformed, so the screen's downward y turns the
    // counter-clockwise arc the right way.
    Vec2 previous = view_.toScreen({a.centre.x + a.radius * std::cos(a.start), a.centre.y + a.radius * std::sin(a.start)});
    for (int i = 1; i <= n; ++i) {
      double t = a.start + (a.end - a.start) * i / n;
      Vec2 next = view_.toScreen({a.centre.x + a.radius * std::cos(t), a.centre.y + a.radius * std::sin(t)});
      segment(previous, next);
      previous = next;
    }
  }

  // Text in its face when it stands level and is tall enough to read; otherwise its baseline.
  void text(const TextRun& t, plat::Color color) {
    double pixels = t.height * view_.scale;
    Vec2 at = view_.toScreen(t.at);
    // remainder maps the rotation into [−π, π], so any whole number of turns counts as level.
    bool level = std::fabs(std::remainder(t.rotation, 2 * std::numbers::pi)) < 1e-6;
    // Too small to read or too large for a font, the text becomes a line along its baseline, 0.9
    // of its height per character. Height 2.5 with four characters gives 9 units.
    if (pixels < 5 || pixels > 2000) {
      double length = t.height * 0.9 * double(t.text.size());
      segment(at, view_.toScreen({t.at.x + length * std::cos(t.rotation), t.at.y + length * std::sin(t.rotation)}));
      return;
    }
    // Skips text whose alignment point is right of the window, or whose span from the point up by
    // its height lies wholly above or below the window.
    if (at.x > view_.width || at.y < 0 || at.y - pixels > view_.height) return;
    plat::FontHandle font = fontFor(t.face, int(std::lround(pixels)));
    if (!level) {  // turned about its alignment point, from the left end of its baseline
      double width = font->textWidth(t.text), cs = std::cos(t.rotation), sn = std::sin(t.rotation);
      plat::FontMetrics m = font->metrics();
      double along = t.horizontal == 2 ? -width : t.horizontal == 0 ? 0 : -width / 2;
      double up = t.vertical == 3 ? -m.ascent : t.vertical == 2 ? m.descent - m.height / 2.0 : t.vertical == 1 ? m.descent : 0;
      plat::Point origin = dc_.origin();
      // The offsets from the alignment point are turned by the rotation, with y negated for the
      // screen. Right-aligned, 40 pixels wide, at π/2: start = (at.x − up, at.y + 40). The DC
      // origin is added because drawTurned draws on the DC's target directly.
      plat::Point start{int(std::lround(at.x + along * cs - up * sn)) + origin.x, int(std::lround(at.y - along * sn - up * cs)) + origin.y};
      font->drawTurned(dc_.target(), start, t.text, t.rotation, color, dc_.clip());
      return;
    }
    // The previous font is put back once the text is out.
    plat::FontHandle old = dc_.setFont(font);
    // From the alignment point to the top left corner.
    double width = dc_.textExtent(t.text).cx;
    double left = at.x - (t.horizontal == 2 ? width : t.horizontal == 0 ? 0 : width / 2);
    plat::FontMetrics m = font->metrics();
    // Baseline alignment lifts the point by the ascent, bottom by the full height, middle by half
    // of it; top needs nothing.
    double top = at.y - (t.vertical == 3 ? 0 : t.vertical == 2 ? m.height / 2.0 : t.vertical == 1 ? m.height : m.ascent);
    dc_.setTextColor(color);
    dc_.textOut(int(std::floor(left)), int(std::floor(top)), t.text);
    dc_.setFont(old);
  }

  plat::DC& dc_;
  const ViewTransform& view_;
  plat::Color color_ = 0;
};

}  // namespace

Extents ViewTransform::visible() const {
  Extents e;
  // Screen y runs down, so the window's bottom-left and top-right corners give the world box's low
  // and high corners.
  e.add(toWorld({0, double(height)}));
  e.add(toWorld({double(width), 0}));
  return e;
}

// For a box 100 by 50 in an 800 by 600 window: min(8, 12) × 0.95 = 7.6 pixels a unit. A box
// without width or height fits the other axis alone, since 1e300 never wins the min.
ViewTransform ViewTransform::showing(const Extents& box, int width, int height) {
  ViewTransform v;
  v.width = std::max(width, 1);
  v.height = std::max(height, 1);
  // An empty box keeps the default centre at the origin and scale 1.
  if (box.empty()) return v;
  v.centre = {(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
  double w = box.x1 - box.x0, h = box.y1 - box.y0;
  constexpr double kMargin = 0.95;
  if (w <= 0 && h <= 0) return v;
  v.scale = kMargin * std::min(w > 0 ? v.width / w : 1e300, h > 0 ? v.height / h : 1e300);
  return v;
}

// Liang and Barsky's clipping against the rectangle.
bool clipSegment(Vec2& a, Vec2& b, double x0, double y0, double x1, double y1) {
  // The segment is a + t·(b − a). Each edge narrows [t0, t1], and the segment is gone once t0
  // passes t1.
  double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
  auto edge = [&](double p, double q) {
    // Parallel to this edge: wholly inside or wholly outside it.
    if (p == 0) return q >= 0;
    double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!edge(-dx, a.x - x0) || !edge(dx, x1 - a.x) || !edge(-dy, a.y - y0) || !edge(dy, y1 - a.y)) return false;
  // Both ends are worked out from the original a before a is overwritten.
  Vec2 start{a.x + t0 * dx, a.y + t0 * dy}, end{a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  b = end;
  return true;
}

void paintFigures(plat::DC& dc, const DisplayList& list, const ViewTransform& view) {
  Painter painter(dc, view);
  // The explicit Visitor picks the overload that passes the index's box and colour.
  list.forEachIn(view.visible(), DisplayList::Visitor([&](const Extents& box, plat::Color color, const Figure& f) {
                   painter.figure(box, color, f);
                 }));
}

}  // namespace host::view
