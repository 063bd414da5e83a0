// The person's mouse and keyboard delivered to windows: the capture takes the mouse, a dialog's
// navigation sees keys before its controls, and the buttons' key states follow the mouse.
#include "platform/input.h"

#include "platform/dialog.h"
#include "platform/keyboard.h"
#include "platform/readymade.h"

namespace plat::input {

namespace {

int keyOf(MouseButton b) {
  return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : 0x04;
}

// The window that gets the mouse, and the point in its client coordinates.
Window& receiver(Window& target, Point client, Point& at) {
  Window* r = Window::capture() ? Window::capture() : &target;
  at = r == &target ? client : r->screenToClient(target.clientToScreen(client));
  return *r;
}

// Where keys go in a window that is no dialog: its focused control, else the window itself.
Window& keyTarget(Window& top) {
  Window* focus = Window::focus();
  return focus && focus->topLevel() == &top ? *focus : top;
}

}  // namespace

void buttonDown(Window& target, Point client, MouseButton button, bool twice) {
  if (!target.exists() || (!Window::capture() && (!target.isEnabled() || !target.isVisible()))) return;
  Point at;
  Window& r = receiver(target, client, at);
  scripted::holdKey(keyOf(button));
  r.mouseDown(button, at, twice);
}

void buttonUp(Window& target, Point client, MouseButton button) {
  scripted::releaseKey(keyOf(button));
  if (!target.exists()) return;
  Point at;
  Window& r = receiver(target, client, at);
  if (r.exists()) r.mouseUp(button, at);
}

void move(Window& target, Point client) {
  if (!target.exists()) return;
  Point at;
  Window& r = receiver(target, client, at);
  r.mouseMove(at);
  // Tooltips of the window watch the mouse.
  Window* top = target.topLevel();
  for (Window* w : topLevelWindows())
    if (auto* tip = dynamic_cast<ToolTip*>(w); tip && tip->parent() == top) tip->relayMouse(&target);
}

void wheel(Window& target, int notches) {
  if (!target.isEnabled() || !target.isVisible()) return;
  target.mouseWheel(notches);
}

Window& targetAt(Window& top, Point client, Point& local) {
  Window* target = top.windowAt(client);
  local = target->screenToClient(top.clientToScreen(client));
  return *target;
}

bool keyDown(Window& top, int vk) {
  scripted::holdKey(vk);
  if (auto* d = dynamic_cast<Dialog*>(&top)) {
    Window* focus = Window::focus();
    return d->keyDown(vk) && Window::focus() == focus && d->exists() && !d->ended();
  }
  return !keyTarget(top).onKeyDown(vk);
}

void keyUp(Window& top, int vk) {
  scripted::releaseKey(vk);
  if (!top.exists()) return;
  if (auto* d = dynamic_cast<Dialog*>(&top))
    d->keyUp(vk);
  else
    keyTarget(top).onKeyUp(vk);
}

void character(Window& top, wchar_t c) {
  if (!top.exists()) return;
  if (auto* d = dynamic_cast<Dialog*>(&top))
    d->character(c);
  else
    keyTarget(top).onChar(c);
}

void closeBox(Window& top) {
  if (auto* d = dynamic_cast<Dialog*>(&top)) {
    d->keyDown(VK_ESCAPE);
    return;
  }
  top.onCloseBox();
}

}  // namespace plat::input
