// Windows, focus, capture, timers on the simulated clock, the screen and the clipboard. A
// destroyed window leaves every list (top level, focus, capture, timers) at once; the objects the
// platform owned for it are freed only when the current event is over, so a handler may destroy
// its own window.
#include "platform/window.h"

#include <chrono>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/screen.h"

namespace plat {

namespace {

// A pending timer. due is on the simulated clock in milliseconds; order is renewed each time the
// timer fires, so it goes behind others due at the same moment.
struct Timer {
  Window* window;
  int id;
  unsigned interval;
  unsigned long long due;
  unsigned long long order;  // ties fire in the order they were set
};

// State shared by every window. focus, capture, foreground and mainWindow do not own their
// windows; detach clears each one that points at a window leaving.
struct WindowSystem {
  std::vector<Window*> topLevel;
  Window* focus = nullptr;
  Window* capture = nullptr;
  Window* foreground = nullptr;
  Window* mainWindow = nullptr;
  Size screen{1920, 1080};
  unsigned long long now = 0;
  unsigned long long timerOrder = 0;
  std::vector<Timer> timers;
  // Windows taken out of owned_ lists by destroy, kept alive until collectDestroyedWindows runs
  // after the current event.
  std::vector<std::unique_ptr<Window>> destroyed;
  std::wstring clipboard;
  Screen* display = nullptr;
  // On a real screen the clock follows the real one from the moment the screen came.
  std::chrono::steady_clock::time_point realStart;
  // The simulated time when the screen came; real elapsed time is added on top of it.
  unsigned long long realBase = 0;
};

WindowSystem& sys() {
  static WindowSystem s;
  return s;
}

constexpr int kCaptionHeight = 24;

}  // namespace

Window::Window() = default;

// Children are detached first so none is left in a list; a window never created is in no list and
// needs nothing.
Window::~Window() {
  if (created_) {
    for (Window* c : std::vector<Window*>(children_)) c->detach();
    detach();
  }
}

void Window::create(Window* parent, int id, std::wstring_view text, Rect rect, unsigned style,
                    unsigned exStyle) {
  parent_ = parent;
  id_ = id;
  text_ = text;
  rect_ = rect;
  style_ = createStyle_ = style;
  exStyle_ = exStyle;
  created_ = true;
  // Only a child joins its parent's children; a popup with a parent joins the top-level list, the
  // parent being its owner.
  if (isChild() && parent)
    parent->children_.push_back(this);
  else
    sys().topLevel.push_back(this);
  // onCreate runs once the window is already in its list.
  onCreate();
}

// Takes the window out of every list of the window system and of its parent.
void Window::detach() {
  auto& s = sys();
  // created_ makes a second call do nothing, so destroy followed by the destructor removes the
  // window only once.
  if (!created_) return;
  created_ = false;
  if (s.focus == this) s.focus = nullptr;
  if (s.capture == this) s.capture = nullptr;
  if (s.foreground == this) s.foreground = nullptr;
  if (s.mainWindow == this) s.mainWindow = nullptr;
  std::erase_if(s.timers, [this](const Timer& t) { return t.window == this; });
  std::erase(s.topLevel, this);
  if (isChild() && parent_) std::erase(parent_->children_, this);
}

// Order: owned popups, then children, then this window's onDestroy, then detach. topLevelWindows
// returns a copy, so popups erasing themselves from the list do not disturb the loop.
void Window::destroy() {
  if (!created_) return;
  // Popups owned by this window go first, as Windows destroys owned windows with their owner.
  for (Window* w : topLevelWindows())
    if (w->parent_ == this) w->destroy();
  for (Window* c : std::vector<Window*>(children_)) c->destroy();
  onDestroy();
  detach();
  // If the parent holds this window through owned_, ownership moves to the destroyed list instead
  // of freeing it while a handler of it may still be running.
  if (parent_) {
    auto& owned = parent_->owned_;
    auto it = std::find_if(owned.begin(), owned.end(), [this](auto& p) { return p.get() == this; });
    if (it != owned.end()) {
      sys().destroyed.push_back(std::move(*it));
      owned.erase(it);
    }
  }
  for (auto& o : owned_) sys().destroyed.push_back(std::move(o));
  owned_.clear();
}

// The moved list is a local, so its windows are freed when the function returns; clear leaves the
// global list empty after the move.
void collectDestroyedWindows() {
  auto dead = std::move(sys().destroyed);
  sys().destroyed.clear();
}

Window* Window::topLevel() {
  Window* w = this;
  while (w->isChild() && w->parent_) w = w->parent_;
  // Climbs container links only; a popup stops at itself, since its parent is an owner.
  return w;
}

// Direct children are searched before any grandchildren, so a direct child wins over a deeper one
// with the same id.
Window* Window::child(int id) const {
  for (Window* c : children_)
    if (c->id_ == id) return c;
  for (Window* c : children_)
    if (Window* deeper = c->child(id)) return deeper;
  return nullptr;
}

void Window::setText(std::wstring_view text) { text_ = text; }

// A move that keeps the size does not call onSize.
void Window::move(Rect rect) {
  bool resized = rect.width() != rect_.width() || rect.height() != rect_.height();
  rect_ = rect;
  if (resized) onSize();
}

// 3 for a caption or dialog or thick frame, else 2 for a client edge, 1 for a border or static
// edge, 0 for none.
int Window::frameWidth() const {
  if (style_ & (WS_CAPTION | WS_DLGFRAME | WS_THICKFRAME)) return 3;
  if ((style_ & WS_BORDER) || (exStyle_ & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)))
    return (exStyle_ & WS_EX_CLIENTEDGE) ? 2 : 1;
  return 0;
}

