// Figures from the entities' DXF groups, and the R-tree (Boost.Geometry) over them.
#include "display_list.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cmath>
#include <numbers>
#include <tuple>
#include <unordered_map>

#include "../colour_index.h"

namespace host::view {

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BoxPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<BoxPoint>;
// The figure's box and colour beside it, so a figure drawn as a dot is drawn without reading it;
// figures stay put in their map's nodes.
using Entry = std::tuple<Box, const Figure*, plat::Color>;

constexpr double kTurn = 2 * std::numbers::pi;
// The group 62 values meaning "by block" and "by layer".
constexpr int kByBlock = 0, kByLayer = 256;
constexpr int kMaxBlockDepth = 16;  // nested references deeper than this are a cycle

// Converts extents to a Boost box; both are given as minimum corner then maximum corner.
Box boxOf(const Extents& e) { return Box(BoxPoint(e.x0, e.y0), BoxPoint(e.x1, e.y1)); }

const Value* valueAt(const Groups& g, short code) {
  // Returns the first group with the code; later groups with the same code are ignored.
  for (const Group& x : g)
    if (x.code == code) return &x.value;
  return nullptr;
}
double realAt(const Groups& g, short code, double fallback = 0) {
  const Value* v = valueAt(g, code);
  // Only a double is read; a value of any other type gives the fallback.
  return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : fallback;
}
int intAt(const Groups& g, short code, int fallback = 0) {
  const Value* v = valueAt(g, code);
  // Accepts either integer width stored in the group.
  if (v && std::holds_alternative<short>(*v)) return std::get<short>(*v);
  if (v && std::holds_alternative<std::int32_t>(*v)) return std::get<std::int32_t>(*v);
  return fallback;
}
std::wstring textAt(const Groups& g, short code) {
  const Value* v = valueAt(g, code);
  return v && std::holds_alternative<std::wstring>(*v) ? std::get<std::wstring>(*v) : L"";
}
std::optional<Vec2> pointAt(const Groups& g, short code) {
  const Value* v = valueAt(g, code);
  if (!v || !std::holds_alternative<Point>(*v)) return std::nullopt;
  const Point& p = std::get<Point>(*v);
  // The Z coordinate is dropped.
  return Vec2{p[0], p[1]};
}

// A block reference's placing: scale, turn, move (x' = a x + b y + e, y' = c x + d y + f).
struct Placing {
  // The default is the identity placing.
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
  Placing then(const Placing& outer) const {  // this placing, then the outer one
    // Composes the two placings: for example this one scales by 2 (a=2) and outer moves by 5
    // (e=5), giving a=2, e=5, so x=1 maps to 7.
    return {outer.a * a + outer.b * c, outer.a * b + outer.b * d, outer.c * a + outer.d * c,
            outer.c * b + outer.d * d, outer.a * e + outer.b * f + outer.e, outer.c * e + outer.d * f + outer.f};
  }
  // The square root of the absolute determinant: scales of 2 and 8 on the two axes give 4, used
  // for radii, widths and text heights.
  double scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
  double rotation() const { return std::atan2(c, a); }
  // Arcs stay arcs under a turn and an even scale without a mirror.
  bool keepsCircles() const { return std::fabs(a - d) < 1e-9 && std::fabs(b + c) < 1e-9; }
};

// Turns one entity, and the block members below it, into one Figure; at_ is the placing that path,
// dot, arc and text apply, and each call to entity resets it.
class Builder {
 public:
  Builder(const Database& db, Figure& out) : db_(db), out_(out) {}

