// The segment editor's clicks: which grid point a click means, snapping, the first free slot, and
// erasing from the last segment backwards.
#include "segment_edit.h"

#include <algorithm>
#include <cstdlib>

namespace areatab {

namespace {

// True when the point lies on the segment: a vertical one by its column and rows, any other by
// its row and columns, ends included.
bool runsThrough(const Segment& s, GridPoint p) {
  if (s.x1 == s.x2) return p.column == s.x1 && p.row >= std::min(s.y1, s.y2) && p.row <= std::max(s.y1, s.y2);
  return p.row == s.y1 && p.column >= std::min(s.x1, s.x2) && p.column <= std::max(s.x1, s.x2);
}

}  // namespace

SegmentEdit::SegmentEdit(const Segments& segments) : segments_(segments) {
  std::fill(segments_.begin() + count(), segments_.end(), Segment());
}

int SegmentEdit::count() const {
  int n = 0;
  while (n < kSegmentSlots && segments_[n].inUse()) ++n;
  return n;
}

Click SegmentEdit::click(int x, int y, int width, int height, Pitch pitch) {
  if (x <= 11 || x >= width || y <= 11 || y >= height || pitch.row <= 0 || pitch.column <= 0) return Click::Ignored;
  const int rx = (x - kGridOrigin) % pitch.column, ry = (y - kGridOrigin) % pitch.row;
  const GridPoint point{(x - kGridOrigin) / pitch.column, (y - kGridOrigin) / pitch.row};
  if (erasing_) return rx >= kSnapDistance && ry >= kSnapDistance ? Click::Ignored : erase(point);
  return rx > kSnapDistance || ry > kSnapDistance ? Click::Ignored : draw(point);
}

Click SegmentEdit::draw(GridPoint point) {
  if (!pending_) {
    if (count() == kSegmentSlots) return Click::Full;
    pending_ = point;
    return Click::StartMarked;
  }
  const GridPoint start = *pending_;
  if (std::abs(point.column - start.column) > std::abs(point.row - start.row))
    point.row = start.row;  // horizontal
  else
    point.column = start.column;  // vertical, also on a tie
  segments_[count()] = {start.column, start.row, point.column, point.row};
  pending_.reset();
  return Click::SegmentAdded;
}

Click SegmentEdit::erase(GridPoint point) {
  const int n = count();
  for (int i = n - 1; i >= 0; --i) {
    if (!runsThrough(segments_[i], point)) continue;
    std::copy(segments_.begin() + i + 1, segments_.begin() + n, segments_.begin() + i);
    segments_[n - 1] = Segment();
    return Click::SegmentErased;
  }
  return Click::NothingErased;
}

}  // namespace areatab