// WS_CAPTION is two bits, so both must be set; a child never gets a caption bar.
int Window::captionHeight() const {
  return (style_ & WS_CAPTION) == WS_CAPTION && !isChild() ? kCaptionHeight : 0;
}

// In window coordinates: a 200 by 100 captioned window gives {3, 27, 197, 97} before any scroll
// bars are taken off.
Rect Window::clientArea() const {
  int f = frameWidth();
  Rect r{f, f + captionHeight(), rect_.width() - f, rect_.height() - f};
  if (style_ & WS_VSCROLL) r.right -= kScrollBarSize;
  if (style_ & WS_HSCROLL) r.bottom -= kScrollBarSize;
  // A window too small for its frame and bars gets an empty client area, never an inverted one.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

Rect Window::clientRect() const {
  Rect a = clientArea();
  return {0, 0, a.width(), a.height()};
}

// Adds the client offset and the window's position, then repeats in the parent's client
// coordinates; a top-level rect_ is already on the screen.
Point Window::clientToScreen(Point p) const {
  Rect a = clientArea();
  Point q{p.x + a.left + rect_.left, p.y + a.top + rect_.top};
  if (isChild() && parent_) return parent_->clientToScreen(q);
  return q;
}

Point Window::screenToClient(Point p) const {
  Point origin = clientToScreen({0, 0});
  return {p.x - origin.x, p.y - origin.y};
}

Rect Window::screenRect() const {
  if (!isChild() || !parent_) return rect_;
  Point tl = parent_->clientToScreen({rect_.left, rect_.top});
  return {tl.x, tl.y, tl.x + rect_.width(), tl.y + rect_.height()};
}

// Showing a top-level window makes it the foreground; hiding clears the focus only when this
// window itself holds it.
void Window::show(bool visible) {
  if (visible) {
    style_ |= WS_VISIBLE;
    if (!isChild()) sys().foreground = this;
  } else {
    style_ &= ~WS_VISIBLE;
    if (sys().focus && (sys().focus == this)) sys().focus = nullptr;
  }
}

// Visible only when this window and each container up to its top level have WS_VISIBLE; an owner
// does not count.
bool Window::isVisible() const {
  for (const Window* w = this; w; w = w->isChild() ? w->parent_ : nullptr)
    if (!w->visible()) return false;
  return true;
}

void Window::enable(bool enabled) {
  if (enabled)
    style_ &= ~WS_DISABLED;
  else
    style_ |= WS_DISABLED;
  if (!enabled && sys().focus == this) sys().focus = nullptr;
}

bool Window::isEnabled() const {
  for (const Window* w = this; w; w = w->isChild() ? w->parent_ : nullptr)
    if (!w->enabled()) return false;
  return true;
}

// A font set on no window up the containers falls back to the dialog default.
FontHandle Window::font() const {
  if (font_) return font_;
  if (isChild() && parent_) return parent_->font();
  return Font::dialogDefault();
}

// The focus moves before onKillFocus runs, and onSetFocus runs only if that handler left the focus
// on this window.
void Window::setFocus() {
  auto& s = sys();
  if (s.focus == this) return;
  Window* old = s.focus;
  s.focus = this;
  if (old) old->onKillFocus();
  if (s.focus == this) onSetFocus();
}

Window* Window::focus() { return sys().focus; }

void Window::setCapture() { sys().capture = this; }

void Window::releaseCapture() {
  // Capture is cleared before onCaptureLost, so the handler sees none and may take it again.
  Window* old = std::exchange(sys().capture, nullptr);
  if (old) old->onCaptureLost();
}

Window* Window::capture() { return sys().capture; }

// Setting an id again replaces the old timer. The interval is at least 1 ms so each firing moves
// due forward; with 0, fireNextTimer would keep firing at one instant.
void Window::setTimer(int id, unsigned milliseconds) {
  killTimer(id);
  auto& s = sys();
  s.timers.push_back({this, id, std::max(milliseconds, 1u), s.now + std::max(milliseconds, 1u),
                      s.timerOrder++});
}

void Window::killTimer(int id) {
  std::erase_if(sys().timers, [&](const Timer& t) { return t.window == this && t.id == id; });
}

// Commands bubble up the containers; a top-level window answers false.
bool Window::onCommand(int id, int code, Window* from) {
  return isChild() && parent_ ? parent_->onCommand(id, code, from) : false;
}

void Window::onNotify(Notification& n) {
  if (isChild() && parent_) parent_->onNotify(n);
}

void Window::notifyParent(int code) {
  if (parent_ && isChild()) parent_->onCommand(id_, code, this);
}

void Window::notifyParent(Notification& n) {
  n.id = id_;
  n.from = this;
  if (parent_ && isChild()) parent_->onNotify(n);
}

void Window::onPaint(DC& dc) { dc.fillRect(clientRect(), colors::face); }

void Window::onPaintFrame(DC& dc, Rect whole) {
  int f = frameWidth();
  if (f == 0) return;
  // Framed windows get the face colour under their border, client-edged ones a sunken edge,
  // static-edged ones half-sunken.
  if (style_ & (WS_CAPTION | WS_DLGFRAME | WS_THICKFRAME)) {
    dc.fillRect(whole, colors::face);
    dc.frameRect(whole, colors::border);
  } else if (exStyle_ & WS_EX_CLIENTEDGE) {
    dc.drawEdge(whole, Edge::Sunken);
  } else if (exStyle_ & WS_EX_STATICEDGE) {  // half sunken: shadow above and left, white below
    dc.fillRect({whole.left, whole.top, whole.right, whole.top + 1}, colors::shadow);
    dc.fillRect({whole.left, whole.top, whole.left + 1, whole.bottom}, colors::shadow);
    dc.fillRect({whole.left, whole.bottom - 1, whole.right, whole.bottom}, colors::window);
    dc.fillRect({whole.right - 1, whole.top, whole.right, whole.bottom}, colors::window);
  } else {
    dc.frameRect(whole, colors::border);
  }
  if (int h = captionHeight()) {
    Rect bar{f, f, whole.right - f, f + h};
    // The bar's colour marks whether this window is the foreground.
    bool active = sys().foreground == this;
    dc.fillRect(bar, active ? rgb(0, 84, 153) : rgb(150, 170, 190));
    dc.setTextColor(colors::highlightText);
    FontHandle old = dc.setFont(Font::dialogDefault());
    int textLeft = bar.left + 8;
    if (!icon_.empty()) {
      int side = h - 6;
      dc.stretchBlt({bar.left + 4, bar.top + 3, bar.left + 4 + side, bar.top + 3 + side}, icon_);
      textLeft += side + 2;
    }
    // The text stops 30 px short of the right so it never runs under the close box.
    dc.drawText({textLeft, bar.top, bar.right - 30, bar.bottom}, text_,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (style_ & WS_SYSMENU) {  // the close box
      Rect x{bar.right - 22, bar.top + 4, bar.right - 6, bar.bottom - 4};
      dc.setPen({colors::highlightText, 1});
      dc.line({x.left + 3, x.top + 3}, {x.right - 3, x.bottom - 3});
      dc.line({x.right - 4, x.top + 3}, {x.left + 2, x.bottom - 3});
    }
    dc.setFont(old);
  }
}

// ---- scroll bars

void Window::setScrollInfo(int bar, ScrollInfo info) {
  // Keeps max not below min, page not negative and pos within min..maxPos(); bar & 1 picks the
  // slot for SB_HORZ or SB_VERT.
  info.max = std::max(info.min, info.max);
  info.page = std::max(0, info.page);
  info.pos = std::clamp(info.pos, info.min, info.maxPos());
  scroll_[bar & 1] = info;
}

void Window::showScrollBar(int bar, bool show) {
  unsigned bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  style_ = show ? style_ | bit : style_ & ~bit;
}

Rect Window::scrollBarRect(int bar) const {
  if (!hasScrollBar(bar)) return {};
  Rect a = clientArea();
  // Bars lie just outside the client area, in the room clientArea took off for them.
  if (bar == SB_VERT) return {a.right, a.top, a.right + kScrollBarSize, a.bottom};
  return {a.left, a.bottom, a.right, a.bottom + kScrollBarSize};
}

bool Window::scrollTo(int bar, int pos) {
  ScrollInfo& info = scroll_[bar & 1];
  pos = std::clamp(pos, info.min, info.maxPos());
  // Returns false and skips onScroll when the clamped position is unchanged, as at either end.
  if (pos == info.pos) return false;
  info.pos = pos;
  onScroll(bar, pos);
  return true;
}

void Window::paintScrollBars(DC& dc) {
  for (int bar : {SB_VERT, SB_HORZ})
    if (hasScrollBar(bar)) paintScrollBar(dc, scrollBarRect(bar), bar == SB_VERT, scrollInfo(bar), isEnabled());
  // Fills the square where both bars meet, which neither bar covers.
  if (hasScrollBar(SB_VERT) && hasScrollBar(SB_HORZ)) {  // the square where the two meet
    Rect a = clientArea();
    dc.fillRect({a.right, a.bottom, a.right + kScrollBarSize, a.bottom + kScrollBarSize}, colors::face);
  }
}

void Window::mouseDown(MouseButton button, Point p, bool twice) {
  // Brings the scroll info up to date first so the parts match what is painted.
  updateScrollBars();
  Rect a = clientArea();
  // Bars are outside the client area, so hit-testing needs window coordinates.
  Point w{p.x + a.left, p.y + a.top};  // window coordinates
  for (int bar : {SB_VERT, SB_HORZ}) {
    Rect r = scrollBarRect(bar);
    if (!r.contains(w)) continue;
    // A click on a bar never reaches onMouseDown; only the left button acts on it.
    if (button != MouseButton::Left) return;
    bool vertical = bar == SB_VERT;
    const ScrollInfo& info = scrollInfo(bar);
    ScrollBarParts parts = scrollBarParts(r, vertical, info);
    // Arrows move by 1, the track by a page of at least 1, so a zero page still steps.
    int page = std::max(1, info.page);
    switch (scrollPartAt(parts, w, vertical)) {
      case ScrollPart::LineUp: scrollTo(bar, info.pos - 1); break;
      case ScrollPart::LineDown: scrollTo(bar, info.pos + 1); break;
      case ScrollPart::PageUp: scrollTo(bar, info.pos - page); break;
      case ScrollPart::PageDown: scrollTo(bar, info.pos + page); break;
      case ScrollPart::Thumb:
        // Keeps where in the thumb it was grabbed and takes the capture, so moves outside the
        // window still drag.
        drag_ = {bar, {w.x - parts.thumb.left, w.y - parts.thumb.top}};
        setCapture();
        break;
      case ScrollPart::None: break;
    }
    return;
  }
  if (twice)
    onDoubleClick(button, p);
  else
    onMouseDown(button, p);
}

void Window::mouseMove(Point p) {
  if (drag_.bar < 0) return onMouseMove(p);
  Rect a = clientArea();
  // Taking off the grab offset keeps the same spot of the thumb under the pointer.
  Point w{p.x + a.left - drag_.grab.x, p.y + a.top - drag_.grab.y};  // where the thumb's corner goes
  bool vertical = drag_.bar == SB_VERT;
  const ScrollInfo& info = scrollInfo(drag_.bar);
  ScrollBarParts parts = scrollBarParts(scrollBarRect(drag_.bar), vertical, info);
  if (!parts.thumb.empty()) scrollTo(drag_.bar, scrollPosAt(parts, vertical, info, w));
}

void Window::mouseUp(MouseButton button, Point p) {
  if (drag_.bar < 0) return onMouseUp(button, p);
  // One last move first, so the position matches where the button was let go.
  mouseMove(p);
  drag_.bar = -1;
  if (capture() == this) releaseCapture();
}

bool Window::mouseWheel(int notches) {
  updateScrollBars();
  return onMouseWheel(notches);
}

bool Window::onMouseWheel(int notches) {
  // Without a vertical bar the wheel goes to the container; a top-level window answers false.
  if (!hasScrollBar(SB_VERT)) return isChild() && parent_ ? parent_->mouseWheel(notches) : false;
  // Three positions a notch; a positive notch scrolls up, so 1 notch from pos 10 goes to 7.
  return scrollTo(SB_VERT, scrollInfo(SB_VERT).pos - 3 * notches);
}

// ---- painting

void Window::paintInto(Bitmap& target, Point origin, Rect clip) {
  // origin is where the window's top left lands in target; clip limits everything it and its
  // children paint.
  Rect whole{0, 0, rect_.width(), rect_.height()};
  Rect myClip = clip.intersect(whole.offset(origin.x, origin.y));
  if (myClip.empty()) return;
  {
    DC frame(target, origin, myClip);
    frame.setFont(font());
    onPaintFrame(frame, whole);
    updateScrollBars();
    paintScrollBars(frame);
  }
  Rect area = clientArea();
  Point clientOrigin{origin.x + area.left, origin.y + area.top};
  // Client painting and every child are clipped to the client area; children paint over it in
  // creation order.
  Rect clientClip = myClip.intersect(area.offset(origin.x, origin.y));
  {
    DC dc(target, clientOrigin, clientClip);
    dc.setFont(font());
    onPaint(dc);
  }
  // Children paint over the client area, the first created at the bottom.
  for (Window* c : std::vector<Window*>(children_))
    if (c->visible())
      c->paintInto(target, {clientOrigin.x + c->rect_.left, clientOrigin.y + c->rect_.top},
                   clientClip);
}

Bitmap Window::render() {
  // The window and the popups it owns (tooltips, drop-down lists), on a desktop-coloured ground
  // wide enough for all of them.
  Rect mine = screenRect();
  // Only visible popups owned directly by this window are drawn, each at its screen position.
  std::vector<Window*> popups;
  Rect all = mine;
  for (Window* w : topLevelWindows())
    if (w != this && w->parent_ == this && w->visible()) {
      popups.push_back(w);
      Rect r = w->screenRect();
      all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
             std::max(all.bottom, r.bottom)};
    }
  // The image covers the union of the window and its popups, on a desktop-coloured ground.
  Bitmap image(all.width(), all.height(), rgb(58, 110, 165));
  Rect whole{0, 0, image.width(), image.height()};
  paintInto(image, {mine.left - all.left, mine.top - all.top}, whole);
  for (Window* w : popups) {
    Rect r = w->screenRect();
    w->paintInto(image, {r.left - all.left, r.top - all.top}, whole);
  }
  return image;
}

Window* Window::windowAt(Point client) {
  // The last child is searched first as it paints on top; hidden children are skipped, disabled
  // ones are not, and a point missing every grandchild returns the child itself.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Window* c = *it;
    if (c->visible() && c->rect_.contains(client)) {
      Rect a = c->clientArea();
      return c->windowAt({client.x - c->rect_.left - a.left, client.y - c->rect_.top - a.top});
    }
  }
  return this;
}

