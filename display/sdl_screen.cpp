// The screen through SDL2. Every pump brings the screen's windows in line with the platform's
// top-level windows (made, moved, retitled, shown, hidden, closed as the platform says), draws
// them from the platform's raster when something may have changed, and delivers the person's
// events. Windows are borderless: the platform paints its own frames and captions, so the screen
// shows exactly what a snapshot holds; the caption drags the window and its close box closes it.
#include <SDL.h>

#include <algorithm>
#include <map>

#include "display/sdl_screen.h"
#include "platform/codepage.h"
#include "platform/input.h"
#include "platform/window.h"

namespace display {

namespace {

constexpr int kCloseBoxWidth = 28;  // from the caption's right end: the close box
constexpr Uint32 kRedrawEvery = 100;  // ms: what changes without an event (output, timers) shows this soon

bool isLive(const plat::Window* w) {
  auto all = plat::topLevelWindows();
  return std::find(all.begin(), all.end(), w) != all.end();
}

bool hasCaption(const plat::Window& w) { return (w.style() & plat::WS_CAPTION) == plat::WS_CAPTION; }

// The caption bar in window coordinates (empty for a window without one).
plat::Rect captionOf(const plat::Window& w) {
  if (!hasCaption(w)) return {};
  plat::Rect area = w.clientArea();
  return {area.left, std::max(0, area.left), w.rect().width() - area.left, area.top};
}

struct Shown {
  SDL_Window* sdl = nullptr;
  plat::Rect rect;
  std::wstring title;
};

class SdlScreen : public plat::Screen {
 public:
  SdlScreen() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0) plat::scripted::setScreenSize({bounds.w, bounds.h});
    SDL_StartTextInput();
    plat::setScreen(this);
  }
  ~SdlScreen() override {
    plat::setScreen(nullptr);
    for (auto& [w, shown] : shown_) SDL_DestroyWindow(shown.sdl);
    SDL_Quit();
  }

