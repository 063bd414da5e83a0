// The ZOOM command: Extents, Previous, Window (also two corners given at once), on the drawing
// view of the main window. Corners are given in the current user coordinate system, as at any
// prompt, and may be picked in the view.
#include "db/ucs.h"
#include "host/editor.h"
#include "host/session.h"
#include "host_commands.h"
#include "main_window.h"
#include "view/drawing_view.h"

namespace host {

namespace {

view::Vec2 worldOf(Database& db, const Point& given) {
  Point w = ucsToWorld(currentUcs(db.vars()), given);
  return {w[0], w[1]};
}

CommandEnd zoomWindow(CommandInput& input, Database& db, DrawingView& view, std::optional<Point> first) {
  if (!first) {
    editor::PointingScope pointing({editor::Pointing::Point, std::nullopt});
    Reply r = input.ask(L"\n指定第一角點: ", {}, kPoint);
    if (r.kind != Reply::Point) return CommandEnd::Cancelled;
    first = r.point;
  }
  editor::PointingScope pointing({editor::Pointing::Corner, ucsToWorld(currentUcs(db.vars()), *first)});
  Reply r = input.ask(L"\n指定對角點: ", {}, kPoint);
  if (r.kind != Reply::Point) return CommandEnd::Cancelled;
  view.zoomWindow(worldOf(db, *first), worldOf(db, r.point));
  return CommandEnd::Done;
}

}  // namespace

CommandEnd zoomCommand(CommandInput& input, Database& db) {
  auto* main = Session::active() ? dynamic_cast<MainWindow*>(Session::active()->mainWindow()) : nullptr;
  if (!main) return CommandEnd::Cancelled;
  DrawingView& view = main->drawingView();
  enum { Extents, Previous, Window };
  Reply r;
  {
    editor::PointingScope pointing({editor::Pointing::Point, std::nullopt});
    r = input.ask(L"\n指定視窗角點，或 [實際範圍(E)/前一個(P)/視窗(W)] <實際範圍>: ", {L"Extents", L"Previous", L"Window"},
                  kPoint);
  }
  if (r.kind == Reply::Missing) return CommandEnd::Cancelled;
  if (r.kind == Reply::Point) return zoomWindow(input, db, view, r.point);
  if (r.kind == Reply::Keyword && r.keyword == Window) return zoomWindow(input, db, view, std::nullopt);
  if (r.kind == Reply::Keyword && r.keyword == Previous) {
    if (!view.zoomPrevious()) Session::active()->print(L"\n沒有前一個視圖。");
    return CommandEnd::Done;
  }
  view.zoomExtents();
  return CommandEnd::Done;
}

}  // namespace host
