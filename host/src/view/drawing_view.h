// The drawing view: the current drawing's model space on a dark ground, in the drawing's colours.
// The wheel zooms about the cursor, the middle button pans, a crosshair follows the mouse and the
// status line under the view gives the cursor's drawing coordinates. While a prompt asks for a
// point, a corner or an entity, a left click answers it, snapping as OSMODE asks. Each drawing
// keeps its own view; the picture is redrawn only when the view or the drawing changed.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "db/database.h"
#include "display_list.h"
#include "drawing_painter.h"
#include "platform/window.h"

namespace host {

class DrawingView : public plat::Window, public DatabaseReactor {
 public:
  static constexpr int kStatusHeight = 20;
  ~DrawingView() override;

  // ZOOM: the drawing's extents; a window given by two world corners; the view before.
  void zoomExtents();
  void zoomWindow(view::Vec2 a, view::Vec2 b);
  bool zoomPrevious();  // false when there is no earlier view
  // The current drawing's view (its size is the drawing area's).
  const view::ViewTransform& transform();
  // The answer a left click at a point of the view gives the prompt that asks now: the picked
  // point, snapped, in world coordinates; nullopt when nothing is asked.
  std::optional<view::Vec2> pickAt(plat::Point p);

  void onPaint(plat::DC& dc) override;
  void onSize() override;
  void onMouseMove(plat::Point p) override;
  void onMouseDown(plat::MouseButton button, plat::Point p) override;
  void onMouseUp(plat::MouseButton button, plat::Point p) override;
  bool onMouseWheel(int notches) override;
  void onCaptureLost() override { panning_ = false; }

  void objectAppended(Database& db, ObjectId id) override { changed(db, id); }
  void objectModified(Database& db, ObjectId id) override { changed(db, id); }
  void objectErased(Database& db, ObjectId id, bool) override { changed(db, id); }
  void goodbye(Database& db) override;

 private:
  struct DrawingState {
    view::DisplayList list;
    view::ViewTransform view;
    std::vector<view::ViewTransform> previous;
    unsigned revision = 0;
    bool stale = false;  // a block's definition changed: every figure is made again
  };
  DrawingState* state();  // the current drawing's, made on first use; null without a drawing
  void setView(const view::ViewTransform& v);
  void changed(Database& db, ObjectId id);
  plat::Rect drawingArea() const;
  std::optional<view::Vec2> snap(plat::Point p, DrawingState& s);
  void paintStatus(plat::DC& dc, const DrawingState& s);

  std::map<Database*, DrawingState> states_;
  struct Cache {
    Database* db = nullptr;
    unsigned revision = 0;
    view::ViewTransform view;
    plat::Bitmap picture;
  } cache_;
  plat::Point mouse_{-1, -1};
  bool panning_ = false;
  plat::Point panFrom_;
};

}  // namespace host