  void entity(ObjectId id, const Placing& at, plat::Color blockColor, int depth) {
    Groups g;
    // An id the database cannot show adds nothing.
    if (!db_.view(id, nullptr, g)) return;
    std::wstring type = textAt(g, 0);
    plat::Color colour = colourOf(g, blockColor);
    if (isOffLayer(g)) return;
    // Only the top-level entity sets the figure's colour; block members just pass theirs down.
    if (depth == 0) out_.color = colour;
    at_ = at;
    if (type == L"LINE") {
      if (auto p = pointAt(g, 10), q = pointAt(g, 11); p && q) path({*p, *q});
    } else if (type == L"CIRCLE") {
      if (auto c = pointAt(g, 10)) arc(*c, realAt(g, 40), 0, kTurn);
    } else if (type == L"ARC") {
      if (auto c = pointAt(g, 10)) {
        // Degrees become radians, and the end is moved above the start: 350° to 10° runs from 350°
        // to 370°.
        double s = realAt(g, 50) * std::numbers::pi / 180, e = realAt(g, 51) * std::numbers::pi / 180;
        while (e <= s) e += kTurn;
        arc(*c, realAt(g, 40), s, e);
      }
    } else if (type == L"POINT") {
      if (auto p = pointAt(g, 10)) dot(*p);
    } else if (type == L"TEXT" || type == L"ATTRIB" || type == L"MTEXT") {
      text(g, type == L"MTEXT");
    } else if (type == L"LWPOLYLINE") {
      lwpolyline(g);
    } else if (type == L"POLYLINE") {
      polyline(id, g);
    } else if (type == L"INSERT") {
      insert(id, g, at, colour, depth);
    } else if (type == L"MLINE") {
      mline(g);
    } else if (type == L"SOLID" || type == L"TRACE" || type == L"3DFACE") {
      std::vector<Vec2> corners;
      // Corners are taken in the order 10, 11, 13, 12 and closed by repeating the first.
      for (short code : {10, 11, 13, 12})
        if (auto p = pointAt(g, code)) corners.push_back(*p);
      if (!corners.empty()) corners.push_back(corners.front());
      path(corners);
    } else if (type == L"ELLIPSE") {
      ellipse(g);
    }
  }

 private:
  plat::Color colourOf(const Groups& g, plat::Color blockColor) const {
    // A missing group 62 counts as by-layer; the layer's colour is used without its sign (negative
    // means the layer is off), and 7 when it has none.
    int index = intAt(g, 62, kByLayer);
    if (index == kByBlock) return blockColor;
    if (index == kByLayer) {
      ObjectId layer = db_.record(L"LAYER", textAt(g, 8).empty() ? L"0" : textAt(g, 8));
      const Object* rec = layer ? db_.object(layer) : nullptr;
      const Value* v = rec ? rec->find(62) : nullptr;
      index = v && std::holds_alternative<short>(*v) ? std::abs(std::get<short>(*v)) : 7;
    }
    return aciColor(index);
  }

  bool isOffLayer(const Groups& g) const {
    ObjectId layer = db_.record(L"LAYER", textAt(g, 8).empty() ? L"0" : textAt(g, 8));
    const Object* rec = layer ? db_.object(layer) : nullptr;
    const Value* colour = rec ? rec->find(62) : nullptr;
    const Value* flags = rec ? rec->find(70) : nullptr;
    // The layer is off when its colour is negative, or frozen when bit 1 of its flags is set; a
    // layer without a record is neither.
    bool off = colour && std::holds_alternative<short>(*colour) && std::get<short>(*colour) < 0;
    bool frozen = flags && std::holds_alternative<short>(*flags) && (std::get<short>(*flags) & 1);
    return off || frozen;
  }

  void path(std::vector<Vec2> pts) {
    // Points are placed by at_ and added to the figure's box before the path is stored.
    if (pts.empty()) return;
    for (Vec2& p : pts) {
      p = at_.apply(p);
      out_.box.add(p);
    }
    out_.paths.push_back(std::move(pts));
  }

  void dot(Vec2 p) {
    p = at_.apply(p);
    out_.box.add(p);
    out_.dots.push_back(p);
  }

