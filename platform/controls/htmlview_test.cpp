// The HTML view as a help page's reader sees it: headings, bold text, lists, tables with their
// grid, pictures, links to the other pages of the folder, Big5 pages, and a scroll bar for long
// pages.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/codepage.h"
#include "platform/image_files.h"
#include "platform/machine.h"
#include "platform/readymade.h"
#include "platform/temp_machine.h"

namespace plat {
namespace {

class HtmlViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Embedded controls are enabled before any page loads; readymade_test shows navigate failing
    // and showing an error page while they are off.
    enableControlContainer();
    view.create(nullptr, 1, L"", {0, 0, 300, 240}, WS_POPUP | WS_VISIBLE | WS_BORDER);
  }
  // Writes the bytes as given, in binary mode, so Big5 bytes reach the view unchanged. A name with
  // a folder needs that folder to exist first.
  void page(const char* name, const std::string& html) {
    std::ofstream(machineRoot() / "drive_c" / name, std::ios::binary) << html;
  }
  TempMachine machine;
  HtmlView view;
};

TEST_F(HtmlViewTest, ReadsHeadingsBoldListsTablesAndPictures) {
  Bitmap picture(40, 20, rgb(200, 30, 30));
  ASSERT_TRUE(writePng(picture, machineRoot() / "drive_c" / "pic.png"));
  page("a.html",
       "<html><head><title>不顯示</title></head><body><h1>標題</h1><p>一般<b>粗體</b>文字</p>"
       "<ol><li>第一</li><li>第二<ul><li>內層</li></ul></li></ol>"
       "<table border=1><tr><th>項目</th><th>作用</th></tr><tr><td>確定</td><td>結束</td></tr></table>"
       "<img src=\"pic.png\" alt=\"圖\"><p><a href=\"b.html\">下一頁</a></p></body></html>");
  ASSERT_TRUE(view.navigate(L"C:\\a.html"));
  // The title is not shown, and each block ends in a newline. Ordered items get "1. ", the nested
  // item gets "• ", table cells are joined by a tab, and the picture stands as its alt text.
  EXPECT_EQ(view.pageText(), L"標題\n一般粗體文字\n1. 第一\n2. 第二\n• 內層\n項目\t作用\n確定\t結束\n圖\n下一頁\n");
  const auto& blocks = view.blocks();
  EXPECT_EQ(blocks[0].heading, 1);
  ASSERT_EQ(blocks[1].runs.size(), 3u);
  EXPECT_TRUE(blocks[1].runs[1].bold);
  // Blocks follow the text's lines: 0 heading, 1 paragraph, 2 and 3 the ordered items, 4 the inner
  // item at depth 2, 5 the table.
  EXPECT_EQ(blocks[4].listDepth, 2);
  EXPECT_TRUE(blocks[5].rows[0][0].header);

  // The table is drawn with its grid, the picture with its pixels.
  Bitmap shown = view.render();
  int grid = 0, red = 0;
  // Counts pixels in the grid's shade and in the picture's exact red.
  for (Color c : shown.pixels()) grid += c == colors::shadow, red += c == rgb(200, 30, 30);
  EXPECT_GT(grid, 100);
  // Exactly 40 × 20 = 800 red pixels: the picture is drawn whole at its own size.
  EXPECT_EQ(red, 40 * 20);
}

TEST_F(HtmlViewTest, LinksOpenPagesOfTheSameFolderAndBig5PagesRead) {
  page("a.html", "<p>看<a href=\"sub/b.html#top\">第二頁</a>或<a href=\"http://example.com\">網站</a></p>");
  std::filesystem::create_directories(machineRoot() / "drive_c" / "sub");
  // fromWide with 950 gives the text as Big5 bytes; the view must decode them to match the
  // expected text.
  page("sub/b.html", "<p>" + fromWide(950, L"繁體中文的說明") + "</p>");
  ASSERT_TRUE(view.navigate(L"C:\\a.html"));
  auto links = view.links();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].text, L"第二頁");
  EXPECT_FALSE(view.follow(links[1].href));  // another site: nothing to open here
  // Clicks the middle of the link, 2 px below its top. The "#top" fragment does not reach the
  // location, and the forward slash becomes a backslash.
  view.onMouseDown(MouseButton::Left, {(links[0].rect.left + links[0].rect.right) / 2, links[0].rect.top + 2});
  EXPECT_EQ(view.location(), L"C:\\sub\\b.html");
  EXPECT_EQ(view.pageText(), L"繁體中文的說明\n");
}

TEST_F(HtmlViewTest, ALongPageGetsAScrollBarAndTheWheelMovesIt) {
  std::string html;
  for (int i = 0; i < 40; ++i) html += "<p>第 " + std::to_string(i) + " 段</p>";
  page("long.html", html);
  ASSERT_TRUE(view.navigate(L"C:\\long.html"));
  view.updateScrollBars();
  ASSERT_TRUE(view.hasScrollBar(SB_VERT));
  EXPECT_TRUE(view.mouseWheel(-1));
  // One notch down from the top moves three lines: position 0 becomes 3.
  EXPECT_EQ(view.scrollInfo(SB_VERT).pos, 3);
  page("short.html", "<p>短</p>");
  view.navigate(L"C:\\short.html");
  view.updateScrollBars();
  // The same view, now on a one-paragraph page, drops its bar once the bars are updated.
  EXPECT_FALSE(view.hasScrollBar(SB_VERT));
}

}  // namespace
}  // namespace plat
