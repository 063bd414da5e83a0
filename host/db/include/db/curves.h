// Curve geometry of the drawing's entities: lines, circles, arcs and every polyline kind (light,
// 2D with bulges, 3D), measured exactly in their own plane. A polyline's parameter runs from 0 at
// its first vertex to one more at each vertex, the closing segment included; a line's and an
// arc's parameter is the distance along it, a circle's its angle from 0 to 2 pi.
#pragma once

#include <optional>
#include <vector>

#include "db/values.h"

namespace host {

class Database;

struct Curve {
  enum class Type { Line, Circle, Arc, Polyline } type = Type::Line;
  // line: two vertices; polyline: its vertices and each segment's bulge (0: straight)
  std::vector<Point> vertices;
  std::vector<double> bulges;
  bool closed = false;
  bool threeD = false;  // a 3D polyline: lengths count Z, segments are straight
  // circle and arc
  Point center{0, 0, 0};
  double radius = 0;
  double startAngle = 0, endAngle = 0;
};

// The entity's curve; nullopt for an erased or unknown entity or one that is no curve (a
// polyface or polygon mesh is none).
std::optional<Curve> curveOf(const Database& db, ObjectId id);

double curveLength(const Curve& curve);
double endParam(const Curve& curve);
// The distance along the curve at a parameter between 0 and the end parameter; nullopt outside.
std::optional<double> distAtParam(const Curve& curve, double param);
// The area enclosed by the curve, an open curve taken as closed by the chord from its end to its
// start (a line encloses none).
double curveArea(const Curve& curve);

// What a region bounded by one closed curve measures.
struct AreaProps {
  double area = 0;
  double perimeter = 0;
  Point centroid{0, 0, 0};
};
// Nullopt for an open curve or one that bounds no area.
std::optional<AreaProps> regionOf(const Curve& curve);

}  // namespace host