// A copy, so callers may create or destroy windows while looping over it.
std::vector<Window*> topLevelWindows() { return sys().topLevel; }

// The first top-level window with exactly this text.
Window* findWindow(std::wstring_view title) {
  for (Window* w : sys().topLevel)
    if (w->text() == title) return w;
  return nullptr;
}

Window* foregroundWindow() { return sys().foreground; }
void setForegroundWindow(Window* window) { sys().foreground = window; }
Window* mainWindow() { return sys().mainWindow; }
void setMainWindow(Window* window) { sys().mainWindow = window; }

Size screenSize() { return sys().screen; }

// Brings the clock up to the real time when a screen gives it one; it never runs backwards, and
// waits the scripted user makes only move it on.
void syncClock() {
  auto& s = sys();
  if (!s.display) return;
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s.realStart);
  // max keeps the clock from running backwards after advanceTime moved it past real time.
  s.now = std::max(s.now, s.realBase + static_cast<unsigned long long>(elapsed.count()));
}

unsigned tickCount() {
  syncClock();
  return unsigned(sys().now);
}

void setScreen(Screen* screen) {
  auto& s = sys();
  // Syncing first keeps the real time passed so far; with a null screen the clock stops following
  // the real one.
  syncClock();
  s.display = screen;
  s.realStart = std::chrono::steady_clock::now();
  s.realBase = s.now;
}

