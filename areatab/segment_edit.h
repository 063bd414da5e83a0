// Editing a layout's ruling segments with the mouse, as the segment editor does it: a click is
// taken to the grid point above and left of it, draw mode joins two points with an axis-parallel
// segment, erase mode removes the segment stored last among those through the point.
#pragma once

#include <array>
#include <optional>

#include "atb_format.h"

namespace areatab {

using Segments = std::array<Segment, kSegmentSlots>;

// The pitch of the drawing: one row's height and one column's width, in pixels.
struct Pitch {
  int row = 0, column = 0;
};

struct GridPoint {
  int column = -1, row = -1;
  bool operator==(const GridPoint&) const = default;
};

enum class Click {
  Ignored,        // outside the drawing, or too far from a grid point
  StartMarked,    // the first end of a new segment
  Full,           // 50 segments in use: no new one can start
  SegmentAdded,
  SegmentErased,
  NothingErased,  // no segment runs through the point
};

class SegmentEdit {
 public:
  // Slots after the first free one are hidden from every reader; they are cleared here so that
  // a new segment never brings one of them back.
  explicit SegmentEdit(const Segments& segments);

  bool erasing() const { return erasing_; }
  void flipMode() { erasing_ = !erasing_; }  // the pending start point stays
  std::optional<GridPoint> pending() const { return pending_; }
  const Segments& segments() const { return segments_; }
  int count() const;

  // A left click at `at` (client coordinates) with the drawing `width` by `height` pixels.
  Click click(int x, int y, int width, int height, Pitch pitch);

 private:
  Click draw(GridPoint point);
  Click erase(GridPoint point);

  Segments segments_;
  bool erasing_ = false;
  std::optional<GridPoint> pending_;
};

// Offset of the grid from the click coordinates: grid point (c, r) is the click at
// (10 + c * column, 10 + r * row) and the clicks up to 30 pixels right and below it.
constexpr int kGridOrigin = 10, kSnapDistance = 30;

}  // namespace areatab
