// The drawing view: what each kind of entity becomes, how the view follows the drawing, ZOOM,
// the picture the main window shows, and points and entities picked with the mouse.
#include <gtest/gtest.h>

#include <cmath>

#include "host/editor.h"
#include "main_window.h"
#include "platform/input.h"
#include "testing.h"
#include "view/command_line_view.h"
#include "view/display_list.h"
#include "view/drawing_view.h"

namespace {

using host::view::Figure;

class DrawingViewTest : public kctest::HostTest {
 protected:
  // The start-up LISP does not run, so these tests use only what the host itself provides:
  // entmake, command, getpoint, entsel and the like.
  DrawingViewTest() : HostTest(false) {}
  // The session's main window, seen as the host's MainWindow, so that its drawing view and command
  // line can be reached.
  host::MainWindow& main() { return *dynamic_cast<host::MainWindow*>(session().mainWindow()); }
  host::DrawingView& view() { return main().drawingView(); }
  host::Database& db() { return *host::currentDatabase(); }
  host::ObjectId last() { return db().lastEntity(); }
  // The form must append an entity: the figure is built from whatever entity is now last in the
  // current drawing.
  Figure figure(const std::wstring& make) {
    eval(make);
    return host::view::figureOf(db(), last());
  }
  // The pixel of the view showing a world point.
  plat::Point pixelOf(double x, double y) {
    // Flooring picks the pixel whose square holds the point. A screen point (12.7, 40.2) gives
    // pixel (12, 40), where rounding would give (13, 40).
    host::view::Vec2 s = view().transform().toScreen({x, y});
    return {int(std::floor(s.x)), int(std::floor(s.y))};
  }
};

// Each form's figure is checked by how many paths, arcs, texts and dots it has and by its box. For
// example, the circle at (5,5) with radius 2 spans 3 to 7 on both axes.
TEST_F(DrawingViewTest, EachKindOfEntityBecomesItsFigure) {
  struct Case {
    const wchar_t* make;
    std::size_t paths, arcs, texts, dots;
    double x0, y0, x1, y1;  // the figure's extents
  } cases[] = {
      {L"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 10.0 5.0 0.0)))", 1, 0, 0, 0, 0, 0, 10, 5},
      {L"(entmake '((0 . \"CIRCLE\") (10 5.0 5.0 0.0) (40 . 2.0)))", 0, 1, 0, 0, 3, 3, 7, 7},
      {L"(entmake '((0 . \"POINT\") (10 1.0 2.0 0.0)))", 0, 0, 0, 1, 1, 2, 1, 2},
      // a half circle bulging down from (0,0) to (10,0): its extents reach 5 below
      {L"(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 2) (70 . 0)"
       L" (10 0.0 0.0) (42 . 1.0) (10 10.0 0.0)))", 1, 0, 0, 0, 0, -5, 10, 0},
      {L"(entmake '((0 . \"TEXT\") (10 0.0 0.0 0.0) (40 . 2.0) (1 . \"客廳\")))", 0, 0, 1, 0, 0, 0, 3.6, 2},
  };
  for (const Case& c : cases) {
    Figure f = figure(c.make);
    // Each wide character is narrowed to a char to label a failing case. Every form is longer than
    // 40 characters, and its first 40 are plain ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.make, c.make + 40));
    EXPECT_EQ(f.paths.size(), c.paths);
    EXPECT_EQ(f.arcs.size(), c.arcs);
    EXPECT_EQ(f.texts.size(), c.texts);
    EXPECT_EQ(f.dots.size(), c.dots);
    // Boxes are compared to within 0.01 drawing units.
    EXPECT_NEAR(f.box.x0, c.x0, 0.01);
    EXPECT_NEAR(f.box.y0, c.y0, 0.01);
    EXPECT_NEAR(f.box.x1, c.x1, 0.01);
    EXPECT_NEAR(f.box.y1, c.y1, 0.01);
  }
}

TEST_F(DrawingViewTest, BlockReferencesShowTheirBlockPlacedAndTheirAttributes) {
  eval(L"(entmake '((0 . \"BLOCK\") (2 . \"DOOR\") (70 . 2) (10 0.0 0.0 0.0)))");
  eval(L"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
  eval(L"(entmake '((0 . \"ATTDEF\") (10 0.0 0.0 0.0) (40 . 1.0) (1 . \"\") (3 . \"號\") (2 . \"NO\") (70 . 0)))");
  eval(L"(entmake '((0 . \"ENDBLK\")))");
  // The block is placed at (100,50), doubled on both axes and turned 90 degrees.
  eval(L"(entmake '((0 . \"INSERT\") (2 . \"DOOR\") (66 . 1) (10 100.0 50.0 0.0) (41 . 2.0) (42 . 2.0) (50 . 90.0)))");
  // The attribute sequence that INSERT's 66 flag announces ends with SEQEND. Only after that is
  // the last entity's figure taken.
  eval(L"(entmake '((0 . \"ATTRIB\") (10 100.0 60.0 0.0) (40 . 1.0) (1 . \"D1\") (2 . \"NO\") (70 . 0)))");
  eval(L"(entmake '((0 . \"SEQEND\")))");
  Figure f = host::view::figureOf(db(), last());
  ASSERT_EQ(f.paths.size(), 1u);  // the block's line, turned a quarter and doubled
  // The line's end (1,0) is doubled to (2,0), turned to (0,2) and moved by the insertion point to
  // (100,52).
  EXPECT_NEAR(f.paths[0][1].x, 100, 1e-9);
  EXPECT_NEAR(f.paths[0][1].y, 52, 1e-9);
  ASSERT_EQ(f.texts.size(), 1u);  // the attribute where it stands; the definition does not show
  EXPECT_EQ(f.texts[0].text, L"D1");
}

TEST_F(DrawingViewTest, LayerColoursAndHiddenLayers) {
  eval(L"(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") (100 . \"AcDbLayerTableRecord\") (2 . \"WALL\") (70 . 0) (62 . 1) (6 . \"CONTINUOUS\")))");
  eval(L"(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") (100 . \"AcDbLayerTableRecord\") (2 . \"OFF\") (70 . 0) (62 . -3) (6 . \"CONTINUOUS\")))");
  // The line has no colour of its own, so it takes WALL's colour 1, which shows red.
  EXPECT_EQ(figure(L"(entmake '((0 . \"LINE\") (8 . \"WALL\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))").color, plat::rgb(255, 0, 0));
  // The entity's own colour 5 wins over its layer's, so it shows blue.
  EXPECT_EQ(figure(L"(entmake '((0 . \"LINE\") (8 . \"WALL\") (62 . 5) (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))").color, plat::rgb(0, 0, 255));
  // The OFF layer's colour is negative, which marks it off in DXF, so its line's figure has an
  // empty box.
  EXPECT_TRUE(figure(L"(entmake '((0 . \"LINE\") (8 . \"OFF\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))").box.empty());
}

TEST_F(DrawingViewTest, ZoomExtentsWindowAndPreviousFollowTheDrawing) {
  eval(L"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1000.0 500.0 0.0)))");
  eval(L"(command \"ZOOM\" \"E\")");
  auto extents = view().transform();
  // The extents of (0,0) to (1000,500) have their centre at (500,250).
  EXPECT_NEAR(extents.centre.x, 500, 1e-6);
  EXPECT_NEAR(extents.centre.y, 250, 1e-6);
  // A line made later widens the extents.
  eval(L"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 3000.0 0.0 0.0)))");
  eval(L"(command \"ZOOM\" \"E\")");
  // The extents now run from 0 to 3000 in x, so the centre is at 1500.
  EXPECT_NEAR(view().transform().centre.x, 1500, 1e-6);
  eval(L"(command \"ZOOM\" '(100 100) '(200 150))");
  EXPECT_NEAR(view().transform().centre.x, 150, 1e-6);
  // The window 100 by 50 has the same proportions as the first extents, 1000 by 500. It therefore
  // zooms about ten times closer, and the test asks for more than five.
  EXPECT_GT(view().transform().scale, 5 * extents.scale);
  eval(L"(command \"ZOOM\" \"P\")");
  // ZOOM P returns to the view before the window, the second extents, not the first.
  EXPECT_NEAR(view().transform().centre.x, 1500, 1e-6);
}

TEST_F(DrawingViewTest, TheMainWindowShowsTheDrawingInItsColours) {
  eval(L"(entmake '((0 . \"LINE\") (62 . 1) (10 0.0 0.0 0.0) (11 1000.0 0.0 0.0)))");
  eval(L"(entmake '((0 . \"CIRCLE\") (62 . 3) (10 500.0 300.0 0.0) (40 . 100.0)))");
  eval(L"(command \"ZOOM\" \"E\")");
  plat::Bitmap shot = main().render();
  // The view's client origin in screen coordinates, less the main window's frame, is where the
  // view sits inside the rendered picture.
  plat::Point origin = view().clientToScreen({0, 0});
  plat::Rect frame = main().screenRect();
  auto at = [&](double x, double y) {
    plat::Point p = pixelOf(x, y);
    return shot.at(origin.x - frame.left + p.x, origin.y - frame.top + p.y);
  };
  // (500,0) is the red line's midpoint, and (600,300) is the green circle's rightmost point.
  EXPECT_EQ(at(500, 0), plat::rgb(255, 0, 0));
  EXPECT_EQ(at(600, 300), plat::rgb(0, 255, 0));
  EXPECT_EQ(at(500, 150), plat::rgb(33, 40, 48));  // the ground between them
  // The view follows the drawing: an entity made, undone, made again, and its layer's colour changed.
  const std::wstring line = L"(entmake '((0 . \"LINE\") (10 0.0 150.0 0.0) (11 1000.0 150.0 0.0)))";
  // The new line has no colour of its own and shows white on layer 0 as it stands.
  eval(line);
  shot = main().render();
  EXPECT_EQ(at(500, 150), plat::rgb(255, 255, 255));
  // Undoing the entmake erases the line, and the next render must show the ground again.
  eval(L"(command \"U\")");
  shot = main().render();
  EXPECT_EQ(at(500, 150), plat::rgb(33, 40, 48));
  eval(line);
  host::Groups layer;
  // Only layer 0's record is changed, to colour 4. The line follows its layer, so the view must
  // redraw it cyan even though the line itself is untouched.
  ASSERT_TRUE(db().view(db().record(L"LAYER", L"0"), nullptr, layer));
  for (host::Group& g : layer)
    if (g.code == 62) g.value = short(4);
  ASSERT_EQ(db().modify(layer), RTNORM);
  shot = main().render();
  EXPECT_EQ(at(500, 150), plat::rgb(0, 255, 255));
}

// The person answers a prompt with a click in the view, a few pixels from where they aim.
class Clicker : public host::editor::LineSource {
 public:
  Clicker(host::MainWindow& main, std::function<plat::Point()> aim) : main_(main), aim_(std::move(aim)) {}
  host::editor::Line readLine(std::wstring_view) override {
    host::CommandLineView& line = main_.commandLine();
    line.beginEntry();
    // The aim is computed at each prompt, so it uses the view as it stands after any ZOOM.
    plat::Point p = aim_();
    host::DrawingView& view = main_.drawingView();
    plat::input::move(view, p);
    plat::input::buttonDown(view, p, plat::MouseButton::Left);
    plat::input::buttonUp(view, p, plat::MouseButton::Left);
    auto entry = line.takeEntry();
    // When the click left no finished entry with text, the prompt sees a cancel.
    if (!entry.done || !entry.text) return {host::editor::Line::Cancelled, L""};
    return {host::editor::Line::Text, *entry.text};
  }

 private:
  host::MainWindow& main_;
  std::function<plat::Point()> aim_;
};

// The click lands 3 pixels left of and 2 below the pixel of the line's end (1000,500). With OSMODE
// 1 it snaps to the end exactly; with 0 it gives the clicked pixel's world point.
TEST_F(DrawingViewTest, AClickAnswersGetpointSnappingAsOsmodeAsks) {
  eval(L"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1000.0 500.0 0.0)))");
  eval(L"(command \"ZOOM\" \"E\")");
  Clicker person(main(), [&] {
    plat::Point p = pixelOf(1000, 500);
    return plat::Point{p.x - 3, p.y + 2};
  });
  host::editor::setLineSource(&person);
  struct Case {
    int osmode;
    const wchar_t* answer;
  } cases[] = {{1, L"(1000.0 500.0 0.0)"}, {0, L""}};
  for (const Case& c : cases) {
    eval(L"(setvar \"OSMODE\" " + std::to_wstring(c.osmode) + L")");
    std::wstring got = show(L"(getpoint \"\\n點: \")");
    if (*c.answer)
      EXPECT_EQ(got, c.answer);
    else  // unsnapped: where the pixel is, near the end
      EXPECT_NE(got, L"(1000.0 500.0 0.0)");
  }
  // The Clicker refers to this test's window and does not disconnect itself, so it is disconnected
  // before it goes out of scope.
  host::editor::setLineSource(nullptr);
}

// A circle of radius 100 at the origin and a line at y = -500. The point (100,0) lies on the
// circle; the point (300,-200) lies on neither, so entsel gives nil there.
TEST_F(DrawingViewTest, EntselPicksTheEntityUnderTheClick) {
  eval(L"(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 100.0)))");
  eval(L"(entmake '((0 . \"LINE\") (10 -500.0 -500.0 0.0) (11 500.0 -500.0 0.0)))");
  eval(L"(command \"ZOOM\" \"E\")");
  Clicker person(main(), [&] { return pixelOf(100, 0); });
  host::editor::setLineSource(&person);
  // entsel gives the entity's name and the picked point; car takes the name, and its group 0 is
  // the entity type.
  EXPECT_EQ(show(L"(cdr (assoc 0 (entget (car (entsel)))))"), L"\"CIRCLE\"");
  host::editor::setLineSource(nullptr);
  Clicker missing(main(), [&] { return pixelOf(300, -200); });
  host::editor::setLineSource(&missing);
  EXPECT_EQ(show(L"(entsel \"\\n選取: \")"), L"nil");
  host::editor::setLineSource(nullptr);
}

}  // namespace