Screen* screen() { return sys().display; }

void runMessageLoop(const std::function<bool()>& done) {
  constexpr unsigned kLongestWait = 50;  // the screen is shown again at least this often
  auto& s = sys();
  // Without a screen this returns at once; each turn fires due timers, waits until the next is due
  // or at most 50 ms, then frees destroyed windows.
  while (!done() && s.display) {
    syncClock();
    while (fireNextTimer(0))
      if (done()) return;
    unsigned wait = kLongestWait;
    // An overdue timer makes the wait 0.
    for (const Timer& t : s.timers) wait = unsigned(std::min<unsigned long long>(wait, t.due > s.now ? t.due - s.now : 0));
    s.display->pumpEvents(wait);
    collectDestroyedWindows();
  }
}

bool timersPending() { return !sys().timers.empty(); }

// Picks the earliest due timer, ties by order; limit lets one due up to limit ms ahead fire,
// moving the clock to its due time.
bool fireNextTimer(unsigned limit) {
  auto& s = sys();
  auto next = std::min_element(s.timers.begin(), s.timers.end(), [](auto& a, auto& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  if (next == s.timers.end() || next->due > s.now + limit) return false;
  s.now = std::max(s.now, next->due);
  // Rescheduled before the handler runs, so the handler may kill or reset it.
  next->due = s.now + next->interval;
  next->order = s.timerOrder++;
  // Copied out because the handler may change s.timers and invalidate next.
  Window* window = next->window;
  int id = next->id;
  window->onTimer(id);
  collectDestroyedWindows();
  return true;
}

// Fires every timer due by the end in order: a 20 ms timer set at 0, with advanceTime(50), fires
// at 20 and 40, and the clock ends at 50.
void advanceTime(unsigned milliseconds) {
  auto& s = sys();
  unsigned long long end = s.now + milliseconds;
  while (fireNextTimer(unsigned(end - s.now))) {
  }
  s.now = end;
}

void setClipboardText(std::wstring_view text) { sys().clipboard = text; }
std::wstring clipboardText() { return sys().clipboard; }

namespace scripted {
// The size popups such as shortcut menus are kept within.
void setScreenSize(Size size) { sys().screen = size; }
}  // namespace scripted

}  // namespace plat
