// Block slides as geometry and bytes: the slide window, arcs and bulges as vectors, extents,
// and the file blk2sld writes.
#include "slides/slide_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace core::slides;
constexpr double kPi = 3.14159265358979323846;

// A line spanning exactly the window at scale 1 gives one vector record. The 43 bytes are the
// 31-byte header, 2 colour bytes, 8 vector bytes and 2 end bytes.
TEST(SlideGeometry, OneLineInItsOwnWindowIsA43ByteSlide) {
  auto w = slideWindow({0, 0}, {573, 413});
  ASSERT_TRUE(w);
  std::string bytes = slideFile(vectorsOf(Line{{0, 0}, {573, 413}}, *w), *w);
  ASSERT_EQ(bytes.size(), 43u);
  const std::string expected("AutoCAD Slide\r\n\x1a\0\x56\x02\x3D\x02\x9D\x01\x50\xB0\xD3\x00\x02\x00\x34\x12"
                             "\x07\xFF\x00\x00\x00\x00\x3D\x02\x9D\x01\x00\xFC", 43);
  EXPECT_EQ(bytes, expected);
}

TEST(SlideGeometry, TheLargerRatioSetsTheScale) {
  auto wide = slideWindow({0, 0}, {100, 10});
  ASSERT_TRUE(wide);
  EXPECT_DOUBLE_EQ(wide->scale, 100.0 / 573);
  EXPECT_DOUBLE_EQ(wide->height, 413 * 100.0 / 573);
  // For the tall window, width gives 10/573 and height gives 413/413 = 1, so the height sets scale
  // 1.
  auto tall = slideWindow({5, 5}, {15, 418});
  ASSERT_TRUE(tall);
  EXPECT_DOUBLE_EQ(tall->scale, 1.0);
  EXPECT_DOUBLE_EQ(tall->height, 413);
  // A zero span gives scale 0, and reversed corners give negative ratios; both fail the positive
  // check.
  EXPECT_FALSE(slideWindow({0, 0}, {0, 0}));
  EXPECT_FALSE(slideWindow({10, 10}, {0, 0})) << "corners the wrong way round span nothing";
}

TEST(SlideGeometry, DotsAreTruncatedAndKeptInsideAWord) {
  auto w = slideWindow({10, 10}, {583, 423});
  std::string bytes = slideFile({{{9.5, 10.9}, {1e9, 20.99}}}, *w);
  auto word = [&](std::size_t i) { return (unsigned char)bytes[i] | (unsigned char)bytes[i + 1] << 8; };
  EXPECT_EQ(word(33), 0);  // -0.5 truncates to 0
  EXPECT_EQ(word(35), 0);
  EXPECT_EQ(word(37), 32767) << "a dot beyond a word would read as a record code";
  EXPECT_EQ(word(39), 10);
}

TEST(SlideGeometry, ArcsAreCutIntoStepsOfATenthOfTheWindowHeight) {
  Window w{{0, 0}, 1, 100};  // a step of 10 drawing units along the arc
  auto v = vectorsOf(Arc{{0, 0}, 100, 0, kPi / 2}, w);
  ASSERT_EQ(v.size(), 15u);  // trunc(157.08 / 10)
  EXPECT_NEAR(v.front().from.x, 100, 1e-9);
  EXPECT_NEAR(v.back().to.y, 100, 1e-9);
  EXPECT_EQ(vectorsOf(Arc{{0, 0}, 1, 0, 0.1}, w).size(), 2u) << "at least two segments";
  EXPECT_EQ(vectorsOf(Circle{{0, 0}, 100}, w).size(), 62u);  // two half circles of 31
  // Height 100 makes each cross arm 1 unit long, so the arms around (5,5) run from 4 to 6.
  auto cross = vectorsOf(PointMark{{5, 5}}, w);
  ASSERT_EQ(cross.size(), 2u);
  EXPECT_DOUBLE_EQ(cross[0].from.x, 4);
  EXPECT_DOUBLE_EQ(cross[1].to.y, 6);
}

TEST(SlideGeometry, BulgesBecomeArcsOnTheirSide) {
  // Bulge 1 gives t = 0: the centre is the chord's midpoint and the arc is a half circle.
  Arc ccw = bulgeArc({0, 0}, {2, 0}, 1);
  EXPECT_NEAR(ccw.centre.x, 1, 1e-12);
  EXPECT_NEAR(ccw.centre.y, 0, 1e-12);
  EXPECT_NEAR(ccw.radius, 1, 1e-12);
  EXPECT_NEAR(ccw.start, kPi, 1e-12);  // counter-clockwise from P1 under the chord to P2
  EXPECT_NEAR(ccw.end, 0, 1e-12);
  Arc cw = bulgeArc({0, 0}, {2, 0}, -1);
  EXPECT_NEAR(cw.start, 0, 1e-12);  // from P2 to P1, above the chord
  EXPECT_NEAR(cw.end, kPi, 1e-12);
  // The closing segment from (2,0) back to (0,0) with bulge 1 has centre (1,0) and runs from angle
  // 0 to π, the upper half, so the upper y reaches 1.
  Polyline closed{{{0, 0}, {2, 0}}, {0, 1}, true};
  Extents e;
  addExtents(closed, e);
  EXPECT_NEAR(e.upper.y, 1, 1e-9) << "the closing arc from the last vertex counts";
  EXPECT_NEAR(e.lower.y, 0, 1e-9);
}

TEST(SlideGeometry, ArcExtentsTakeTheAxisPointsTheyPass) {
  struct Case {
    double start, end;
    Pt lower, upper;
  } cases[] = {
      {0.1, 0.2, {std::cos(0.2), std::sin(0.1)}, {std::cos(0.1), std::sin(0.2)}},
      {1.5, 0.1, {-1, -1}, {1, 1}},  // through angle 0: the whole circle
      {0.1, kPi / 2 + 0.1, {std::cos(kPi / 2 + 0.1), std::sin(0.1)}, {std::cos(0.1), 1}},
      {kPi + 0.1, 0.1, {std::cos(kPi + 0.1), -1}, {1, std::sin(0.1)}},  // -2 quarters: two axis points
  };
  // Each case starts from fresh extents, so only that arc's end points and axis points count.
  for (const Case& c : cases) {
    Extents e;
    addExtents(Arc{{0, 0}, 1, c.start, c.end}, e);
    EXPECT_NEAR(e.lower.x, c.lower.x, 1e-12) << c.start << " " << c.end;
    EXPECT_NEAR(e.lower.y, c.lower.y, 1e-12) << c.start << " " << c.end;
    EXPECT_NEAR(e.upper.x, c.upper.x, 1e-12) << c.start << " " << c.end;
    EXPECT_NEAR(e.upper.y, c.upper.y, 1e-12) << c.start << " " << c.end;
  }
}

}  // namespace
