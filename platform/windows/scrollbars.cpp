// Scroll bars: where their arrows, track and thumb lie, which part a point falls on, what
// position a dragged thumb stands for, and how they look. The windows' own bars and the
// scroll-bar control share these, so every bar looks and behaves alike.
#include "platform/window.h"

#include <algorithm>

namespace plat {

namespace {

constexpr int kMinThumb = 10;

Color kTrack = rgb(240, 240, 240), kThumb = rgb(205, 205, 205), kArrow = rgb(96, 96, 96),
      kArrowDisabled = rgb(191, 191, 191);

// A small filled triangle pointing up (0), down (1), left (2) or right (3), centred in a box.
void paintArrow(DC& dc, Rect box, int direction, Color color) {
  int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    int row = direction == 0 || direction == 2 ? i - 2 : 1 - i;  // the tip row first
    if (direction < 2)
      dc.fillRect({cx - i, cy + row, cx + i + 1, cy + row + 1}, color);
    else
      dc.fillRect({cx + row, cy - i, cx + row + 1, cy + i + 1}, color);
  }
}

}  // namespace

ScrollBarParts scrollBarParts(Rect bar, bool vertical, const ScrollInfo& info) {
  ScrollBarParts parts;
  int length = vertical ? bar.height() : bar.width();
  int arrow = std::min(kScrollBarSize, length / 2);
  if (vertical) {
    parts.lineUp = {bar.left, bar.top, bar.right, bar.top + arrow};
    parts.lineDown = {bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    parts.track = {bar.left, bar.top + arrow, bar.right, bar.bottom - arrow};
  } else {
    parts.lineUp = {bar.left, bar.top, bar.left + arrow, bar.bottom};
    parts.lineDown = {bar.right - arrow, bar.top, bar.right, bar.bottom};
    parts.track = {bar.left + arrow, bar.top, bar.right - arrow, bar.bottom};
  }
  int track = vertical ? parts.track.height() : parts.track.width();
  if (!info.scrollable() || track < kMinThumb) return parts;
  // The thumb is to the track what the page is to the whole range.
  long long range = (long long)info.max - info.min + 1;
  int thumb = std::clamp(int(track * (long long)std::max(info.page, 1) / range), kMinThumb, track);
  int span = info.maxPos() - info.min;
  int at = int((long long)(track - thumb) * (info.pos - info.min) / span);
  if (vertical)
    parts.thumb = {parts.track.left + 1, parts.track.top + at, parts.track.right - 1, parts.track.top + at + thumb};
  else
    parts.thumb = {parts.track.left + at, parts.track.top + 1, parts.track.left + at + thumb, parts.track.bottom - 1};
  return parts;
}

ScrollPart scrollPartAt(const ScrollBarParts& parts, Point p, bool vertical) {
  if (parts.lineUp.contains(p)) return ScrollPart::LineUp;
  if (parts.lineDown.contains(p)) return ScrollPart::LineDown;
  if (!parts.track.contains(p) || parts.thumb.empty()) return ScrollPart::None;
  if (parts.thumb.contains(p)) return ScrollPart::Thumb;
  bool before = vertical ? p.y < parts.thumb.top : p.x < parts.thumb.left;
  return before ? ScrollPart::PageUp : ScrollPart::PageDown;
}

int scrollPosAt(const ScrollBarParts& parts, bool vertical, const ScrollInfo& info, Point thumbAt) {
  int track = vertical ? parts.track.height() : parts.track.width();
  int thumb = vertical ? parts.thumb.height() : parts.thumb.width();
  int offset = vertical ? thumbAt.y - parts.track.top : thumbAt.x - parts.track.left;
  if (track <= thumb) return info.min;
  int span = info.maxPos() - info.min;
  // Rounded to the nearest position, as the thumb snaps when it is let go.
  long long pos = info.min + ((long long)offset * span * 2 + (track - thumb)) / (2LL * (track - thumb));
  return int(std::clamp<long long>(pos, info.min, info.maxPos()));
}

void paintScrollBar(DC& dc, Rect bar, bool vertical, const ScrollInfo& info, bool enabled) {
  dc.fillRect(bar, kTrack);
  ScrollBarParts parts = scrollBarParts(bar, vertical, info);
  bool active = enabled && info.scrollable();
  Color arrow = active ? kArrow : kArrowDisabled;
  paintArrow(dc, parts.lineUp, vertical ? 0 : 2, arrow);
  paintArrow(dc, parts.lineDown, vertical ? 1 : 3, arrow);
  if (active) dc.fillRect(parts.thumb, kThumb);
}

}  // namespace plat
