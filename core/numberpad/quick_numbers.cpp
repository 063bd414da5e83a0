// The common values of the number pad and their registry storage.
#include "numberpad/quick_numbers.h"

#include <cwchar>

#include "frame/registry_text.h"
#include "platform/format.h"
#include "platform/registry.h"

namespace core {

namespace {
constexpr double kBaseValues[] = {0, 5, 6, 10, 12, 15, 24, 25, 50, 60, 70,
                                  75, 80, 90, 100, 120, 150, 180, 210, 250, 300};
}

double displayFactor(int insunits) {
  switch (insunits) {
    case 4: return 10;
    case 6: return 0.01;
    default: return 1;
  }
}

std::wstring entryText(double displayValue, double factor) {
  const wchar_t* format = factor > 1 ? L"%9.1f" : factor < 1 ? L"%9.4f" : L"%9.2f";
  return plat::format(format, displayValue);
}

std::vector<double> loadQuickNumbers(double factor) {
  std::vector<double> values;
  auto key = plat::reg::Key::open(plat::reg::Root::CurrentUser, kQuickNumberKey);
  if (!key) {
    // A missing key gives the base list scaled to the drawing: 300 cm shows as 3000 in
    // millimetres.
    for (double base : kBaseValues) values.push_back(base * factor);
    return values;
  }
  for (const plat::reg::Value& value : key->values())
    values.push_back(std::wcstod(kc::registryText(value).c_str(), nullptr) * factor);
  return values;
}

void saveQuickNumbers(const std::vector<double>& displayValues, double factor) {
  using plat::reg::Key;
  using plat::reg::Root;
  // The old key is deleted before writing, so a shorter list leaves no stale higher-numbered
  // entries behind: 20 entries after 21 leave no "20".
  Key::deleteTree(Root::CurrentUser, kQuickNumberKey);
  auto key = Key::create(Root::CurrentUser, kQuickNumberKey);
  if (!key) return;
  for (std::size_t i = 0; i < displayValues.size(); ++i) {
    // Display values go back to centimetres: 45 mm divided by 10 is stored as "4.500000".
    kc::writeRegString(*key, std::to_wstring(i), plat::format(L"%f", displayValues[i] / factor));
  }
}

}  // namespace core
