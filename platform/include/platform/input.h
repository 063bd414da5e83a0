// The person's mouse and keyboard as the window system delivers them: the scripted user and a
// real screen's display layer both go through these, so a click or a key reaches a window the
// same way whoever made it. Points are client coordinates of the window named.
#pragma once

#include "platform/window.h"

namespace plat::input {

// A button goes down or up over `target` (the control under the pointer): the window holding the
// capture gets it instead. `twice`: the second press of a double click.
void buttonDown(Window& target, Point client, MouseButton button, bool twice = false);
void buttonUp(Window& target, Point client, MouseButton button);
void move(Window& target, Point client);
void wheel(Window& target, int notches);

// The same at a point of a top-level window's client area, for the control under it.
Window& targetAt(Window& top, Point client, Point& local);

// A key goes down in a top-level window: a dialog's navigation first, else the focused window.
// True when the character the key types should follow it to the focused control.
bool keyDown(Window& top, int virtualKey);
void keyUp(Window& top, int virtualKey);
// A character typed (by a key, or an input method's text) to the focused control.
void character(Window& top, wchar_t c);
// The close box of the caption: a dialog cancels, as Escape does.
void closeBox(Window& top);

}  // namespace plat::input