  void arc(Vec2 c, double r, double start, double end) {
    // A radius of zero or less adds nothing.
    if (r <= 0) return;
    if (!at_.keepsCircles()) {  // a stretched or mirrored arc: traced
      std::vector<Vec2> pts;
      // Traced as 65 points in block coordinates, which path() then places.
      for (int i = 0; i <= 64; ++i) {
        double t = start + (end - start) * i / 64;
        pts.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
      }
      return path(std::move(pts));
    }
    double turn = at_.rotation();
    // Under an even scale and turn, only the centre moves; the radius scales and both angles shift
    // by the rotation.
    Arc a{at_.apply(c), r * at_.scale(), start + turn, end + turn};
    out_.box.add({a.centre.x - a.radius, a.centre.y - a.radius});
    out_.box.add({a.centre.x + a.radius, a.centre.y + a.radius});
    out_.arcs.push_back(a);
  }

  // A polyline segment from p to q with a bulge (the tangent of a quarter of its arc's angle).
  void bulgeSegment(Vec2 p, Vec2 q, double bulge, std::vector<Vec2>& run) {
    // A bulge near zero is a straight segment, so only its end point is added.
    if (std::fabs(bulge) < 1e-12) {
      run.push_back(q);
      return;
    }
    double dx = q.x - p.x, dy = q.y - p.y, chord = std::hypot(dx, dy);
    // A zero-length chord adds nothing, not even its end point.
    if (chord == 0) return;
    // The centre lies this far from the chord's midpoint: bulge 1 (a half circle) gives 0, so the
    // centre is the midpoint and the sweep is 4 * atan(1) = π, drawn in 36 steps of 5°.
    double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    Vec2 c{(p.x + q.x) / 2 - dy / chord * offset, (p.y + q.y) / 2 + dx / chord * offset};
    double r = std::hypot(p.x - c.x, p.y - c.y);
    double a0 = std::atan2(p.y - c.y, p.x - c.x), sweep = 4 * std::atan(bulge);
    int steps = std::max(4, int(std::fabs(sweep) / (kTurn / 72)));
    for (int i = 1; i <= steps; ++i) {
      double t = a0 + sweep * i / steps;
      run.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
  }

  void vertices(const std::vector<Vec2>& pts, const std::vector<double>& bulges, bool closed) {
    // A single vertex is drawn as a dot.
    if (pts.size() == 1) return dot(pts[0]);
    std::vector<Vec2> run;
    if (!pts.empty()) run.push_back(pts[0]);
    std::size_t n = pts.size();
    // A closed polyline has one more segment, whose end wraps to the first vertex by the modulo;
    // the bulge of vertex i shapes segment i, and a missing bulge counts as 0.
    for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0) && n > 1; ++i)
      bulgeSegment(pts[i], pts[(i + 1) % n], i < bulges.size() ? bulges[i] : 0, run);
    path(std::move(run));
  }

  void lwpolyline(const Groups& g) {
    std::vector<Vec2> pts;
    std::vector<double> bulges;
    double width = realAt(g, 43);
    for (const Group& x : g) {
      if (x.code == 10 && std::holds_alternative<Point>(x.value)) {
        const Point& p = std::get<Point>(x.value);
        pts.push_back({p[0], p[1]});
        bulges.push_back(0);
      } else if (x.code == 42 && !bulges.empty() && std::holds_alternative<double>(x.value)) {
        bulges.back() = std::get<double>(x.value);
      } else if ((x.code == 40 || x.code == 41) && std::holds_alternative<double>(x.value)) {
        width = std::max(width, std::get<double>(x.value));
      }
    }
    // The figure keeps the widest width met, scaled by the placing.
    out_.width = std::max(out_.width, width * at_.scale());
    vertices(pts, bulges, intAt(g, 70) & 1);
  }

  void polyline(ObjectId id, const Groups& g) {
    std::vector<Vec2> pts;
    std::vector<double> bulges;
    double width = std::max(realAt(g, 40), realAt(g, 41));
    Groups vg;
    // Vertices are the VERTEX entities that follow the POLYLINE, up to the first of another type;
    // vertices without a point are skipped.
    for (ObjectId v = db_.nextEntity(id); v && db_.view(v, nullptr, vg) && textAt(vg, 0) == L"VERTEX";
         v = db_.nextEntity(v)) {
      if (auto p = pointAt(vg, 10)) {
        pts.push_back(*p);
        bulges.push_back(realAt(vg, 42));
        width = std::max({width, realAt(vg, 40), realAt(vg, 41)});
      }
    }
    out_.width = std::max(out_.width, width * at_.scale());
    vertices(pts, bulges, intAt(g, 70) & 1);
  }