  void pumpEvents(unsigned milliseconds) override {
    syncWindows();
    // While a window holds the capture the mouse stays its own outside the window too.
    bool capturing = plat::Window::capture() != nullptr;
    if (capturing != capturing_) SDL_CaptureMouse(capturing ? SDL_TRUE : SDL_FALSE);
    capturing_ = capturing;
    if (dirty_ || SDL_GetTicks() - lastDraw_ >= kRedrawEvery) draw();
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, int(milliseconds))) return;
    handle(e);
    while (SDL_PollEvent(&e)) handle(e);
    plat::collectDestroyedWindows();
    dirty_ = true;
  }

 private:
  // Makes, moves, retitles, shows and hides the screen's windows as the platform's are.
  void syncWindows() {
    auto all = plat::topLevelWindows();
    for (auto it = shown_.begin(); it != shown_.end();) {
      if (std::find(all.begin(), all.end(), it->first) == all.end()) {
        byId_.erase(SDL_GetWindowID(it->second.sdl));
        if (activated_ == it->first) activated_ = nullptr;
        SDL_DestroyWindow(it->second.sdl);
        it = shown_.erase(it);
        dirty_ = true;
      } else {
        ++it;
      }
    }
    for (plat::Window* w : all) {
      plat::Rect r = w->screenRect();
      auto found = shown_.find(w);
      if (!w->visible() || r.empty()) {
        if (found != shown_.end() && (SDL_GetWindowFlags(found->second.sdl) & SDL_WINDOW_SHOWN))
          SDL_HideWindow(found->second.sdl);
        continue;
      }
      if (found == shown_.end()) {
        found = shown_.emplace(w, make(*w, r)).first;
        if (!found->second.sdl) {
          shown_.erase(found);
          continue;
        }
        dirty_ = true;
      }
      Shown& s = found->second;
      if (r != s.rect) {
        if (r.left != s.rect.left || r.top != s.rect.top) SDL_SetWindowPosition(s.sdl, r.left, r.top);
        if (r.width() != s.rect.width() || r.height() != s.rect.height())
          SDL_SetWindowSize(s.sdl, r.width(), r.height());
        s.rect = r;
        dirty_ = true;
      }
      if (w->text() != s.title) {
        s.title = w->text();
        SDL_SetWindowTitle(s.sdl, plat::utf8(s.title).c_str());
      }
      if (!(SDL_GetWindowFlags(s.sdl) & SDL_WINDOW_SHOWN)) {
        SDL_ShowWindow(s.sdl);
        dirty_ = true;
      }
    }
    activateForeground();
  }

  // The window the platform brings to the front (a dialog as it opens, its owner when it
  // closes) takes the keyboard, as the window manager would give it.
  void activateForeground() {
    plat::Window* front = plat::foregroundWindow();
    if (front == activated_) return;
    auto it = shown_.find(front);
    if (it == shown_.end() || !hasCaption(*front)) return;
    activated_ = front;
    SDL_RaiseWindow(it->second.sdl);
    SDL_SetWindowInputFocus(it->second.sdl);
  }

  Shown make(plat::Window& w, plat::Rect r) {
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    // Owned windows without a caption are the platform's popups: drop-down lists, tooltips, menus.
    if (!hasCaption(w) && w.parent()) flags |= SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU;
    Shown s;
    s.sdl = SDL_CreateWindow(plat::utf8(w.text()).c_str(), r.left, r.top, r.width(), r.height(), flags);
    if (!s.sdl) return s;
    s.rect = r;
    s.title = w.text();
    byId_[SDL_GetWindowID(s.sdl)] = &w;
    SDL_SetWindowHitTest(s.sdl, &SdlScreen::hitTest, this);
    return s;
  }

  // The caption drags the window (the window manager moves it); the close box stays a click.
  static SDL_HitTestResult hitTest(SDL_Window* sdl, const SDL_Point* p, void* self) {
    auto* screen = static_cast<SdlScreen*>(self);
    plat::Window* w = screen->windowOf(SDL_GetWindowID(sdl));
    if (!w) return SDL_HITTEST_NORMAL;
    plat::Rect bar = captionOf(*w);
    bar.right -= kCloseBoxWidth;
    return bar.contains({p->x, p->y}) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
  }

  plat::Window* windowOf(Uint32 id) {
    auto it = byId_.find(id);
    return it != byId_.end() && isLive(it->second) ? it->second : nullptr;
  }

  void draw() {
    for (auto& [w, s] : shown_) {
      if (!(SDL_GetWindowFlags(s.sdl) & SDL_WINDOW_SHOWN)) continue;
      plat::Rect whole{0, 0, s.rect.width(), s.rect.height()};
      plat::Bitmap image(whole.width(), whole.height());
      w->paintInto(image, {0, 0}, whole);
      SDL_Surface* target = SDL_GetWindowSurface(s.sdl);
      if (!target) continue;
      SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels().data(), image.width(), image.height(), 32,
                                                               image.width() * 4, SDL_PIXELFORMAT_RGB888);
      if (source) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(s.sdl);
      }
    }
    lastDraw_ = SDL_GetTicks();
    dirty_ = false;
  }

  // A point of the window's whole rectangle as a point of its client area.
  static plat::Point clientPoint(const plat::Window& w, int x, int y) {
    plat::Rect area = w.clientArea();
    return {x - area.left, y - area.top};
  }

  static plat::MouseButton buttonOf(Uint8 b) {
    return b == SDL_BUTTON_RIGHT ? plat::MouseButton::Right
           : b == SDL_BUTTON_MIDDLE ? plat::MouseButton::Middle
                                    : plat::MouseButton::Left;
  }

  void mouseButton(const SDL_MouseButtonEvent& e) {
    plat::Window* top = windowOf(e.windowID);
    if (!top) return;
    plat::Point client = clientPoint(*top, e.x, e.y);
    bool inClient = top->clientRect().contains(client);
    if (e.type == SDL_MOUSEBUTTONDOWN && !plat::Window::capture() && !inClient) {
      // The caption's close box (the rest of the caption is the window manager's to drag).
      plat::Rect box = captionOf(*top);
      box.left = box.right - kCloseBoxWidth;
      if (e.button == SDL_BUTTON_LEFT && box.contains({e.x, e.y}) && top->isEnabled()) plat::input::closeBox(*top);
      return;
    }
    plat::Point local;
    plat::Window& target = plat::input::targetAt(*top, client, local);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
      if (top->isEnabled() && plat::foregroundWindow() != top) plat::setForegroundWindow(top);
      plat::input::buttonDown(target, local, buttonOf(e.button), e.clicks >= 2);
    } else {
      plat::input::buttonUp(target, local, buttonOf(e.button));
    }
  }

  void mouseMotion(const SDL_MouseMotionEvent& e) {
    plat::Window* top = windowOf(e.windowID);
    if (!top || !top->isEnabled()) return;
    plat::Point client = clientPoint(*top, e.x, e.y);
    if (!plat::Window::capture() && !top->clientRect().contains(client)) return;
    plat::Point local;
    plat::input::move(plat::input::targetAt(*top, client, local), local);
  }

  void mouseWheel(const SDL_MouseWheelEvent& e) {
    plat::Window* top = windowOf(e.windowID);
    if (!top || !top->isEnabled() || e.y == 0) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    plat::Point local;
    plat::Window& target = plat::input::targetAt(*top, clientPoint(*top, x, y), local);
    plat::input::move(target, local);  // the wheel turns about the pointer
    plat::input::wheel(target, e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y);
  }

  void key(const SDL_KeyboardEvent& e) {
    plat::Window* top = windowOf(e.windowID);
    int vk = virtualKeyOf(e.keysym.sym);
    if (!top || !vk || !top->isEnabled()) {
      textAllowed_ = true;
      return;
    }
    if (e.type == SDL_KEYDOWN) {
      // The text the key types arrives as a text event after it: it goes on only when the
      // window let the key through, as the scripted user's keys do.
      textAllowed_ = plat::input::keyDown(*top, vk);
      // Backspace types a character of its own, which no text event brings.
      if (vk == plat::VK_BACK && textAllowed_) plat::input::character(*top, L'\b');
    } else {
      plat::input::keyUp(*top, vk);
    }
  }

  void text(const SDL_TextInputEvent& e) {
    plat::Window* top = windowOf(e.windowID);
    bool allowed = std::exchange(textAllowed_, true);
    if (!top || !allowed || !top->isEnabled()) return;
    for (wchar_t c : plat::fromUtf8(e.text)) plat::input::character(*top, c);
  }

  void windowEvent(const SDL_WindowEvent& e) {
    plat::Window* top = windowOf(e.windowID);
    if (!top) return;
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE:
        if (top->isEnabled()) plat::input::closeBox(*top);
        break;
      case SDL_WINDOWEVENT_MOVED: {  // the person dragged it by its caption
        plat::Rect r = top->rect();
        if (r.left != e.data1 || r.top != e.data2) {
          top->move(r.offset(e.data1 - r.left, e.data2 - r.top));
          shown_[top].rect = top->screenRect();
        }
        break;
      }
      case SDL_WINDOWEVENT_EXPOSED: dirty_ = true; break;
      default: break;
    }
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: mouseButton(e.button); break;
      case SDL_MOUSEMOTION: mouseMotion(e.motion); break;
      case SDL_MOUSEWHEEL: mouseWheel(e.wheel); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: key(e.key); break;
      case SDL_TEXTINPUT: text(e.text); break;
      case SDL_WINDOWEVENT: windowEvent(e.window); break;
      default: break;
    }
  }

  std::map<plat::Window*, Shown> shown_;
  std::map<Uint32, plat::Window*> byId_;
  plat::Window* activated_ = nullptr;
  bool dirty_ = true;
  bool capturing_ = false;
  bool textAllowed_ = true;
  Uint32 lastDraw_ = 0;
};

}  // namespace

std::unique_ptr<plat::Screen> openScreen(std::string& why) {
  // Ctrl-C stays the command line's cancel, not a request to quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing to anyone.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    SDL_Quit();
    why = "no display (set DISPLAY or WAYLAND_DISPLAY)";
    return nullptr;
  }
  return std::make_unique<SdlScreen>();
}

}  // namespace display
