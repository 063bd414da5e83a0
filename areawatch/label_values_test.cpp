// The label values: units, precision patterns and prefixes.
#include "label_values.h"

#include <gtest/gtest.h>

namespace areawatch {
namespace {

// Each case feeds 200 000 000 square units and 2 400 000 units; centimetres (code 5, and the
// default for 0) divide by 10 000 and 100, giving 20000 m² and 24000 m.
TEST(LabelValues, UnitsByInsunits) {
  struct Case {
    int insunits;
    double squareMetres, metres;
  } cases[] = {{5, 20000, 24000}, {0, 20000, 24000}, {4, 200, 2400}, {6, 200000000, 2400000}};
  for (const Case& c : cases) {
    Measures m = inMetres(1'000'000.0 * 200, 2'400'000, c.insunits);
    EXPECT_DOUBLE_EQ(m.squareMetres, c.squareMetres) << c.insunits;
    EXPECT_DOUBLE_EQ(m.metres, c.metres) << c.insunits;
  }
}

TEST(LabelValues, PatternsTakeThePrecision) {
  EXPECT_EQ(formatted(L"%%.%df㎡ (%%.%df坪)", 2, 20000, 6050), L"20000.00㎡ (6050.00坪)");
  EXPECT_EQ(formatted(L"%%.%df坪", 0, 157.3), L"157坪");
  // A precision of -3 counts as 0, so 12.6 rounds to 13.
  EXPECT_EQ(formatted(L"%%.%dfm", -3, 12.6), L"13m");
  EXPECT_EQ(formatted(L"%%.%df坪", 2, 400 * 0.3025 * 1.3), L"157.30坪");
}

TEST(LabelValues, PrefixFollowsTheOldText) {
  EXPECT_EQ(withPrefix(L"面積=1.00㎡", L"面積=", L"2.00㎡"), L"面積=2.00㎡");
  // Old text without the prefix gives the number alone.
  EXPECT_EQ(withPrefix(L"1.00㎡", L"面積=", L"2.00㎡"), L"2.00㎡");
  EXPECT_EQ(withPrefix(L"", L"周長=", L"3m"), L"3m");
}

}  // namespace
}  // namespace areawatch
