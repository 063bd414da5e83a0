// A real screen, when a display layer gives the platform one. Headless (no screen) the platform
// runs on its simulated clock and the absent user ends what nobody acts on. With a screen, the
// clock is the real one, modal loops wait for the person's input, and the display layer shows
// the top-level windows (it reads them from topLevelWindows) and feeds the person's mouse and
// keyboard in through platform/input.h.
#pragma once

#include <functional>

namespace plat {

class Screen {
 public:
  virtual ~Screen() = default;
  // Shows the windows as they are now, waits at most `milliseconds` for the person's input and
  // delivers whatever arrived.
  virtual void pumpEvents(unsigned milliseconds) = 0;
};

// The screen, or null (headless). Setting one switches the platform to the real clock.
void setScreen(Screen* screen);
Screen* screen();

// The message loop of a modal wait: with a screen, the person's input and the timers falling due
// on the real clock until `done` answers true; headless it returns at once.
void runMessageLoop(const std::function<bool()>& done);

}  // namespace plat
