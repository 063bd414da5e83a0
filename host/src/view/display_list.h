// What the drawing view draws: each model-space entity as a figure of world-coordinate paths,
// arcs, texts and dots in its colour, kept in an R-tree over the figures' extents so a view draws
// only what it shows. The list follows the drawing one entity at a time as it changes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/database.h"
#include "platform/graphics.h"

namespace host::view {

struct Vec2 {
  double x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

struct Extents {
  double x0 = 1, y0 = 1, x1 = -1, y1 = -1;  // empty until a point is added
  bool empty() const { return x1 < x0 || y1 < y0; }
  void add(Vec2 p);
  void merge(const Extents& e);
  bool meets(const Extents& e) const { return !empty() && !e.empty() && x0 <= e.x1 && e.x0 <= x1 && y0 <= e.y1 && e.y0 <= y1; }
};

// Counter-clockwise from start to end (radians; end > start).
struct Arc {
  Vec2 centre;
  double radius = 0, start = 0, end = 0;
};

// A line of text at its alignment point: by default its baseline's left end.
struct TextRun {
  Vec2 at;
  double height = 1, rotation = 0;  // rotation in radians
  std::wstring text, face;
  int horizontal = 0;  // 0 left, 1 centre, 2 right
  int vertical = 0;  // 0 baseline, 1 bottom, 2 middle, 3 top
};

struct Figure {
  ObjectId id = 0;
  Extents box;
  plat::Color color = 0;
  double width = 0;  // a wide polyline's width, drawing units
  std::vector<std::vector<Vec2>> paths;
  std::vector<Arc> arcs;
  std::vector<TextRun> texts;
  std::vector<Vec2> dots;
};

// The figure of one entity (and, for a block reference, of its block and attributes); a figure
// with nothing in it for an entity that shows nothing.
Figure figureOf(const Database& db, ObjectId id);

class DisplayList {
 public:
  DisplayList();
  ~DisplayList();
  DisplayList(DisplayList&&) noexcept;
  DisplayList& operator=(DisplayList&&) noexcept;

  void build(const Database& db);  // every model-space entity
  void update(const Database& db, ObjectId id);  // one entity made, changed, erased or restored
  // The figures whose extents meet the box.
  void forEachIn(const Extents& box, const std::function<void(const Figure&)>& visit) const;
  // The same with each figure's extents and colour, kept beside it in the index: a painter that
  // draws a tiny figure as a dot need not read the figure.
  using Visitor = std::function<void(const Extents& box, plat::Color color, const Figure& figure)>;
  void forEachIn(const Extents& box, const Visitor& visit) const;
  const Figure* find(ObjectId id) const;
  Extents extents() const;
  std::size_t size() const;

 private:
  struct Index;
  std::unique_ptr<Index> index_;
};

}  // namespace host::view
