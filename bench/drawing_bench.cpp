// Drawings of many area labels: the time from a polyline's change to its label's rewrite, at
// 1 000, 10 000 and 100 000 linked polylines (the label is found through its handle, so the time
// should stay flat), and saving and opening the drawing as DXF beside ezdxf's readfile and saveas
// of the same file in the same run (counters ezdxf_read_s and ezdxf_save_s, and the ratios
// ezdxf/ours; the goal is 20 or more). 100 000 labels take a few gigabytes of memory:
//   build/bin/drawing_bench --benchmark_filter='LabelRewrite/1000$|LabelRewrite/10000$'
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "db/undo.h"
#include "dxf/dxf_file.h"
#include "host/acdb.h"
#include "host/document.h"
#include "host/session.h"
#include "installed_machine.h"

namespace {

using host::Groups;
using host::Point;

host::Session& session() {
  kcbench::installedMachine();
  static host::Session* s = [] {
    auto* created = new host::Session(host::SessionOptions{[](std::wstring_view) {}, false});
    if (!created->loadModule(L"kcAreaWatch")) std::abort();
    return created;
  }();
  return *s;
}

std::wstring handleOf(host::Database& db, host::ObjectId id) { return host::handleText(db.object(id)->handle); }

// A new drawing of n closed polylines, each linked to a label of four attributes; returns the
// middle polyline.
host::ObjectId drawingOfLabels(host::Database& db, int n) {
  db.undo().setEnabled(false, false);
  db.vars().setReadOnly(L"INSUNITS", short(5));
  db.registerApp(L"K_Area");
  db.make({{0, std::wstring(L"BLOCK")}, {2, std::wstring(L"SPACE")}, {10, Point{}}});
  db.make({{0, std::wstring(L"POINT")}, {10, Point{}}});
  db.make({{0, std::wstring(L"ENDBLK")}});
  host::ObjectId middle = 0;
  for (int i = 0; i < n; ++i) {
    double x = (i % 1000) * 1500.0, y = (i / 1000) * 1500.0;
    host::ObjectId poly = 0, label = 0;
    db.make({{0, std::wstring(L"LWPOLYLINE")}, {70, short(1)}, {10, Point{x, y, 0}}, {10, Point{x + 1000, y, 0}},
             {10, Point{x + 1000, y + 1000, 0}}, {10, Point{x, y + 1000, 0}}},
            &poly);
    db.make({{0, std::wstring(L"INSERT")}, {2, std::wstring(L"SPACE")}, {66, short(1)}, {10, Point{x, y, 0}},
             {-3, {}}, {1001, std::wstring(L"K_Area")}, {1005, handleOf(db, poly)}},
            &label);
    for (int a = 0; a < 4; ++a)
      db.make({{0, std::wstring(L"ATTRIB")}, {10, Point{x, y, 0}}, {40, 1.0}, {1, std::wstring(L"")},
               {2, std::wstring(L"A") + std::to_wstring(a)}});
    db.make({{0, std::wstring(L"SEQEND")}});
    db.modify({{-1, host::Ref{poly}}, {-3, {}}, {1001, std::wstring(L"K_Area")}, {1005, handleOf(db, label)}});
    if (i == n / 2) middle = poly;
  }
  return middle;
}

void BM_LabelRewrite(benchmark::State& state) {
  host::Session& s = session();
  host::Document& doc = s.newDocument();
  host::Database& db = doc.database();
  host::ObjectId poly = drawingOfLabels(db, static_cast<int>(state.range(0)));
  double width = 1000;
  for (auto _ : state) {
    width = width == 1000 ? 1200 : 1000;
    const Point& first = std::get<Point>(db.object(poly)->records[0].value);
    db.modify({{-1, host::Ref{poly}}, {10, first}, {10, Point{first[0] + width, first[1], 0}},
               {10, Point{first[0] + width, first[1] + 1000, 0}}, {10, Point{first[0], first[1] + 1000, 0}}});
  }
  state.SetItemsProcessed(state.iterations());
  s.closeDocument(doc);
}
BENCHMARK(BM_LabelRewrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ezdxf's own times for reading the file and saving it again, in seconds.
std::pair<double, double> ezdxfTimes(const std::filesystem::path& file) {
  auto script = std::filesystem::temp_directory_path() / "kc_ezdxf_time.py";
  std::ofstream(script) << "import ezdxf,sys,time\n"
                           "t=time.perf_counter(); d=ezdxf.readfile(sys.argv[1]); r=time.perf_counter()-t\n"
                           "t=time.perf_counter(); d.saveas(sys.argv[1]+'.ez.dxf'); w=time.perf_counter()-t\n"
                           "print(r, w)\n";
  std::string command = "/usr/bin/python3 " + script.string() + " " + file.string();
  FILE* pipe = popen(command.c_str(), "r");
  double r = 0, w = 0;
  if (pipe) {
    if (std::fscanf(pipe, "%lf %lf", &r, &w) != 2) r = w = 0;
    pclose(pipe);
  }
  return {r, w};
}

void BM_DxfSaveAndOpen(benchmark::State& state) {
  host::Session& s = session();
  host::Document& doc = s.newDocument();
  drawingOfLabels(doc.database(), static_cast<int>(state.range(0)));
  auto file = std::filesystem::temp_directory_path() / "kc_drawing_bench.dxf";
  double save = 0, open = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::string bytes = host::dxf::write(doc.database(), host::dxf::Version::R2018);
    auto t1 = std::chrono::steady_clock::now();
    host::Database fresh;
    host::dxf::read(bytes, fresh);
    auto t2 = std::chrono::steady_clock::now();
    save += std::chrono::duration<double>(t1 - t0).count();
    open += std::chrono::duration<double>(t2 - t1).count();
    std::ofstream(file, std::ios::binary) << bytes;
  }
  save /= state.iterations();
  open /= state.iterations();
  auto [ezRead, ezSave] = ezdxfTimes(file);
  state.counters["save_s"] = save;
  state.counters["open_s"] = open;
  state.counters["ezdxf_read_s"] = ezRead;
  state.counters["ezdxf_save_s"] = ezSave;
  state.counters["open_ratio"] = open > 0 ? ezRead / open : 0;
  state.counters["save_ratio"] = save > 0 ? ezSave / save : 0;
  s.closeDocument(doc);
}
BENCHMARK(BM_DxfSaveAndOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
