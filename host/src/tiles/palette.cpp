// Image tiles' colours: the host's colour indexes, with 0 as black and the dialog's own colours.
#include "palette.h"

#include "../colour_index.h"

namespace host::tiles {

plat::Color colourOfIndex(int index) {
  switch (index) {
    case -2: return plat::rgb(0, 0, 0);
    case -15: return plat::colors::face;
    case -16: return plat::colors::text;
    case -18: return plat::colors::darkShadow;
    default: break;
  }
  if (index < 1 || index > 255) return plat::rgb(0, 0, 0);
  return aciColor(index);
}

}  // namespace host::tiles
