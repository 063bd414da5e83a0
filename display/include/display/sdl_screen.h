// The platform's windows on a real screen through SDL2: each visible top-level window (the main
// window, dialogs, palettes, message boxes, drop-down lists and tooltips) is a window of the
// screen, drawn from the raster the platform paints and snapshots use, and the person's mouse
// and keyboard go back in through the platform's input layer.
#pragma once

#include <memory>
#include <string>

#include "platform/screen.h"

namespace display {

// Opens the screen and gives it to the platform (plat::setScreen); null, with the reason in
// `why`, when there is no display to open. The platform goes back to headless when the screen is
// destroyed.
std::unique_ptr<plat::Screen> openScreen(std::string& why);

// The virtual-key code of an SDL key (SDL_Keycode); 0 for a key the platform does not name.
int virtualKeyOf(int sdlKey);

}  // namespace display