  void text(const Groups& g, bool mtext) {
    // TEXT keeps its vertical alignment in 73 and attributes keep it in 74; multiline text uses
    // neither alignment.
    int vertical = mtext ? 0 : intAt(g, textAt(g, 0) == L"TEXT" ? 73 : 74);  // attributes keep it in 74
    int horizontal = mtext ? 0 : intAt(g, 72);
    // Any alignment places text at its second point, falling back to the first when the second is
    // missing.
    auto at = pointAt(g, horizontal || vertical ? 11 : 10);
    if (!at) at = pointAt(g, 10);
    if (!at) return;
    // Aligned and fit text runs from its first point to its second: centred between them.
    if ((horizontal == 3 || horizontal == 5) && pointAt(g, 10)) {
      Vec2 first = *pointAt(g, 10);
      at = Vec2{(first.x + at->x) / 2, (first.y + at->y) / 2};
      horizontal = 1;
      vertical = 0;
    }
    if (horizontal == 4) horizontal = 1, vertical = 2;  // middle: centred both ways
    std::wstring content = textAt(g, 1);
    if (content.empty() || (intAt(g, 70) & 1)) return;  // an invisible attribute
    double height = realAt(g, 40, 1) * at_.scale();
    TextRun run{at_.apply(*at), height, realAt(g, 50) * std::numbers::pi / 180 + at_.rotation(), content,
                faceOf(textAt(g, 7)), horizontal, vertical};
    if (mtext) run.at.y -= height;  // multiline text hangs below its point
    // Its box, as wide as the characters are guessed to be.
    double w = height * 0.9 * double(content.size()), cs = std::cos(run.rotation), sn = std::sin(run.rotation);
    for (Vec2 corner : {Vec2{0, 0}, Vec2{w, 0}, Vec2{w, height}, Vec2{0, height}})
      out_.box.add({run.at.x + corner.x * cs - corner.y * sn, run.at.y + corner.x * sn + corner.y * cs});
    out_.texts.push_back(std::move(run));
  }

  // The face of a text style: its font file's name without the extension; shape fonts (.shx),
  // which this host cannot read, show in the Ming face.
  std::wstring faceOf(const std::wstring& style) const {
    // An empty style name means STANDARD; a style that is not found gives no file name and so the
    // Ming face.
    ObjectId rec = db_.record(L"STYLE", style.empty() ? L"STANDARD" : style);
    const Object* o = rec ? db_.object(rec) : nullptr;
    std::wstring file = o ? o->text(3) : L"";
    std::size_t dot = file.rfind(L'.');
    std::wstring ext = dot == std::wstring::npos ? L"" : file.substr(dot);
    if (file.empty() || ext == L".shx" || ext == L".SHX") return L"新細明體";
    return dot == std::wstring::npos ? file : file.substr(0, dot);
  }

