// The colour-index table, built once: the named colours and greys as listed, the hues computed from
// their place in the table (full and half saturation at brightness 1, 0.8, 0.6, 0.5 and 0.3).
#include "colour_index.h"

#include <array>
#include <cmath>

namespace host {

namespace {

// Converts HSV to RGB. c is the chroma, x the middle component of the current 60-degree sector,
// and m is added to all three channels. For example, hue 0, saturation 1 and value 1 give c 1, x 0
// and m 0, which is rgb(255, 0, 0).
plat::Color hsv(double hue, double saturation, double value) {
  double c = value * saturation, x = c * (1 - std::fabs(std::fmod(hue / 60, 2) - 1)), m = value - c;
  double r = 0, g = 0, b = 0;
  // The sector picks which two channels take c and x. makeTable's hues stop at 345, so the sector
  // is 0 to 5.
  switch (int(hue / 60) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  auto byte = [m](double v) { return int(std::lround((v + m) * 255)); };
  return plat::rgb(byte(r), byte(g), byte(b));
}

std::array<plat::Color, 256> makeTable() {
  std::array<plat::Color, 256> t{};
  const plat::Color named[] = {plat::rgb(0, 0, 0),       plat::rgb(255, 0, 0),     plat::rgb(255, 255, 0),
                               plat::rgb(0, 255, 0),     plat::rgb(0, 255, 255),   plat::rgb(0, 0, 255),
                               plat::rgb(255, 0, 255),   plat::rgb(255, 255, 255), plat::rgb(128, 128, 128),
                               plat::rgb(192, 192, 192)};
  for (int i = 0; i < 10; ++i) t[i] = named[i];
  const double brightness[] = {1.0, 0.8, 0.6, 0.5, 0.3};
  for (int i = 10; i < 250; ++i) {
    // Each run of ten indexes shares one hue, and the last digit picks the shade. For index 23 the
    // hue is (2 - 1) * 15 = 15 and the shade is 3. The odd shade gives saturation 0.5, and
    // brightness[3 / 2] gives 0.8.
    double hue = (i / 10 - 1) * 15;
    int shade = i % 10;
    t[i] = hsv(hue, shade % 2 ? 0.5 : 1.0, brightness[shade / 2]);
  }
  const int greys[] = {51, 80, 105, 130, 190, 255};
  for (int i = 250; i < 256; ++i) t[i] = plat::rgb(greys[i - 250], greys[i - 250], greys[i - 250]);
  return t;
}

}  // namespace

plat::Color aciColor(int index) {
  // The table is built on the first call only. Index 0, negative indexes and indexes above 255 all
  // return entry 7.
  static const std::array<plat::Color, 256> table = makeTable();
  return index >= 1 && index <= 255 ? table[index] : table[7];
}

}  // namespace host
