// The drawing view's picture, its zoom and pan, and picking.
#include "drawing_view.h"

#include <cmath>
#include <cwchar>

#include "db/ucs.h"
#include "host/editor.h"
#include "main_window.h"
#include "platform/format.h"
#include "selection/entity_shape.h"
#include "view/command_line_view.h"

namespace host {

namespace {

// Background, cursor cross, snap marker and rubber band.
constexpr plat::Color kGround = plat::rgb(33, 40, 48), kCrosshair = plat::rgb(170, 170, 170),
                      kMarker = plat::rgb(255, 200, 0), kBand = plat::rgb(200, 200, 200);
// Each wheel notch multiplies the scale by this; notches the other way divide by it.
constexpr double kWheelStep = 1.25;
constexpr int kDefaultAperture = 10;  // pixels

// OSMODE's bits and the snap points they take.
enum Snap { kEnd = 1, kMid = 2, kCen = 4, kNod = 8, kQua = 16, kIns = 64, kNea = 512, kOff = 16384 };

// A picked point as the prompt reads it typed: "x,y,z" in the current user coordinate system.
std::wstring typedPoint(view::Vec2 world) {
  // %.17g keeps enough digits that reading the typed text back gives the same doubles.
  Point p{world.x, world.y, 0};
  if (Database* db = currentDatabase()) p = worldToUcs(currentUcs(db->vars()), p);
  return plat::format(L"%.17g,%.17g,%.17g", p[0], p[1], p[2]);
}

}  // namespace

DrawingView::~DrawingView() {
  // Detaches from each database that state() attached to.
  for (auto& [db, s] : states_) db->removeReactor(this);
}

plat::Rect DrawingView::drawingArea() const {
  plat::Rect r = clientRect();
  // The status strip takes the bottom kStatusHeight pixels. max keeps bottom from going above top
  // in a window shorter than the strip.
  return {r.left, r.top, r.right, std::max(r.top, r.bottom - kStatusHeight)};
}

// One state per database, made on first use. Making it attaches this view as reactor, builds the
// list and fits the view to its extents. A stale list is rebuilt whole. The window size is
// refreshed on every call, so the returned transform always has the current size.
DrawingView::DrawingState* DrawingView::state() {
  Database* db = currentDatabase();
  if (!db) return nullptr;
  plat::Rect area = drawingArea();
  auto [it, fresh] = states_.try_emplace(db);
  DrawingState& s = it->second;
  if (fresh) {
    db->addReactor(this);
    s.list.build(*db);
    s.view = view::ViewTransform::showing(s.list.extents(), area.width(), area.height());
  } else if (s.stale) {
    s.list.build(*db);
    s.stale = false;
  }
  s.view.width = std::max(1, area.width());
  s.view.height = std::max(1, area.height());
  return &s;
}

const view::ViewTransform& DrawingView::transform() {
  // Returned when there is no current database.
  static const view::ViewTransform none;
  DrawingState* s = state();
  return s ? s->view : none;
}

void DrawingView::setView(const view::ViewTransform& v) {
  DrawingState* s = state();
  // An unchanged view adds nothing to the history. The history holds at most 10 views, dropping
  // the oldest.
  if (!s || v == s->view) return;
  s->previous.push_back(s->view);
  if (s->previous.size() > 10) s->previous.erase(s->previous.begin());
  s->view = v;
}

void DrawingView::zoomExtents() {
  if (DrawingState* s = state()) setView(view::ViewTransform::showing(s->list.extents(), s->view.width, s->view.height));
}

void DrawingView::zoomWindow(view::Vec2 a, view::Vec2 b) {
  DrawingState* s = state();
  if (!s) return;
  view::Extents box;
  box.add(a);
  box.add(b);
  setView(view::ViewTransform::showing(box, s->view.width, s->view.height));
}

bool DrawingView::zoomPrevious() {
  DrawingState* s = state();
  if (!s || s->previous.empty()) return false;
  // Restores directly, not through setView, so going back does not push onto the history.
  s->view = s->previous.back();
  s->previous.pop_back();
  return true;
}

void DrawingView::changed(Database& db, ObjectId id) {
  auto it = states_.find(&db);
  if (it == states_.end()) return;
  DrawingState& s = it->second;
  // Every notification bumps the revision, so the cached picture is repainted even when the list
  // is left as it is.
  ++s.revision;
  // A vertex or attribute changes its entity; an entity of a block, a layer or a text style may
  // change any figure; other objects (dictionaries, tables' other records) none.
  const Object* o = db.object(id);
  // A model-space entity, or an object no longer found, updates its own figure. A child of an
  // entity updates its owner's figure. An entity elsewhere, a layer or a style marks the list
  // stale. Anything else is ignored.
  if (o && o->owner != db.modelSpace()) {
    const Object* owner = db.object(o->owner);
    if (owner && owner->isEntity())
      id = owner->id;
    else if (o->isEntity() || o->type == L"LAYER" || o->type == L"STYLE")
      s.stale = true;
    else
      return;
  }
  // A stale list is skipped here, since the rebuild in state() covers every change.
  if (!s.stale) s.list.update(db, id);
}

void DrawingView::goodbye(Database& db) {
  states_.erase(&db);
  // Forces a repaint, so the cache never matches a database that is gone.
  if (cache_.db == &db) cache_.db = nullptr;
}

void DrawingView::onSize() { cache_.db = nullptr; }

// The figures are painted into a bitmap kept until the database, revision, view or size changes.
// The band, cross and markers are drawn over the blit on every paint, so moving the mouse costs no
// repaint of the figures.
void DrawingView::onPaint(plat::DC& dc) {
  plat::Rect area = drawingArea();
  DrawingState* s = state();
  if (!s) {
    dc.fillRect(clientRect(), kGround);
    return;
  }
  Database* db = currentDatabase();
  if (cache_.db != db || cache_.revision != s->revision || !(cache_.view == s->view) ||
      cache_.picture.width() != area.width() || cache_.picture.height() != area.height()) {
    cache_ = {db, s->revision, s->view, plat::Bitmap(area.width(), area.height(), kGround)};
    plat::DC picture(cache_.picture);
    view::paintFigures(picture, s->list, s->view);
  }
  dc.bitBlt(0, 0, cache_.picture);
  const editor::Pointing& asked = editor::pointing();
  if (area.contains(mouse_)) {
    if (asked.base && asked.kind != editor::Pointing::Nothing) {  // the rubber band from the base point
      view::Vec2 b = s->view.toScreen({(*asked.base)[0], (*asked.base)[1]});
      dc.setPen({kBand, 1, plat::PenStyle::Dot});
      view::Vec2 from = b, to{double(mouse_.x), double(mouse_.y)};
      // The band is a rectangle for a corner, and a line clipped to the drawing area otherwise.
      // The +1 takes in the far edge.
      if (asked.kind == editor::Pointing::Corner) {
        dc.setBrush({0, true});
        dc.rectangle({int(std::min(from.x, to.x)), int(std::min(from.y, to.y)), int(std::max(from.x, to.x)) + 1,
                      int(std::max(from.y, to.y)) + 1});
      } else if (view::clipSegment(from, to, 0, 0, area.width(), area.height())) {
        dc.line({int(from.x), int(from.y)}, {int(to.x), int(to.y)});
      }
    }
    dc.setPen({kCrosshair, 1});
    dc.line({area.left, mouse_.y}, {area.right, mouse_.y});
    dc.line({mouse_.x, area.top}, {mouse_.x, area.bottom});
    // A 9 by 9 pick box around the cursor when an entity is asked for.
    if (asked.kind == editor::Pointing::Entity) dc.frameRect({mouse_.x - 4, mouse_.y - 4, mouse_.x + 5, mouse_.y + 5}, kCrosshair);
    if (asked.kind == editor::Pointing::Point || asked.kind == editor::Pointing::Corner)
      if (auto snapped = snap(mouse_, *s)) {
        view::Vec2 m = s->view.toScreen(*snapped);
        dc.frameRect({int(m.x) - 5, int(m.y) - 5, int(m.x) + 6, int(m.y) + 6}, kMarker);
      }
  }
  paintStatus(dc, *s);
}

void DrawingView::paintStatus(plat::DC& dc, const DrawingState& s) {
  plat::Rect r = clientRect();
  plat::Rect bar{r.left, r.bottom - kStatusHeight, r.right, r.bottom};
  dc.fillRect(bar, plat::colors::face);
  dc.fillRect({bar.left, bar.top, bar.right, bar.top + 1}, plat::colors::border);
  std::wstring where;
  if (drawingArea().contains(mouse_)) {
    // +0.5 reads the world point at the pixel's centre. z is always shown as 0.
    view::Vec2 w = s.view.toWorld({mouse_.x + 0.5, mouse_.y + 0.5});
    where = plat::format(L"%.4f, %.4f, %.4f", w.x, w.y, 0.0);
  }
  dc.setTextColor(plat::colors::text);
  dc.drawText({bar.left + 6, bar.top + 1, bar.right, bar.bottom}, where, plat::DT_SINGLELINE | plat::DT_VCENTER);
}

// The snap point nearest the cursor within the aperture, of the kinds OSMODE asks for.
std::optional<view::Vec2> DrawingView::snap(plat::Point p, DrawingState& s) {
  Database* db = currentDatabase();
  if (!db) return std::nullopt;
  int mode = db->vars().getInt(L"OSMODE");
  if (mode == 0 || (mode & kOff)) return std::nullopt;
  int aperture = kDefaultAperture;
  host::Value v;
  if (db->vars().get(L"APERTURE", v) == RTNORM)
    if (auto a = std::get_if<short>(&v)) aperture = std::max<int>(1, *a);
  view::Vec2 at = s.view.toWorld({p.x + 0.5, p.y + 0.5});
  // In world units: 10 pixels at 4 pixels a unit reach 2.5 units.
  double reach = aperture / s.view.scale;
  view::Extents around;
  around.add({at.x - reach, at.y - reach});
  around.add({at.x + reach, at.y + reach});
  std::optional<view::Vec2> best;
  // Starting at reach keeps only points within the aperture's circle. With <=, a later point at
  // the same distance replaces an earlier one.
  double bestDistance = reach;
  auto consider = [&](const Point& q) {
    double d = std::hypot(q[0] - at.x, q[1] - at.y);
    if (d <= bestDistance) best = view::Vec2{q[0], q[1]}, bestDistance = d;
  };
  s.list.forEachIn(around, [&](const view::Figure& f) {
    selection::Shape shape = selection::shapeOf(*db, f.id);
    auto distance = selection::distanceTo(shape, {at.x, at.y, 0});
    // The boxes meeting is not enough: the shape itself must come within reach.
    if (!distance || *distance > reach) return;
    const std::pair<int, const std::vector<Point>*> kinds[] = {{kEnd, &shape.ends}, {kMid, &shape.mids},
        {kCen, &shape.centers}, {kNod, &shape.nodes}, {kQua, &shape.quadrants}, {kIns, &shape.inserts}};
    for (auto [bit, points] : kinds)
      if (mode & bit)
        for (const Point& q : *points) consider(q);
    // Nearest is tried only while no snap point has been found, so a point found on an earlier
    // figure shuts it out for later ones.
    if ((mode & kNea) && !best)
      if (auto q = selection::nearestPoint(shape, {at.x, at.y, 0})) consider(*q);
  });
  return best;
}

std::optional<view::Vec2> DrawingView::pickAt(plat::Point p) {
  DrawingState* s = state();
  const editor::Pointing& asked = editor::pointing();
  if (!s || asked.kind == editor::Pointing::Nothing) return std::nullopt;
  view::Vec2 at = s->view.toWorld({p.x + 0.5, p.y + 0.5});
  if (asked.kind == editor::Pointing::Entity) {
    // The entity nearest the click within the pick box: the point on it, so the pick finds it.
    Database* db = currentDatabase();
    // Used when PICKBOX is not held as a short.
    int pickbox = 3;
    host::Value v;
    if (db->vars().get(L"PICKBOX", v) == RTNORM)
      if (auto a = std::get_if<short>(&v)) pickbox = std::max<int>(1, *a);
    double reach = pickbox / s->view.scale, bestDistance = reach;
    view::Extents around;
    around.add({at.x - reach, at.y - reach});
    around.add({at.x + reach, at.y + reach});
    std::optional<view::Vec2> on;
    s->list.forEachIn(around, [&](const view::Figure& f) {
      selection::Shape shape = selection::shapeOf(*db, f.id);
      auto q = selection::nearestPoint(shape, {at.x, at.y, 0});
      // With no nearest point the distance lies past reach, so the figure is never chosen.
      double d = q ? std::hypot((*q)[0] - at.x, (*q)[1] - at.y) : reach + 1;
      if (q && d <= bestDistance) on = view::Vec2{(*q)[0], (*q)[1]}, bestDistance = d;
    });
    // Nothing within the pick box leaves the raw click point.
    return on.value_or(at);
  }
  // Point and corner answers take the snap point when there is one, else the raw point.
  return snap(p, *s).value_or(at);
}

void DrawingView::onMouseMove(plat::Point p) {
  if (panning_) {
    if (DrawingState* s = state()) {
      // Dragging moves the centre the other way, and y flips because screen y runs down. Dragging
      // 20 pixels right at 4 pixels a unit moves the centre 5 units left.
      s->view.centre.x -= (p.x - panFrom_.x) / s->view.scale;
      s->view.centre.y += (p.y - panFrom_.y) / s->view.scale;
    }
    panFrom_ = p;
  }
  mouse_ = p;
}

void DrawingView::onMouseDown(plat::MouseButton button, plat::Point p) {
  mouse_ = p;
  if (button == plat::MouseButton::Middle) {
    if (DrawingState* s = state()) setView(s->view);  // the view before the pan, for ZOOM Previous
    panning_ = true;
    panFrom_ = p;
    setCapture();
    return;
  }
  // Only a left click inside the drawing area while the command line is taking input answers the
  // prompt.
  if (button != plat::MouseButton::Left || !drawingArea().contains(p)) return;
  auto* main = dynamic_cast<MainWindow*>(parent());
  if (!main || !main->commandLine().entering()) return;
  if (auto picked = pickAt(p)) main->commandLine().answer(typedPoint(*picked));
}

void DrawingView::onMouseUp(plat::MouseButton button, plat::Point p) {
  if (button == plat::MouseButton::Middle && panning_) {
    panning_ = false;
    // Capture is released only if this view still holds it.
    if (capture() == this) releaseCapture();
  }
}

bool DrawingView::onMouseWheel(int notches) {
  DrawingState* s = state();
  if (!s || notches == 0) return false;
  // The point under the cursor stays where it is.
  plat::Point at = drawingArea().contains(mouse_) ? mouse_ : plat::Point{s->view.width / 2, s->view.height / 2};
  view::Vec2 fixed = s->view.toWorld({at.x + 0.5, at.y + 0.5});
  view::ViewTransform next = s->view;
  // Two notches multiply the scale by 1.5625.
  next.scale *= std::pow(kWheelStep, notches);
  view::Vec2 moved = next.toWorld({at.x + 0.5, at.y + 0.5});
  // Moving the centre by the drift puts the fixed world point back under the same pixel.
  next.centre.x += fixed.x - moved.x;
  next.centre.y += fixed.y - moved.y;
  setView(next);
  return true;
}

}  // namespace host
