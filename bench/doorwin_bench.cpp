// kcDoorWin's renumbering with a large schedule: 1 000 doors and windows. The sort orders of the
// five keys as the dialog builds them when it opens, and the whole dw_sort call through the host:
// the list passed in, the dialog filled, a header click, a renumbered row, the result list. The
// goal is no visible pause: well under 100 ms for the whole call.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/session.h"
#include "installed_machine.h"
#include "platform/controls.h"
#include "platform/format.h"
#include "platform/scripted_user.h"
#include "renumbering.h"

namespace {

constexpr int kOpenings = 1000;

host::Session& session() {
  kcbench::installedMachine();
  static host::Session s(host::SessionOptions{[](std::wstring_view) {}, true});
  return s;
}

// Doors and windows of a few dozen sizes and materials, so that many keys tie.
doorwin::Record opening(int i) {
  const wchar_t* materials[] = {L"木門", L"鋼門", L"鋁窗", L"塑鋼窗", L"防火門"};
  const bool window = i % 3 == 0;
  return {plat::format(window ? L"W%d" : L"D%d", i + 1), short(window ? 2101 : 1101), materials[i % 5],
          double(60 + i % 37 * 5), double(window ? 90 + i % 7 * 10 : i % 4 * 10), double(180 + i % 13 * 5)};
}

void BM_SortOrdersOfAThousandOpenings(benchmark::State& state) {
  std::vector<doorwin::SortEntry> entries;
  for (int i = 0; i < kOpenings; ++i) entries.push_back(doorwin::sortEntryOf(opening(i)));
  for (auto _ : state) {
    doorwin::SortTable table(entries);
    benchmark::DoNotOptimize(table.order(doorwin::SortKey::Width).data());
  }
}
BENCHMARK(BM_SortOrdersOfAThousandOpenings)->Unit(benchmark::kMillisecond);

void BM_DwSortOfAThousandOpenings(benchmark::State& state) {
  std::wstring records = L"(setq bench_dw '(";
  for (int i = 0; i < kOpenings; ++i) {
    doorwin::Record r = opening(i);
    records += plat::format(L"(\"%ls\" %d \"%ls\" %.1f %.1f %.1f)", r.number.c_str(), r.type, r.material.c_str(),
                            r.size1, r.size2, r.size3);
  }
  session().eval(records + L"))");
  for (auto _ : state) {
    plat::scripted::onNextWindow([](plat::scripted::Ui& ui) {
      ui.clickColumn(2030, 2);
      ui.clickItem(2030, 0);
      auto& list = dynamic_cast<plat::ListView&>(ui.control(2030));
      list.labelEditor()->setSelection(0, -1);
      list.labelEditor()->replaceSelection(L"X1");
      ui.press(plat::VK_RETURN);
      ui.click(1);
    }, L"門窗編號排序");
    session().eval(L"(setq bench_result (dw_sort bench_dw))");
  }
  lisp::Value length = session().eval(L"(length bench_result)");
  if (!length.isInt() || length.asInt() != kOpenings)
    state.SkipWithError("dw_sort did not return every opening");
}
BENCHMARK(BM_DwSortOfAThousandOpenings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
