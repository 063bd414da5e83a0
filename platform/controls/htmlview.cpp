// The HTML view: libxml2's HTML parser reads the page into blocks of styled runs, tables and
// pictures; layout() places them at the view's width, both to measure (the scroll bar, the
// links) and to paint, so what is measured is what shows.
#include <libxml/HTMLparser.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <iterator>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/image_files.h"
#include "platform/readymade.h"

namespace plat {

namespace {

// Set by enableControlContainer. While it is false, navigate resolves no file and shows only the
// error blocks.
bool containerEnabled = false;

// kLink colours link text and its underline; kHeaderCell fills th cells.
constexpr Color kLink = rgb(0, 102, 204), kHeaderCell = rgb(232, 238, 246);

// Exact, case-sensitive comparison with each name.
bool named(const char* name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (std::strcmp(name, n) == 0) return true;
  return false;
}

// Copies the value and frees libxml2's string. A missing attribute and an empty one both give an
// empty string.
std::string attribute(xmlNode* n, const char* name) {
  xmlChar* value = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  if (!value) return {};
  std::string out(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return out;
}

// Reads an HTML tree into blocks. Inline text goes into the current run list: the open block's,
// or the open table cell's.
class PageReader {
 public:
  explicit PageReader(std::vector<HtmlView::Block>& blocks) : blocks_(blocks) {}

  // Walks a node and its following siblings. Elements recurse into their children through
  // element(), so the whole subtree is read in document order.
  void read(xmlNode* node) {
    for (xmlNode* n = node; n; n = n->next) {
      if (n->type == XML_TEXT_NODE && n->content) text(fromUtf8(reinterpret_cast<const char*>(n->content)));
      if (n->type == XML_ELEMENT_NODE) element(n);
    }
  }

 private:
  // Inline state inherited by descendants. element() saves it on entry and restores it on exit, so
  // it ends with the element.
  struct Style {
    bool bold = false;
    std::wstring href;
    int heading = 0;
  };

  // Each run of whitespace collapses to one blank, so "  a\n b " becomes " a b ".
  void text(const std::wstring& raw) {
    std::wstring squeezed;
    for (wchar_t c : raw) {
      if (!std::iswspace(c)) squeezed += c;
      else if (squeezed.empty() || squeezed.back() != L' ') squeezed += L' ';
    }
    if (squeezed.empty()) return;
    std::vector<HtmlView::Run>* runs = target();
    // A leading blank is dropped at the start of a run list or after a blank, so joined runs never
    // hold two blanks in a row.
    bool atStart = runs->empty() || (!runs->back().text.empty() && runs->back().text.back() == L' ');
    if (atStart && squeezed.front() == L' ') squeezed.erase(0, 1);
    if (squeezed.empty()) return;
    // Text continues the last run when boldness and link match; otherwise it starts a new run.
    if (!runs->empty() && runs->back().bold == style_.bold && runs->back().href == style_.href)
      runs->back().text += squeezed;
    else
      runs->push_back({squeezed, style_.bold, style_.href});
  }

  // Where inline text goes now; a block is opened for text outside any.
  std::vector<HtmlView::Run>* target() {
    // Inside a table cell all text goes to that cell. Elsewhere it goes to the open block, or to a
    // new block carrying the current heading level.
    if (cell_) return &cell_->runs;
    if (!open_) {
      blocks_.push_back({});
      blocks_.back().heading = style_.heading;
      open_ = true;
    }
    return &blocks_.back().runs;
  }

  void startBlock(int heading, int depth = 0, std::wstring marker = L"") {
    if (cell_) return;  // blocks inside a table cell flow on in the cell
    blocks_.push_back({});
    blocks_.back().heading = heading;
    blocks_.back().listDepth = depth;
    blocks_.back().marker = std::move(marker);
    open_ = true;
  }
  void endBlock() {
    // Inside a cell nothing closes, so the cell's text flows on.
    if (!cell_) open_ = false;
  }

  void element(xmlNode* n) {
    const char* name = reinterpret_cast<const char*>(n->name);
    // These elements are skipped together with everything inside them.
    if (named(name, {"script", "style", "head"})) return;
    Style saved = style_;
    if (named(name, {"b", "strong", "th"})) style_.bold = true;
    // Only an a with a non-empty href becomes a link; its descendants inherit it through style_.
    if (!std::strcmp(name, "a") && !attribute(n, "href").empty()) style_.href = fromUtf8(attribute(n, "href"));
    // Exactly h1 to h6: a bold block whose level sets its font size in layout.
    if (name[0] == 'h' && name[1] >= '1' && name[1] <= '6' && !name[2]) {
      style_.heading = name[1] - '0';
      style_.bold = true;
      startBlock(style_.heading);
      read(n->children);
      endBlock();
    } else if (named(name, {"ul", "ol"})) {
      // The list's entry numbers its items. Blocks close before and after it, so list items never
      // join the surrounding text.
      lists_.push_back({!std::strcmp(name, "ol"), 0});
      endBlock();
      read(n->children);
      lists_.pop_back();
      endBlock();
    } else if (!std::strcmp(name, "li")) {
      std::wstring marker = L"•";
      // Ordered lists number items "1.", "2." and so on; other items get a bullet. An li outside
      // any list still gets depth 1.
      if (!lists_.empty() && lists_.back().ordered) marker = std::to_wstring(++lists_.back().count) + L".";
      startBlock(0, std::max<int>(1, int(lists_.size())), marker);
      read(n->children);
      endBlock();
    } else if (!std::strcmp(name, "table") && !cell_) {
      blocks_.push_back({});
      blocks_.back().kind = HtmlView::Block::Kind::Table;
      // table_ routes tr and td children into this block. open_ is cleared so text after the table
      // starts a new block.
      table_ = &blocks_.back();
      open_ = false;
      read(n->children);
      table_ = nullptr;
      open_ = false;
    } else if (!std::strcmp(name, "tr") && table_ && !cell_) {
      table_->rows.emplace_back();
      read(n->children);
    } else if (named(name, {"td", "th"}) && table_ && !cell_) {
      // A cell that comes before any tr gets a row made for it.
      if (table_->rows.empty()) table_->rows.emplace_back();
      table_->rows.back().push_back({{}, !std::strcmp(name, "th")});
      cell_ = &table_->rows.back().back();
      read(n->children);
      cell_ = nullptr;
    } else if (!std::strcmp(name, "img")) {
      if (cell_) {
        // Inside a cell, a picture becomes its alt text in brackets.
        text(L"[" + fromUtf8(attribute(n, "alt")) + L"]");
      } else {
        blocks_.push_back({});
        blocks_.back().kind = HtmlView::Block::Kind::Image;
        blocks_.back().image = fromUtf8(attribute(n, "src"));
        // The alt text is kept as the block's only run, shown in place of a picture that cannot be
        // loaded.
        blocks_.back().runs.push_back({fromUtf8(attribute(n, "alt"))});
        open_ = false;
      }
    } else if (!std::strcmp(name, "hr")) {
      blocks_.push_back({});
      blocks_.back().kind = HtmlView::Block::Kind::Rule;
      open_ = false;
    } else if (!std::strcmp(name, "br")) {
      // Inside a cell a br is just a blank; elsewhere it starts a new block with the current
      // heading level.
      if (cell_) text(L" ");
      else startBlock(style_.heading);
    } else if (named(name, {"p", "div", "pre", "dt", "dd", "body", "html", "caption", "blockquote"})) {
      // Block elements close the open block before and after their children, so their text forms
      // blocks of its own.
      endBlock();
      read(n->children);
      endBlock();
    } else {
      read(n->children);  // inline elements: span, a, b, em, font...
    }
    // Restores the inline style, so bold, link and heading end with this element.
    style_ = saved;
  }

  struct List {
    bool ordered;
    int count;
  };
  std::vector<HtmlView::Block>& blocks_;
  Style style_;
  std::vector<List> lists_;
  HtmlView::Block* table_ = nullptr;
  HtmlView::Cell* cell_ = nullptr;
  // open_ tells whether blocks_.back() still takes inline text.
  bool open_ = false;
};

// True when the bytes are well-formed UTF-8.
bool isUtf8(const std::string& bytes) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // Preflighting with no buffer only measures, so valid input ends with an overflow status, which
  // passes. Only the two bad-character statuses reject the bytes.
  u_strFromUTF8(nullptr, 0, &length, bytes.data(), int32_t(bytes.size()), &status);
  return status != U_INVALID_CHAR_FOUND && status != U_ILLEGAL_CHAR_FOUND;
}

// Joins the runs and drops trailing blanks. navigate uses the empty result to erase blocks that
// hold only blanks.
std::wstring runsText(const std::vector<HtmlView::Run>& runs) {
  std::wstring out;
  for (const auto& r : runs) out += r.text;
  while (!out.empty() && out.back() == L' ') out.pop_back();
  return out;
}

// A target of the page's own folder: "a.html", "sub/b.html"; empty for other sites and anchors.
std::wstring localTarget(const std::wstring& page, std::wstring href) {
  // Anything holding ':' is rejected. A fragment is removed, slashes become backslashes, and the
  // rest joins the page's folder: page "help\index.html" with "sub/b.html#top" gives
  // "help\sub\b.html".
  if (href.empty() || href[0] == L'#' || href.find(L':') != std::wstring::npos) return L"";
  if (auto hash = href.find(L'#'); hash != std::wstring::npos) href.resize(hash);
  std::replace(href.begin(), href.end(), L'/', L'\\');
  std::size_t slash = page.find_last_of(L"\\/");
  return (slash == std::wstring::npos ? L"" : page.substr(0, slash + 1)) + href;
}

Bitmap loadPicture(const std::wstring& page, const std::wstring& src) {
  std::wstring path = localTarget(page, src);
  // A source that is not local or does not resolve gives an empty bitmap, which layout shows as a
  // frame holding the alt text.
  auto file = path.empty() ? std::nullopt : resolve(path);
  if (!file) return {};
  std::wstring lower = upperCase(path);
  // Names ending in .BMP, compared after upperCase, are read as bitmaps; every other name is read
  // as PNG.
  return lower.ends_with(L".BMP") ? readBmp(*file) : readPng(*file);
}

struct Fonts {
  FontHandle normal, bold;
  // Picks the bold font for bold runs and the normal one otherwise.
  const FontHandle& of(const HtmlView::Run& r) const { return r.bold ? bold : normal; }
};

// Lays runs out in lines from (left, y) inside a width, breaking where ICU allows; paints them
// when given a DC and collects their links; the y below the last line.
int flowRuns(DC* dc, const std::vector<HtmlView::Run>& runs, int left, int y, int width, const Fonts& fonts,
             Color color, std::vector<HtmlView::Link>* links) {
  std::wstring all;
  std::vector<int> runOf;
  for (int i = 0; i < int(runs.size()); ++i) {
    all += runs[i].text;
    // runOf maps each character of all to its run, so each break segment can be split back into
    // per-run pieces.
    runOf.insert(runOf.end(), runs[i].text.size(), i);
  }
  // Line height comes from the taller of the two fonts.
  int lineHeight = std::max(fonts.normal->metrics().height, fonts.bold->metrics().height) + 2;
  if (all.empty()) return y;
  int x = left;
  std::size_t start = 0;
  // Each break position ends a segment that is placed as a whole.
  for (std::size_t end : lineBreaks(all)) {
    // The segment's pieces, one for each run it crosses.
    std::vector<std::pair<int, std::wstring_view>> pieces;
    int segmentWidth = 0, trimmedWidth = 0;
    for (std::size_t i = start; i < end;) {
      std::size_t j = i;
      while (j < end && runOf[j] == runOf[i]) ++j;
      std::wstring_view piece = std::wstring_view(all).substr(i, j - i);
      pieces.emplace_back(runOf[i], piece);
      std::wstring_view trimmed = piece;
      while (!trimmed.empty() && trimmed.back() == L' ') trimmed.remove_suffix(1);
      // After the loop, trimmedWidth leaves out only the last piece's trailing blanks, so a word
      // still fits when only its blank would overflow.
      trimmedWidth = segmentWidth + fonts.of(runs[runOf[i]])->textWidth(trimmed);
      segmentWidth += fonts.of(runs[runOf[i]])->textWidth(piece);
      i = j;
    }
    // A segment wraps only when its line already holds text. A segment wider than the whole width
    // stays where it is and overflows.
    if (x > left && x + trimmedWidth > left + width) x = left, y += lineHeight;
    for (const auto& [run, piece] : pieces) {
      const HtmlView::Run& r = runs[run];
      int w = fonts.of(r)->textWidth(piece);
      bool link = !r.href.empty();
      if (dc) {
        dc->setFont(fonts.of(r));
        dc->setTextColor(link ? kLink : color);
        dc->textOut(x, y, piece);
        // The underline is one pixel thick, one pixel below the baseline.
        if (link) dc->fillRect({x, y + fonts.of(r)->metrics().ascent + 1, x + w, y + fonts.of(r)->metrics().ascent + 2}, kLink);
      }
      if (link && links) {
        // A link split across segments or runs grows one rect while it stays on the same line and
        // continues at the previous piece's right edge. A new line starts a new Link.
        if (!links->empty() && links->back().href == r.href && links->back().rect.top == y && links->back().rect.right == x) {
          links->back().text += piece;
          links->back().rect.right = x + w;
        } else {
          links->push_back({std::wstring(piece), r.href, {x, y, x + w, y + lineHeight}});
        }
      }
      x += w;
    }
    start = end;
  }
  return y + lineHeight;
}

}  // namespace

void enableControlContainer() { containerEnabled = true; }
bool controlContainerEnabled() { return containerEnabled; }

bool HtmlView::navigate(std::wstring_view path) {
  location_ = path;
  // Counts every call, failed navigations included.
  ++navigations_;
  blocks_.clear();
  pictures_.clear();
  // Without the container enabled no file is resolved, so the page fails.
  auto file = containerEnabled ? resolve(path) : std::nullopt;
  htmlDocPtr doc = nullptr;
  std::ifstream in;
  if (file) in.open(*file, std::ios::binary);
  if (in) {
    // Pages are UTF-8, or text in the machine's ANSI code page (Big5) as older help pages are.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Bytes that are not UTF-8 are converted from the ANSI code page, so the parser always gets
    // UTF-8.
    if (!isUtf8(bytes)) bytes = utf8(toWide(ansiCodePage(), bytes));
    // Parses in recovery mode without network access or messages, so broken markup still yields a
    // tree.
    doc = htmlReadMemory(bytes.data(), int(bytes.size()), nullptr, "UTF-8",
                         HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER);
  }
  // The scroll state resets, so every page, including the error page, starts at the top.
  setScrollInfo(SB_VERT, {});
  if (!doc) {
    // On failure the page shows two blocks: a bold level-2 message, then the path. The call
    // returns false.
    blocks_.push_back({Block::Kind::Text, {{L"無法顯示網頁", true}}, 2});
    blocks_.push_back({Block::Kind::Text, {{std::wstring(path)}}});
    return false;
  }
  PageReader(blocks_).read(xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);
  // Drops text blocks holding only blanks, such as those left by br or an empty p.
  std::erase_if(blocks_, [](const Block& b) { return b.kind == Block::Kind::Text && runsText(b.runs).empty(); });
  return true;
}

// One line per text or image block, with its list marker. Table rows become tab-separated lines,
// and rules are skipped.
std::wstring HtmlView::pageText() const {
  std::wstring out;
  for (const Block& b : blocks_) {
    if (b.kind == Block::Kind::Rule) continue;
    if (b.kind != Block::Kind::Table) {
      out += (b.marker.empty() ? L"" : b.marker + L" ") + runsText(b.runs) + L"\n";
      continue;
    }
    for (const auto& row : b.rows) {
      std::wstring line;
      for (std::size_t i = 0; i < row.size(); ++i) line += (i ? L"\t" : L"") + runsText(row[i].runs);
      out += line + L"\n";
    }
  }
  return out;
}

const Bitmap& HtmlView::picture(const std::wstring& src) const {
  auto it = pictures_.find(src);
  // Each source loads once and stays cached until the next navigate; a failed load is cached as an
  // empty bitmap.
  if (it == pictures_.end()) it = pictures_.emplace(src, loadPicture(location_, src)).first;
  return it->second;
}

int HtmlView::lineHeight() const { return font()->metrics().height + 2; }

// With no DC it only measures. It returns the height used from top, and painting and measuring
// walk the same steps.
int HtmlView::layout(DC* dc, int width, int top, std::vector<Link>* links) const {
  FontHandle body = font();
  Fonts plain{body, Font::create(body->face(), body->pixels(), true)};
  int margin = 8, y = top + 6;
  for (const Block& b : blocks_) {
    switch (b.kind) {
      case Block::Kind::Text: {
        Fonts fonts = plain;
        if (b.heading) {
          // Heading sizes grow by 6, 4 and 2 pixels for h1 to h3 and stay at body size for h4 to
          // h6: a 12-pixel body gives an 18-pixel h1.
          int pixels = body->pixels() + std::max(0, 8 - 2 * b.heading);
          fonts = {Font::create(body->face(), pixels, true), Font::create(body->face(), pixels, true)};
        }
        // Each list level indents 18 pixels, and the marker is right-aligned in the 18 pixels
        // before the text.
        int indent = margin + 18 * b.listDepth;
        if (!b.marker.empty() && dc) {
          dc->setFont(plain.normal);
          dc->setTextColor(colors::text);
          dc->drawText({indent - 18, y, indent - 3, y + lineHeight()}, b.marker, DT_SINGLELINE | DT_RIGHT);
        }
        y = flowRuns(dc, b.runs, indent, y, width - indent - margin, fonts, colors::text, links);
        y += b.heading ? 6 : 4;
        break;
      }
      case Block::Kind::Rule:
        if (dc) dc->fillRect({margin, y + 3, width - margin, y + 4}, colors::shadow);
        y += 8;
        break;
      case Block::Kind::Image: {
        const Bitmap& picture = this->picture(b.image);
        if (picture.empty()) {  // its alternative text, in a frame, as browsers show a missing one
          int h = lineHeight() + 4;
          if (dc) {
            dc->frameRect({margin, y, width - margin, y + h}, colors::shadow);
            dc->setFont(body);
            dc->setTextColor(colors::grayText);
            dc->drawText({margin + 4, y, width - margin - 4, y + h}, runsText(b.runs), DT_SINGLELINE | DT_VCENTER);
          }
          y += h + 4;
          break;
        }
        // Pictures shrink to fit the width but are never enlarged, keeping their proportions: 400
        // by 200 in 200 pixels becomes 200 by 100.
        int w = std::min(picture.width(), width - 2 * margin);
        int h = picture.height() * w / std::max(1, picture.width());
        if (dc) dc->stretchBlt({margin, y, margin + w, y + h}, picture);
        y += h + 6;
        break;
      }
      case Block::Kind::Table: {
        std::size_t columns = 0;
        for (const auto& row : b.rows) columns = std::max(columns, row.size());
        if (!columns) break;
        // Columns as wide as their widest text, shrunk in proportion when the view is narrower.
        std::vector<int> natural(columns, 16);
        for (const auto& row : b.rows)
          for (std::size_t c = 0; c < row.size(); ++c) {
            int w = 0;
            for (const Run& r : row[c].runs) w += plain.of(r)->textWidth(r.text);
            // Natural width is the text width plus 5 pixels of padding on each side, and at least
            // 16.
            natural[c] = std::max(natural[c], w + 10);
          }
        int available = width - 2 * margin, total = 0;
        for (int w : natural) total += w;
        // Narrow columns keep their width; the wide ones share what is left.
        std::vector<int> widths = natural;
        if (total > available) {
          std::vector<std::size_t> order(columns);
          for (std::size_t c = 0; c < columns; ++c) order[c] = c;
          // Narrowest first: with 300 available and natural 40, 200, 200, the shares give 40, then
          // min(200, 260/2) = 130, then 130.
          std::sort(order.begin(), order.end(), [&](auto a, auto b) { return natural[a] < natural[b]; });
          int left = available;
          for (std::size_t i = 0; i < columns; ++i) {
            int share = left / int(columns - i);
            // Each column keeps at least 16 pixels, so many columns can still exceed the available
            // width.
            widths[order[i]] = std::max(16, std::min(natural[order[i]], share));
            left -= widths[order[i]];
          }
        }
        for (const auto& row : b.rows) {
          int rowHeight = 0;
          for (std::size_t c = 0; c < row.size(); ++c)
            rowHeight = std::max(rowHeight, flowRuns(nullptr, row[c].runs, 0, 0, widths[c] - 10, plain, 0, nullptr));
          rowHeight = std::max(rowHeight, lineHeight()) + 6;
          int x = margin;
          for (std::size_t c = 0; c < columns; ++c) {
            // One extra pixel makes neighbouring frames overlap and share a line.
            Rect cell{x, y, x + widths[c] + 1, y + rowHeight + 1};
            if (dc) {
              // Short rows still get frames for the columns they lack, but no text.
              if (c < row.size() && row[c].header) dc->fillRect(cell, kHeaderCell);
              dc->frameRect(cell, colors::shadow);
            }
            if (c < row.size()) flowRuns(dc, row[c].runs, x + 5, y + 3, widths[c] - 10, plain, colors::text, links);
            x += widths[c];
          }
          y += rowHeight;
        }
        y += 8;
        break;
      }
    }
  }
  return y - top;
}

// The bar shows while the page is longer than the view; it moves by lines of body text.
void HtmlView::updateScrollBars() {
  // The bar is hidden before measuring, so the page is measured at full width. When a bar is
  // needed it is shown and the page measured again, since the narrower client may wrap more lines.
  showScrollBar(SB_VERT, false);
  int height = layout(nullptr, clientRect().width(), 0, nullptr);
  bool needed = height > clientRect().height();
  showScrollBar(SB_VERT, needed);
  if (needed) height = layout(nullptr, clientRect().width(), 0, nullptr);
  // Height rounds up to whole body lines; the range runs 0 to lines-1, one page is the lines that
  // fit, and the position is kept.
  int lines = (height + lineHeight() - 1) / lineHeight();
  setScrollInfo(SB_VERT, {0, std::max(0, lines - 1), std::max(1, clientRect().height() / lineHeight()),
                          scrollInfo(SB_VERT).pos});
}

std::vector<HtmlView::Link> HtmlView::links() const {
  std::vector<Link> found;
  // Lays out at the same scrolled top as onPaint, so link rects match what is shown.
  layout(nullptr, clientRect().width(), -scrollInfo(SB_VERT).pos * lineHeight(), &found);
  return found;
}

bool HtmlView::follow(std::wstring_view href) {
  std::wstring target = localTarget(location_, std::wstring(href));
  // Only local targets that resolve are followed; anchors and other sites return false.
  if (target.empty() || !resolve(target)) return false;
  navigate(target);
  return true;
}

void HtmlView::onMouseDown(MouseButton button, Point p) {
  if (button != MouseButton::Left) return;
  // The first link whose rect holds the point is followed.
  for (const Link& link : links())
    if (link.rect.contains(p)) {
      follow(link.href);
      return;
    }
}

void HtmlView::onPaint(DC& dc) {
  Rect r = clientRect();
  dc.fillRect(r, colors::window);
  FontHandle body = dc.font();
  layout(&dc, r.width(), -scrollInfo(SB_VERT).pos * lineHeight(), nullptr);
  // layout leaves its own fonts selected; the DC's font from before is put back.
  dc.setFont(body);
}

}  // namespace plat