  void insert(ObjectId id, const Groups& g, const Placing& outer, plat::Color colour, int depth) {
    // Recursion stops at kMaxBlockDepth, which also ends a block that refers to itself.
    if (depth >= kMaxBlockDepth) return;
    ObjectId block = db_.record(L"BLOCK", textAt(g, 2));
    const Object* rec = block ? db_.object(block) : nullptr;
    if (rec) {
      Vec2 base{};
      if (const Value* v = rec->find(10); v && std::holds_alternative<Point>(*v)) base = {std::get<Point>(*v)[0], std::get<Point>(*v)[1]};
      Vec2 at = pointAt(g, 10).value_or(Vec2{});
      double sx = realAt(g, 41, 1), sy = realAt(g, 42, 1), turn = realAt(g, 50) * std::numbers::pi / 180;
      double cs = std::cos(turn), sn = std::sin(turn);
      // Rotation applied after the X and Y scales, with no move yet.
      Placing local{cs * sx, -sn * sy, sn * sx, cs * sy, 0, 0};
      // The block's base point, scaled and turned, is moved onto the insertion point, so base
      // (1,1) inserted at (10,0) unscaled lands there.
      Vec2 shifted = local.apply({-base.x, -base.y});
      local.e = shifted.x + at.x;
      local.f = shifted.y + at.y;
      Placing placing = local.then(outer);
      // The insert's colour becomes the by-block colour of its members.
      for (ObjectId member : rec->entities) entity(member, placing, colour, depth + 1);
    }
    // Each member's call replaced at_, so the insert's own placing is restored before its
    // attributes.
    at_ = outer;
    // Its attributes follow it, placed where they stand.
    Groups ag;
    // Attributes are the ATTRIB entities that follow the INSERT; they carry their own positions
    // and are placed by the outer placing, not the block's.
    for (ObjectId a = db_.nextEntity(id); a && db_.view(a, nullptr, ag) && textAt(ag, 0) == L"ATTRIB"; a = db_.nextEntity(a)) {
      at_ = outer;
      text(ag, false);
    }
  }

  void mline(const Groups& g) {
    std::vector<Vec2> pts, miters;
    for (const Group& x : g) {
      if (!std::holds_alternative<Point>(x.value)) continue;
      const Point& p = std::get<Point>(x.value);
      if (x.code == 11) pts.push_back({p[0], p[1]});
      if (x.code == 13) miters.push_back({p[0], p[1]});
    }
    // Bit 2 of group 71 closes the line.
    bool closed = intAt(g, 71) & 2;
    double scale = realAt(g, 40, 1);
    int justification = intAt(g, 70);  // 0 top, 1 zero, 2 bottom: where the vertices run
    // Two lines a scale apart, set by the justification: scale 1 with justification 1 gives
    // offsets 0.5 and -0.5.
    double top = justification == 0 ? 0 : justification == 2 ? scale : scale / 2;
    for (double offset : {top, top - scale}) {
      std::vector<Vec2> line;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        // A vertex's miter direction comes from the 13 group in the same position; a missing one
        // pushes straight up along Y.
        Vec2 m = i < miters.size() ? miters[i] : Vec2{0, 1};
        line.push_back({pts[i].x + m.x * offset, pts[i].y + m.y * offset});
      }
      if (closed && !line.empty()) line.push_back(line.front());
      path(std::move(line));
    }
  }

  void ellipse(const Groups& g) {
    auto c = pointAt(g, 10);
    auto major = pointAt(g, 11);
    if (!c || !major) return;
    // The ratio is minor over major; the parameters default to a whole turn, and an end at or
    // below the start gains a turn.
    double ratio = realAt(g, 40, 1), start = realAt(g, 41, 0), end = realAt(g, 42, kTurn);
    if (end <= start) end += kTurn;
    std::vector<Vec2> pts;
    for (int i = 0; i <= 96; ++i) {
      double t = start + (end - start) * i / 96, x = std::cos(t), y = ratio * std::sin(t);
      // The minor axis is the major axis turned a quarter turn, scaled by ratio.
      pts.push_back({c->x + x * major->x - y * major->y, c->y + x * major->y + y * major->x});
    }
    path(std::move(pts));
  }

  const Database& db_;
  Figure& out_;
  Placing at_;
};

bool isModelSpaceEntity(const Database& db, ObjectId id) {
  const Object* o = db.object(id);
  // Only live entities owned by model space get a figure.
  return o && !o->erased && o->isEntity() && o->owner == db.modelSpace();
}

}  // namespace

void Extents::add(Vec2 p) {
  // The first point sets both corners.
  if (empty()) {
    x0 = x1 = p.x;
    y0 = y1 = p.y;
    return;
  }
  x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
}

void Extents::merge(const Extents& e) {
  if (e.empty()) return;
  add(Vec2{e.x0, e.y0});
  add(Vec2{e.x1, e.y1});
}

