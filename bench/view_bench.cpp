// The drawing view's redraw: a whole frame of a drawing of 10 000 and 100 000 entities (lines,
// circles, arcs, closed polylines with a bulge, texts) at its extents, and one pan step at
// 100 000 entities zoomed in eight times (the view draws only what its R-tree finds there). The
// frame time is the time; the counter fps is frames a second. The goal is 30 fps or better at
// 100 000 entities.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "db/database.h"
#include "db/undo.h"
#include "platform/dc.h"
#include "view/display_list.h"
#include "view/drawing_painter.h"

namespace {

using host::Point;

constexpr int kWidth = 1270, kHeight = 640;  // the drawing area of a 1280 by 800 main window

// A drawing of n entities in rooms of 4 by 4 metres, 100 rooms a row.
std::unique_ptr<host::Database> drawingOf(int n) {
  auto db = std::make_unique<host::Database>();
  db->undo().setEnabled(false, false);
  for (int i = 0; i < n; ++i) {
    double x = (i / 5 % 100) * 4000.0, y = (i / 500) * 4000.0;
    auto text = [](const wchar_t* s) { return host::Value(std::wstring(s)); };
    switch (i % 5) {
      case 0: db->make({{0, text(L"LINE")}, {10, Point{x, y, 0}}, {11, Point{x + 3500, y + 200, 0}}, {62, short(1)}}); break;
      case 1: db->make({{0, text(L"CIRCLE")}, {10, Point{x + 2000, y + 2000, 0}}, {40, 600.0}, {62, short(3)}}); break;
      case 2: db->make({{0, text(L"ARC")}, {10, Point{x + 1000, y + 3000, 0}}, {40, 700.0}, {50, 0.0}, {51, 90.0}}); break;
      case 3:
        db->make({{0, text(L"LWPOLYLINE")}, {70, short(1)}, {10, Point{x, y, 0}}, {10, Point{x + 3800, y, 0}},
                  {42, 0.2}, {10, Point{x + 3800, y + 3800, 0}}, {10, Point{x, y + 3800, 0}}, {62, short(5)}});
        break;
      default: db->make({{0, text(L"TEXT")}, {10, Point{x + 300, y + 1500, 0}}, {40, 250.0}, {1, text(L"臥室 A-101")}}); break;
    }
  }
  return db;
}

struct Scene {
  std::unique_ptr<host::Database> db;
  host::view::DisplayList list;
};

Scene& sceneOf(int n) {
  static std::map<int, Scene> scenes;
  auto [it, fresh] = scenes.try_emplace(n);
  if (fresh) {
    it->second.db = drawingOf(n);
    it->second.list.build(*it->second.db);
  }
  return it->second;
}

void frame(const Scene& s, const host::view::ViewTransform& view, plat::Bitmap& picture) {
  std::fill(picture.pixels().begin(), picture.pixels().end(), plat::rgb(33, 40, 48));
  plat::DC dc(picture);
  host::view::paintFigures(dc, s.list, view);
}

void BM_RedrawAtExtents(benchmark::State& state) {
  Scene& s = sceneOf(int(state.range(0)));
  auto view = host::view::ViewTransform::showing(s.list.extents(), kWidth, kHeight);
  plat::Bitmap picture(kWidth, kHeight);
  for (auto _ : state) frame(s, view, picture);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RedrawAtExtents)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PanStep(benchmark::State& state) {
  Scene& s = sceneOf(int(state.range(0)));
  auto view = host::view::ViewTransform::showing(s.list.extents(), kWidth, kHeight);
  view.scale *= 8;
  plat::Bitmap picture(kWidth, kHeight);
  for (auto _ : state) {
    view.centre.x += 20 / view.scale;  // the middle button dragged 20 pixels
    frame(s, view, picture);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PanStep)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
