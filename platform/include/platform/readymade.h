// The ready-made controls the suite's dialogs use beside the standard ones, each registered as a
// window class for dialog resources: the line-numbered edit ("LineNumberEdit": a multi-line edit
// with a gutter of line numbers) and the HTML view ("HtmlView": shows a help page, parsed with
// libxml2).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace plat {

class LineNumberEdit : public Edit {
 public:
  LineNumberEdit() { setClassName(L"LineNumberEdit"); }
  int gutterWidth() const;
  void onPaint(DC& dc) override;

 protected:
  Rect textArea() const override;
};

// Hosting of embedded controls, which the HTML view is: a module that shows one switches it on
// once at load, as it would enable its class library's control container. Until then an HTML view
// shows its "cannot be shown" page.
void enableControlContainer();
bool controlContainerEnabled();

// The HTML view: a page of the help folder, laid out as a browser would — headings, paragraphs
// with bold text and links, bulleted and numbered lists, tables with their grid, pictures (PNG
// and BMP) and rules — with a scroll bar when the page is longer than the view. A click on a link
// to another page of the folder opens it.
class HtmlView : public Window {
 public:
  HtmlView() { setClassName(L"HtmlView"); }
  // Loads a page by Windows path; false (and a "cannot be shown" page) when it cannot be read.
  bool navigate(std::wstring_view path);
  const std::wstring& location() const { return location_; }
  // The page's text as shown, blocks separated by line feeds; a table row's cells by tabs.
  std::wstring pageText() const;
  int navigations() const { return navigations_; }

  struct Run {
    std::wstring text;
    bool bold = false;
    std::wstring href;  // a link's target as the page wrote it; empty for plain text
  };
  struct Cell {
    std::vector<Run> runs;
    bool header = false;  // <th>: bold on a tinted ground
  };
  struct Block {
    enum class Kind { Text, Table, Image, Rule } kind = Kind::Text;
    std::vector<Run> runs;
    int heading = 0;  // 1 to 6 for h1..h6, 0 for body text
    int listDepth = 0;  // nesting of the list an item is in; 0 outside lists
    std::wstring marker;  // "•" or "3." before a list item
    std::vector<std::vector<Cell>> rows;  // a table's
    std::wstring image;  // a picture's source as the page wrote it
  };
  const std::vector<Block>& blocks() const { return blocks_; }

  // The links as the page is laid out now, with their places in client coordinates.
  struct Link {
    std::wstring text, href;
    Rect rect;
  };
  std::vector<Link> links() const;
  // Opens what a link points to, when it is a page of the same machine; false otherwise.
  bool follow(std::wstring_view href);

  void onPaint(DC& dc) override;
  void onMouseDown(MouseButton button, Point p) override;
  void updateScrollBars() override;
  int lineHeight() const;  // the unit the view scrolls by

 private:
  // Lays the page out at a width from a top; paints when given a DC; the height it takes.
  int layout(DC* dc, int width, int top, std::vector<Link>* links) const;
  const Bitmap& picture(const std::wstring& src) const;  // read once a page
  std::wstring location_;
  mutable std::map<std::wstring, Bitmap> pictures_;
  std::vector<Block> blocks_;
  int navigations_ = 0;
};

}  // namespace plat
