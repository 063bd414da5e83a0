// The case register through the tray program, on a central register of 10 000 cases, with the
// registers on each storage in the same run — SQLite files, then a PostgreSQL server of the
// run's own (a Unix socket on this machine) — and the ratio of the two case lists at the end:
//
// - BM_CaseList_10000/<storage>: from the case list's query to a filled list — sql's round trip
//   to the tray, the register, the result file written and read, the rows parsed and put into a
//   list view (the goal: under 100 ms);
// - BM_CaseListQueryOnly_10000/<storage>: the tray's share of it (query and result file);
// - BM_SqlRoundTrip_Empty/<storage> beside BM_BareSqlite_Empty: one `sql` with an empty answer
//   against the same statement run by SQLite directly on the same database file; their ratio is
//   what the bridge costs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include "case_register.h"
#include "host/session.h"
#include "installed_machine.h"
#include "pg_server.h"
#include "platform/controls.h"
#include "platform/copydata.h"
#include "platform/files.h"
#include "platform/process_start.h"
#include "server_address.h"

namespace {

using traytest::Storage;

constexpr int kCases = 10000;
constexpr const wchar_t* kEmptyQuery = L"select dir from project where dir = 'none'";
constexpr const wchar_t* kTrayTitle = L"KORA CAD 系統匣程式";

// Ends the running tray and waits until it is gone, so the next host start brings a new one.
void endTray() {
  auto tray = plat::findMachineWindow(kTrayTitle);
  if (!tray) return;
  plat::sendPortMessage(*tray, plat::WM_CLOSE, 0, {}, std::chrono::milliseconds(2000));
  for (int i = 0; i < 500 && (plat::processRunning(tray->process) || plat::findMachineWindow(kTrayTitle)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// A session with kcCore loaded (the tray started on `storage`) and the central register holding
// the cases. Switching storage ends the tray, so the storages are measured one after the other.
host::Session& session(Storage storage) {
  kcbench::installedMachine();
  static std::unique_ptr<host::Session> current;
  static Storage currentStorage;
  static std::unique_ptr<traytest::PgServer> server;
  if (current && currentStorage == storage) return *current;
  current.reset();
  endTray();
  if (storage == Storage::Postgres) {
    try {
      server = std::make_unique<traytest::PgServer>();
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      std::abort();
    }
    tray::nameRegisterServer(server->conninfo());
  } else {
    tray::nameRegisterServer("");
  }
  current = std::make_unique<host::Session>(host::SessionOptions{[](std::wstring_view) {}, false});
  currentStorage = storage;
  if (!current->loadModule(L"kcCore")) std::abort();
  current->eval(L"(setq kdir \"C:\\\\KORA_CAD\\\\\")");
  current->eval(L"(open_db kdir)");
  auto count = current->eval(L"(sql \"select dir from project where dir like 'C:\\\\案件\\\\%'\")");
  if (lisp::prin1String(count) == L"0")
    current->eval(
        L"(sql \"with recursive c(x) as (select 1 union all select x+1 from c where x < " +
        std::to_wstring(kCases) +
        L") insert into project select 'C:\\\\案件\\\\' || x || '\\\\', '業主' || x, '案件名稱' || x from c\")");
  return *current;
}

void BM_CaseList_10000(benchmark::State& state, Storage storage) {
  session(storage);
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

// The tray's part of the case list alone: the query and the result file, without reading it.
void BM_CaseListQueryOnly_10000(benchmark::State& state, Storage storage) {
  host::Session& s = session(storage);
  std::wstring call =
      L"(sql \"select dir,client,project from project where dir <> '' and dir <> 'DBF_Ver' order by dir\")";
  for (auto _ : state) benchmark::DoNotOptimize(s.eval(call));
}

void BM_SqlRoundTrip_Empty(benchmark::State& state, Storage storage) {
  host::Session& s = session(storage);
  std::wstring call = std::wstring(L"(sql \"") + kEmptyQuery + L"\")";
  for (auto _ : state) benchmark::DoNotOptimize(s.eval(call));
}

void BM_BareSqlite_Empty(benchmark::State& state) {
  session(Storage::Sqlite);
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

// The console's table, then how much longer the case list takes on the server than on SQLite.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* name : {"BM_CaseList_10000", "BM_CaseListQueryOnly_10000", "BM_SqlRoundTrip_Empty"}) {
      auto sqlite = times_.find(std::string(name) + "/SQLite");
      auto pg = times_.find(std::string(name) + "/PostgreSQL");
      if (sqlite == times_.end() || pg == times_.end() || sqlite->second <= 0) continue;
      std::printf("%s: SQLite %.3f, PostgreSQL %.3f (%s), PostgreSQL/SQLite = %.2f\n", name, sqlite->second,
                  pg->second, name[3] == 'S' ? "us" : "ms", pg->second / sqlite->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // SQLite first, then the server: each storage's runs together, so the tray changes once.
  for (Storage storage : {Storage::Sqlite, Storage::Postgres}) {
    std::string suffix = "/" + traytest::storageName(storage);
    benchmark::RegisterBenchmark(("BM_CaseList_10000" + suffix).c_str(), BM_CaseList_10000, storage)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_CaseListQueryOnly_10000" + suffix).c_str(), BM_CaseListQueryOnly_10000, storage)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_SqlRoundTrip_Empty" + suffix).c_str(), BM_SqlRoundTrip_Empty, storage)
        ->Unit(benchmark::kMicrosecond);
    if (storage == Storage::Sqlite)
      benchmark::RegisterBenchmark("BM_BareSqlite_Empty", BM_BareSqlite_Empty)->Unit(benchmark::kMicrosecond);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
