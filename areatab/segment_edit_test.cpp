// Drawing and erasing segments by clicks: grid points, snapping, the 50-segment limit, erasing
// the later of crossing segments, and the start point across a change of mode.
#include "segment_edit.h"

#include <gtest/gtest.h>

namespace areatab {
namespace {

constexpr Pitch kPitch{20, 40};  // rows 20 pixels, columns 40
constexpr int kWidth = 460, kHeight = 280;

// A click `offset` pixels right of and below grid point (c, r).
Click clickAt(SegmentEdit& edit, int c, int r, int offset = 3) {
  return edit.click(kGridOrigin + c * kPitch.column + offset, kGridOrigin + r * kPitch.row + offset, kWidth, kHeight,
                    kPitch);
}

Click drawSegment(SegmentEdit& edit, GridPoint from, GridPoint to) {
  clickAt(edit, from.column, from.row);
  return clickAt(edit, to.column, to.row);
}

TEST(SegmentEdit, DrawSnapsToAxisParallelSegments) {
  struct Case {
    GridPoint from, to;
    Segment stored;
  } cases[] = {
      {{1, 1}, {5, 2}, {1, 1, 5, 1}},  // more across than down: horizontal
      {{1, 1}, {2, 6}, {1, 1, 1, 6}},  // vertical
      {{3, 3}, {5, 5}, {3, 3, 3, 5}},  // a tie is vertical
      {{4, 4}, {4, 4}, {4, 4, 4, 4}},  // the start again: zero length
      {{9, 0}, {0, 0}, {9, 0, 0, 0}},  // leftwards keeps its order
  };
  for (const Case& c : cases) {
    SegmentEdit edit(Segments{});
    EXPECT_EQ(clickAt(edit, c.from.column, c.from.row), Click::StartMarked);
    EXPECT_EQ(edit.pending(), c.from);
    EXPECT_EQ(clickAt(edit, c.to.column, c.to.row), Click::SegmentAdded);
    EXPECT_EQ(edit.segments()[0], c.stored);
    EXPECT_FALSE(edit.pending());
  }
}

TEST(SegmentEdit, ClicksFarFromAGridPointOrOutsideAreIgnored) {
  SegmentEdit edit(Segments{});
  EXPECT_EQ(clickAt(edit, 1, 1, 31), Click::Ignored);  // 31 pixels off in both directions
  EXPECT_EQ(edit.click(11, 50, kWidth, kHeight, kPitch), Click::Ignored);  // x not beyond 11
  EXPECT_EQ(edit.click(100, kHeight, kWidth, kHeight, kPitch), Click::Ignored);
  EXPECT_EQ(edit.click(100, 50, kWidth, kHeight, Pitch{}), Click::Ignored);  // no font metrics
  EXPECT_EQ(edit.click(kGridOrigin + 40 + 30, kGridOrigin + 20 + 3, kWidth, kHeight, kPitch), Click::StartMarked);
  EXPECT_EQ(edit.pending(), (GridPoint{1, 1}));
}

TEST(SegmentEdit, FiftySegmentsAtMostAndErasingFreesTheLastSlot) {
  Segments full;
  for (int i = 0; i < kSegmentSlots; ++i) full[i] = {i % 10, i / 10, i % 10 + 1, i / 10};
  SegmentEdit edit(full);
  EXPECT_EQ(clickAt(edit, 0, 11), Click::Full);
  EXPECT_FALSE(edit.pending());

  edit.flipMode();
  EXPECT_EQ(clickAt(edit, 0, 11), Click::NothingErased);
  EXPECT_EQ(clickAt(edit, 1, 0), Click::SegmentErased);  // the later of slots 0 and 1 through (1, 0)
  EXPECT_EQ(edit.count(), 49);
  EXPECT_EQ(edit.segments()[0], full[0]);
  EXPECT_EQ(edit.segments()[1], full[2]);
  EXPECT_EQ(edit.segments()[48], full[49]);
  EXPECT_FALSE(edit.segments()[49].inUse());

  edit.flipMode();
  EXPECT_EQ(drawSegment(edit, {0, 11}, {0, 12}), Click::SegmentAdded);
  EXPECT_EQ(edit.segments()[49], (Segment{0, 11, 0, 12}));
}

TEST(SegmentEdit, CrossingSegmentsAreErasedLaterFirst) {
  Segments crossing;
  crossing[0] = {0, 3, 6, 3};  // horizontal through (2, 3)
  crossing[1] = {2, 0, 2, 8};  // vertical through (2, 3)
  SegmentEdit edit(crossing);
  edit.flipMode();
  EXPECT_EQ(clickAt(edit, 2, 3), Click::SegmentErased);
  EXPECT_EQ(edit.segments()[0], crossing[0]);
  EXPECT_EQ(edit.count(), 1);
  EXPECT_EQ(clickAt(edit, 2, 3), Click::SegmentErased);
  EXPECT_EQ(edit.count(), 0);
  // Near a grid line in one direction is enough to erase; far in both is not.
  SegmentEdit again(crossing);
  again.flipMode();
  EXPECT_EQ(again.click(kGridOrigin + 2 * 40 + 35, kGridOrigin + 3 * 20 + 2, kWidth, kHeight, kPitch), Click::SegmentErased);
  EXPECT_EQ(again.click(kGridOrigin + 2 * 40 + 35, kGridOrigin + 3 * 20 + 2, kWidth, kHeight, kPitch), Click::SegmentErased);
  SegmentEdit far(crossing);
  far.flipMode();
  EXPECT_EQ(far.click(kGridOrigin + 2 * 40 + 35, kGridOrigin + 3 * 40 + 35, kWidth, kHeight, Pitch{40, 40}), Click::Ignored);
}

TEST(SegmentEdit, PendingStartSurvivesAModeFlip) {
  SegmentEdit edit(Segments{});
  clickAt(edit, 2, 2);
  edit.flipMode();
  EXPECT_EQ(clickAt(edit, 7, 7), Click::NothingErased);
  edit.flipMode();
  EXPECT_EQ(edit.pending(), (GridPoint{2, 2}));
  EXPECT_EQ(clickAt(edit, 8, 2), Click::SegmentAdded);
  EXPECT_EQ(edit.segments()[0], (Segment{2, 2, 8, 2}));
}

TEST(SegmentEdit, SlotsHiddenBehindAFreeOneNeverComeBack) {
  Segments read;
  read[0] = {1, 1, 2, 1};
  read[1] = {-1, 3, 4, 3};
  read[2] = {5, 5, 5, 6};
  SegmentEdit edit(read);
  EXPECT_EQ(edit.count(), 1);
  drawSegment(edit, {0, 0}, {0, 4});
  EXPECT_EQ(edit.count(), 2);
  EXPECT_FALSE(edit.segments()[2].inUse());
}

}  // namespace
}  // namespace areatab
