// The case register through the tray program, on a central register of 10 000 cases:
//
// - BM_CaseList_10000: from the case list's query to a filled list — sql's round trip to the
//   tray, SQLite, the result file written and read, the rows parsed and put into a list view
//   (the goal: under 100 ms);
// - BM_CaseListQueryOnly_10000: the tray's share of it (query and result file);
// - BM_SqlRoundTrip_Empty beside BM_BareSqlite_Empty: one `sql` with an empty answer against the
//   same statement run by SQLite directly on the same database file; their ratio is what the
//   bridge costs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>

#include "case_register.h"
#include "host/session.h"
#include "installed_machine.h"
#include "platform/controls.h"
#include "platform/files.h"

namespace {

constexpr int kCases = 10000;
constexpr const wchar_t* kEmptyQuery = L"select dir from project where dir = 'none'";

// A session with kcCore loaded (the tray started) and the central register holding the cases.
host::Session& session() {
  kcbench::installedMachine();
  static host::Session* s = [] {
    auto* created = new host::Session(host::SessionOptions{[](std::wstring_view) {}, false});
    if (!created->loadModule(L"kcCore")) std::abort();
    created->eval(L"(setq kdir \"C:\\\\KORA_CAD\\\\\")");
    created->eval(L"(open_db kdir)");
    created->eval(
        L"(sql \"with recursive c(x) as (select 1 union all select x+1 from c where x < " +
        std::to_wstring(kCases) +
        L") insert into project select 'C:\\\\案件\\\\' || x || '\\\\', '業主' || x, '案件名稱' || x from c\")");
    return created;
  }();
  return *s;
}

void BM_CaseList_10000(benchmark::State& state) {
  session();
  casemgr::RegisterLayer layer(L"C:\\KORA_CAD\\Def\\");
  casemgr::CaseRegister reg(layer, L"C:\\KORA_CAD\\");
  plat::ListView list;
  list.create(nullptr, 2055, L"", {0, 0, 800, 600}, plat::LVS_REPORT);
  for (int c = 0; c < 3; ++c) list.insertColumn(c, {L"", 380});
  std::size_t shown = 0;
  for (auto _ : state) {
    auto cases = reg.cases(casemgr::CaseSort::Dir);
    list.deleteAllItems();
    for (const auto& c : cases) {
      int i = list.insertItem(list.itemCount(), c.folder);
      list.setItemText(i, 1, c.client);
      list.setItemText(i, 2, c.name);
    }
    shown = cases.size();
  }
  if (shown != std::size_t(kCases)) state.SkipWithError("the case list is not whole");
  state.counters["cases"] = double(shown);
}
BENCHMARK(BM_CaseList_10000)->Unit(benchmark::kMillisecond);

// The tray's part of the case list alone: the query and the result file, without reading it.
void BM_CaseListQueryOnly_10000(benchmark::State& state) {
  host::Session& s = session();
  std::wstring call =
      L"(sql \"select dir,client,project from project where dir <> '' and dir <> 'DBF_Ver' order by dir\")";
  for (auto _ : state) benchmark::DoNotOptimize(s.eval(call));
}
BENCHMARK(BM_CaseListQueryOnly_10000)->Unit(benchmark::kMillisecond);

void BM_SqlRoundTrip_Empty(benchmark::State& state) {
  host::Session& s = session();
  std::wstring call = std::wstring(L"(sql \"") + kEmptyQuery + L"\")";
  for (auto _ : state) benchmark::DoNotOptimize(s.eval(call));
}
BENCHMARK(BM_SqlRoundTrip_Empty)->Unit(benchmark::kMicrosecond);

void BM_BareSqlite_Empty(benchmark::State& state) {
  session();
  auto file = plat::resolve(L"C:\\KORA_CAD\\KCAD.db");
  sqlite3* db = nullptr;
  if (!file || sqlite3_open_v2(file->c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("no central register");
    return;
  }
  std::string query = "select dir from project where dir = 'none'";
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqlite_Empty)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
