// The colour-index table: the named colours and greys as listed, the hues computed from their
// place in the table (24 hues 15 degrees apart, ten shades each).
#include "palette.h"

#include <cmath>

namespace host::tiles {

namespace {

plat::Color fromHsv(double hueDegrees, double saturation, double value) {
  double c = value * saturation, h = hueDegrees / 60.0;
  double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  double m = value - c;
  auto level = [m](double v) { return static_cast<int>(std::lround((v + m) * 255)); };
  return plat::rgb(level(r), level(g), level(b));
}

}  // namespace

plat::Color colourOfIndex(int index) {
  static constexpr plat::Color named[10] = {plat::rgb(0, 0, 0),       plat::rgb(255, 0, 0),
                                            plat::rgb(255, 255, 0),   plat::rgb(0, 255, 0),
                                            plat::rgb(0, 255, 255),   plat::rgb(0, 0, 255),
                                            plat::rgb(255, 0, 255),   plat::rgb(255, 255, 255),
                                            plat::rgb(128, 128, 128), plat::rgb(192, 192, 192)};
  static constexpr int greys[6] = {51, 80, 105, 130, 190, 255};
  switch (index) {
    case -2: return plat::rgb(0, 0, 0);
    case -15: return plat::colors::face;
    case -16: return plat::colors::text;
    case -18: return plat::colors::darkShadow;
    default: break;
  }
  if (index < 0 || index > 255) return plat::rgb(0, 0, 0);
  if (index < 10) return named[index];
  if (index >= 250) return plat::rgb(greys[index - 250], greys[index - 250], greys[index - 250]);
  static constexpr double shades[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
  int hue = (index - 10) / 10, shade = index % 10;
  return fromHsv(hue * 15.0, shade % 2 ? 0.5 : 1.0, shades[shade / 2]);
}

}  // namespace host::tiles
