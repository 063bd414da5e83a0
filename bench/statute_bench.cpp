// kcStatute's search over a large library: two keywords joined with "和" over 50 MB of regulation
// files, timed from the click on "查詢資料" to the filled result list (the exchange file written),
// next to `grep -rF` for the same two keywords over the same files in the same run. The counter
// "search/grep" is the ratio of their times; the goal is 2 or less.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "host/session.h"
#include "installed_machine.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/scripted_user.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kLibraryBytes = 50u << 20;
constexpr std::size_t kFileBytes = 1u << 20;
constexpr const wchar_t* kFirst = L"樓梯";
constexpr const wchar_t* kSecond = L"寬度";

host::Session& session() {
  kcbench::installedMachine();
  static host::Session s(host::SessionOptions{[](std::wstring_view) {}, true});
  return s;
}

std::string readHostFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The installed library's files of every category, one after another, as the raw material.
std::string installedArticles() {
  std::string all;
  for (const wchar_t* category : {L"法規", L"解釋函令", L"文獻"})
    for (const auto& entry : plat::findFiles(std::wstring(L"C:\\KORA_CAD\\Law\\") + category + L"\\*.txt"))
      all += readHostFile(*plat::resolve(std::wstring(L"C:\\KORA_CAD\\Law\\") + category + L"\\" + entry.name));
  return all;
}

// Fills a category folder of its own ("文獻" is left to the installation; the library goes into a
// fresh "法規") with 50 files of 1 MB, each the installed articles repeated.
const std::filesystem::path& library() {
  static const std::filesystem::path folder = [] {
    session();
    const std::string material = installedArticles();
    const std::wstring category = L"C:\\KORA_CAD\\Law\\法規";
    for (const auto& entry : plat::findFiles(category + L"\\*.txt")) plat::deleteFile(category + L"\\" + entry.name);
    for (std::size_t file = 0; file * kFileBytes < kLibraryBytes; ++file) {
      std::string bytes;
      while (bytes.size() < kFileBytes) bytes += material;
      auto host = plat::resolveForCreate(category + L"\\法規彙編" + std::to_wstring(file + 1) + L".txt");
      std::ofstream(*host, std::ios::binary) << bytes;
    }
    return *plat::resolve(category);
  }();
  return folder;
}

// One search through the dialog: the seconds from the click to the filled list, and the lines.
std::pair<double, std::size_t> searchOnce() {
  double seconds = 0;
  std::size_t lines = 0;
  plat::scripted::onNextWindow([&](plat::scripted::Ui& ui) {
    ui.type(1006, kFirst);
    ui.select(1008, L"和");
    ui.type(1007, kSecond);
    auto start = Clock::now();
    ui.click(1004);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    lines = ui.items(1001).size();
    ui.close();
  }, L"法令進階檢索");
  session().eval(L"(law_sr)");
  return {seconds, lines};
}

// grep -rF for either keyword over the same folder, its lines written to a file; seconds.
double grepOnce() {
  const std::string first = plat::fromWide(950, kFirst), second = plat::fromWide(950, kSecond);
  const std::string folder = library().string();
  std::vector<char*> argv{const_cast<char*>("grep"), const_cast<char*>("-rF"), const_cast<char*>("-e"),
                          const_cast<char*>(first.c_str()), const_cast<char*>("-e"),
                          const_cast<char*>(second.c_str()), const_cast<char*>(folder.c_str()), nullptr};
  std::vector<char*> env{const_cast<char*>("LC_ALL=C"), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Into a file: with its output on /dev/null grep stops at the first match.
  const std::string out = (library().parent_path().parent_path() / "grep.out").string();
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  auto start = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), env.data()) != 0) return -1;
  int status;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SearchTwoKeywordsAgainstGrep(benchmark::State& state) {
  library();
  searchOnce();  // the files into the page cache
  grepOnce();
  double search = 0, grep = 0;
  std::size_t lines = 0;
  for (auto _ : state) {
    auto [seconds, shown] = searchOnce();
    double g = grepOnce();
    if (g < 0) {
      state.SkipWithError("cannot run grep");
      break;
    }
    search += seconds;
    grep += g;
    lines = shown;
    state.SetIterationTime(seconds);
  }
  state.counters["search_ms"] = benchmark::Counter(search * 1000, benchmark::Counter::kAvgIterations);
  state.counters["grep_ms"] = benchmark::Counter(grep * 1000, benchmark::Counter::kAvgIterations);
  state.counters["search/grep"] = grep > 0 ? search / grep : 0;
  state.counters["result_lines"] = double(lines);
  state.counters["MB"] = double(kLibraryBytes >> 20);
}
BENCHMARK(BM_SearchTwoKeywordsAgainstGrep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Choosing a hit in the result list: its 1 MB file read and its article found, from the click to
// the shown article.
void BM_ShowAHitOfAMegabyteFile(benchmark::State& state) {
  library();
  for (auto _ : state) {
    double seconds = 0;
    plat::scripted::onNextWindow([&](plat::scripted::Ui& ui) {
      ui.type(1006, L"排煙");
      ui.click(1004);
      auto start = Clock::now();
      ui.select(1001, int(ui.items(1001).size()) - 1);  // the last hit: its article lies deepest
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      ui.close();
    }, L"法令進階檢索");
    session().eval(L"(law_sr)");
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_ShowAHitOfAMegabyteFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
