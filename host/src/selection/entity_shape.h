// What an entity looks like in plan, for picking it by point, window or crossing, and for object
// snaps: its outline as polylines in world XY (arcs and circles traced finely, their extreme
// points included, so the outline's bounds are exact) and its snap points by kind.
#pragma once

#include <optional>
#include <vector>

#include "db/database.h"

namespace host::selection {

struct Shape {
  std::vector<std::vector<Point>> paths;  // outlines; a lone point is a path of one point
  std::vector<Point> ends, mids, centers, quadrants, nodes, inserts;  // snap points
};

// The shape of an entity of the drawing; empty for an unknown or erased one.
Shape shapeOf(const Database& db, ObjectId id);

struct Rect {
  double x0, y0, x1, y1;  // x0 <= x1, y0 <= y1
};
Rect rectOf(const Point& a, const Point& b);

// True when the whole shape lies inside the rectangle (a window selection).
bool inside(const Shape& shape, const Rect& r);
// True when any part of the shape lies inside or crosses the rectangle (a crossing selection).
bool crosses(const Shape& shape, const Rect& r);
// The same for a polygon (closed through its points), and for a fence (an open line through its
// points), which selects what it crosses.
bool insidePolygon(const Shape& shape, const std::vector<Point>& polygon);
bool crossesPolygon(const Shape& shape, const std::vector<Point>& polygon);
bool crossesFence(const Shape& shape, const std::vector<Point>& fence);
// The XY distance from the point to the nearest part of the shape; nullopt for an empty shape.
std::optional<double> distanceTo(const Shape& shape, const Point& p);
// The point of the shape nearest to p in XY.
std::optional<Point> nearestPoint(const Shape& shape, const Point& p);

}  // namespace host::selection