Figure figureOf(const Database& db, ObjectId id) {
  Figure f;
  f.id = id;
  // Starts unplaced at depth 0, with colour 7 standing in for the by-block colour of top-level
  // entities.
  Builder(db, f).entity(id, {}, aciColor(7), 0);
  return f;
}

struct DisplayList::Index {
  // Map nodes do not move when the map grows, so the Figure pointers in the tree stay valid until
  // the figure is erased.
  std::unordered_map<ObjectId, Figure> figures;
  bgi::rtree<Entry, bgi::rstar<16>> tree;
};

DisplayList::DisplayList() : index_(std::make_unique<Index>()) {}
DisplayList::~DisplayList() = default;
DisplayList::DisplayList(DisplayList&&) noexcept = default;
DisplayList& DisplayList::operator=(DisplayList&&) noexcept = default;

void DisplayList::build(const Database& db) {
  // The new index is built beside the old one and swapped in only when complete; figures with an
  // empty box are left out.
  auto fresh = std::make_unique<Index>();
  std::vector<Entry> entries;
  if (const Object* model = db.object(db.modelSpace()))
    for (ObjectId id : model->entities) {
      if (!isModelSpaceEntity(db, id)) continue;
      Figure f = figureOf(db, id);
      if (f.box.empty()) continue;
      const Figure& kept = fresh->figures.emplace(id, std::move(f)).first->second;
      entries.emplace_back(boxOf(kept.box), &kept, kept.color);
    }
  // The range constructor packs all entries at once instead of inserting them one by one.
  fresh->tree = bgi::rtree<Entry, bgi::rstar<16>>(entries);  // packed in one go
  index_ = std::move(fresh);
}

void DisplayList::update(const Database& db, ObjectId id) {
  auto& x = *index_;
  if (auto it = x.figures.find(id); it != x.figures.end()) {
    // Removal needs an entry equal to the one inserted, so it is rebuilt from the stored figure
    // before the figure is erased.
    x.tree.remove(Entry(boxOf(it->second.box), &it->second, it->second.color));
    x.figures.erase(it);
  }
  // An erased or moved entity is only removed; a live one is rebuilt and inserted again.
  if (!isModelSpaceEntity(db, id)) return;
  Figure f = figureOf(db, id);
  if (f.box.empty()) return;
  const Figure& kept = x.figures.emplace(id, std::move(f)).first->second;
  x.tree.insert(Entry(boxOf(kept.box), &kept, kept.color));
}

void DisplayList::forEachIn(const Extents& box, const std::function<void(const Figure&)>& visit) const {
  forEachIn(box, [&](const Extents&, plat::Color, const Figure& f) { visit(f); });
}

void DisplayList::forEachIn(const Extents& box, const Visitor& visit) const {
  if (box.empty()) return;
  auto& x = *index_;
  // The visitor gets the box from the tree and the colour stored beside it, so a figure drawn as a
  // dot needs no lookup.
  for (auto it = x.tree.qbegin(bgi::intersects(boxOf(box))); it != x.tree.qend(); ++it) {
    const Box& b = std::get<0>(*it);
    visit({b.min_corner().get<0>(), b.min_corner().get<1>(), b.max_corner().get<0>(), b.max_corner().get<1>()},
          std::get<2>(*it), *std::get<1>(*it));
  }
}

const Figure* DisplayList::find(ObjectId id) const {
  auto it = index_->figures.find(id);
  return it == index_->figures.end() ? nullptr : &it->second;
}

Extents DisplayList::extents() const {
  Extents e;
  // An empty tree gives empty extents rather than Boost's bounds of nothing.
  if (index_->tree.empty()) return e;
  Box b = index_->tree.bounds();
  e.add(Vec2{b.min_corner().get<0>(), b.min_corner().get<1>()});
  e.add(Vec2{b.max_corner().get<0>(), b.max_corner().get<1>()});
  return e;
}

std::size_t DisplayList::size() const { return index_->figures.size(); }

}  // namespace host::view
