// The raster device context: every primitive ends in plot(), which clips, so no drawing escapes
// the window's clip rectangle or the bitmap.
#include "platform/dc.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace plat {

// The clip is cut to the bitmap at once and kept in bitmap coordinates, so plot() never writes
// outside the bitmap even when the given clip is larger.
DC::DC(Bitmap& target, Point origin, Rect clip)
    : target_(target), origin_(origin),
      clip_(clip.intersect({0, 0, target.width(), target.height()})),
      font_(Font::dialogDefault()) {}

// r is in drawing coordinates and is shifted by the origin before intersecting, so the clip only
// ever shrinks; the old clip is returned for the caller to assign back to clip_, as roundRect and
// drawText do.
Rect DC::intersectClip(const Rect& r) {
  Rect old = clip_;
  clip_ = clip_.intersect(r.offset(origin_.x, origin_.y));
  return old;
}

// Each setter returns the previous value so a caller can put it back, as focusRect does.
Pen DC::setPen(Pen pen) { return std::exchange(pen_, pen); }
Brush DC::setBrush(Brush brush) { return std::exchange(brush_, brush); }
Color DC::setTextColor(Color color) { return std::exchange(textColor_, color); }
// A null font falls back to the dialog default, so the font_-> calls below always have a font.
FontHandle DC::setFont(FontHandle font) {
  return std::exchange(font_, font ? font : Font::dialogDefault());
}

void DC::plot(int x, int y, Color c) {
  int bx = x + origin_.x, by = y + origin_.y;
  if (clip_.contains({bx, by})) target_.set(bx, by, c);
}

void DC::setPixel(int x, int y, Color c) { plot(x, y, c); }

// Covers a pen-width square around the point: width 3 gives offsets -1..1, width 2 gives -1..0. A
// dotted pen skips every second point; dotPhase_ is a member, so the pattern carries on across
// calls.
void DC::thickPoint(int x, int y) {
  if (pen_.style == PenStyle::None) return;
  if (pen_.style == PenStyle::Dot && (dotPhase_++ & 1)) return;
  int half = pen_.width / 2;
  for (int dy = -half; dy < pen_.width - half; ++dy)
    for (int dx = -half; dx < pen_.width - half; ++dx) plot(x + dx, y + dy, pen_.color);
}

// Bresenham's line, without its last point, as Windows draws LineTo.
void DC::lineTo(int x, int y) {
  int x0 = current_.x, y0 = current_.y;
  int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  // dy is kept negative, so err mixes both axes. From (0,5) to (10,5): dx=10, dy=0, and each pass
  // moves only x, so points 0..9 are drawn and 10 is not.
  int err = dx + dy;
  while (x0 != x || y0 != y) {
    thickPoint(x0, y0);
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
  // The next lineTo starts here and draws this omitted end point as its own first point.
  current_ = {x, y};
}

// Half-open: right and bottom are excluded, and an empty or inverted rectangle draws nothing.
void DC::fillRect(const Rect& r, Color c) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) plot(x, y, c);
}

void DC::frameRect(const Rect& r, Color c) {
  if (r.empty()) return;
  fillRect({r.left, r.top, r.right, r.top + 1}, c);
  fillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
  fillRect({r.left, r.top, r.left + 1, r.bottom}, c);
  fillRect({r.right - 1, r.top, r.right, r.bottom}, c);
}

void DC::rectangle(const Rect& r) {
  if (!brush_.hollow) fillRect(r, brush_.color);
  if (pen_.style == PenStyle::None) return;
  // The outline runs to right-1 and bottom-1 because the rectangle is half-open; the closing
  // lineTo omits the start point, which the first lineTo already drew.
  moveTo(r.left, r.top);
  lineTo(r.right - 1, r.top);
  lineTo(r.right - 1, r.bottom - 1);
  lineTo(r.left, r.bottom - 1);
  lineTo(r.left, r.top);
}

void DC::ellipse(const Rect& r) {
  // Centre lies between pixel centres: left 0, right 10 gives cx 4.5. Radii are at least 0.5,
  // which also guards the division below when a side is 0 or 1.
  double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
  double rx = std::max(r.width() / 2.0, 0.5), ry = std::max(r.height() / 2.0, 0.5);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      double d = std::pow((x - cx) / rx, 2) + std::pow((y - cy) / ry, 2);
      if (d > 1.0) continue;
      // A pixel inside the outer ellipse but outside the one shrunk by the pen width is outline;
      // any other inside pixel takes the brush when one is set.
      double inner = std::pow((x - cx) / std::max(rx - pen_.width, 0.5), 2) +
                     std::pow((y - cy) / std::max(ry - pen_.width, 0.5), 2);
      if (inner > 1.0 && pen_.style != PenStyle::None)
        plot(x, y, pen_.color);
      else if (!brush_.hollow)
        plot(x, y, brush_.color);
    }
}

void DC::roundRect(const Rect& r, int radius) {
  if (!brush_.hollow) {
    // Two overlapping bands form a cross, which leaves a radius-sized square empty in each corner
    // for the circles to fill.
    fillRect({r.left + radius, r.top, r.right - radius, r.bottom}, brush_.color);
    fillRect({r.left, r.top + radius, r.right, r.bottom - radius}, brush_.color);
  }
  Brush saved = brush_;
  // Each circle has diameter 2*radius, so a quarter of it fills exactly one corner square.
  Rect corners[] = {{r.left, r.top, r.left + 2 * radius, r.top + 2 * radius},
                    {r.right - 2 * radius, r.top, r.right, r.top + 2 * radius},
                    {r.left, r.bottom - 2 * radius, r.left + 2 * radius, r.bottom},
                    {r.right - 2 * radius, r.bottom - 2 * radius, r.right, r.bottom}};
  // Each circle is drawn only in its own corner: the rest of its outline lies inside the shape.
  Rect quarters[] = {{r.left, r.top, r.left + radius, r.top + radius},
                     {r.right - radius, r.top, r.right, r.top + radius},
                     {r.left, r.bottom - radius, r.left + radius, r.bottom},
                     {r.right - radius, r.bottom - radius, r.right, r.bottom}};
  for (int i = 0; i < 4; ++i) {
    Rect old = intersectClip(quarters[i]);
    ellipse(corners[i]);
    // Restores the clip saved by intersectClip before the next corner narrows it again.
    clip_ = old;
  }
  brush_ = saved;
  if (pen_.style == PenStyle::None) return;
  line({r.left + radius, r.top}, {r.right - radius, r.top});
  line({r.left + radius, r.bottom - 1}, {r.right - radius, r.bottom - 1});
  // Right and bottom edges sit at right-1 and bottom-1, inside the half-open rectangle, as in
  // rectangle().
  line({r.left, r.top + radius}, {r.left, r.bottom - radius});
  line({r.right - 1, r.top + radius}, {r.right - 1, r.bottom - radius});
}

void DC::drawEdge(const Rect& r, Edge edge) {
  Color outerLight = colors::light, outerDark = colors::darkShadow;
  Color innerLight = colors::window, innerDark = colors::shadow;
  // Sunken swaps the raised pairs so the outer ring is shadow over window and the inner one
  // darkShadow over light; etched uses shadow/window outside and window/shadow inside.
  if (edge == Edge::Sunken) std::swap(outerLight, innerDark), std::swap(outerDark, innerLight);
  if (edge == Edge::Etched) outerLight = colors::shadow, outerDark = colors::window,
                            innerLight = colors::window, innerDark = colors::shadow;
  auto frame = [this](const Rect& q, Color topLeft, Color bottomRight) {
    fillRect({q.left, q.top, q.right, q.top + 1}, topLeft);
    fillRect({q.left, q.top, q.left + 1, q.bottom}, topLeft);
    // Bottom and right strips are drawn after top and left, so the top-right and bottom-left
    // corner pixels take the bottom-right colour.
    fillRect({q.left, q.bottom - 1, q.right, q.bottom}, bottomRight);
    fillRect({q.right - 1, q.top, q.right, q.bottom}, bottomRight);
  };
  frame(r, outerLight, outerDark);
  frame(r.inflate(-1, -1), innerLight, innerDark);
}

void DC::invertRect(const Rect& r) {
  // Works on the bitmap directly, so the origin and clip are applied here, as plot() would do; XOR
  // with 0xFFFFFF flips the low 24 bits, and inverting twice restores the pixel.
  Rect area = r.offset(origin_.x, origin_.y).intersect(clip_);
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) target_.set(x, y, target_.at(x, y) ^ 0xFFFFFF);
}

void DC::focusRect(const Rect& r) {
  // A one-pixel dotted outline with no fill; pen and brush are put back afterwards.
  Pen old = setPen({colors::text, 1, PenStyle::Dot});
  Brush oldBrush = setBrush({0, true});
  rectangle(r);
  setPen(old);
  setBrush(oldBrush);
}

void DC::textOut(int x, int y, std::wstring_view text) {
  // The font gets bitmap coordinates and clip_, so text is clipped just as plot() output is.
  font_->draw(target_, x + origin_.x, y + origin_.y, text, textColor_, clip_);
}

Size DC::textExtent(std::wstring_view text) const {
  return {font_->textWidth(text), font_->metrics().height};
}

// The places a line may break inside a paragraph, as ICU's line break iterator finds them for
// Traditional Chinese text (between ideographs, never before closing punctuation, after the space
// of a Latin word), as indexes of the paragraph's characters, its end included.
std::vector<std::size_t> lineBreaks(std::wstring_view paragraph) {
  std::vector<std::size_t> breaks;
  icu::UnicodeString text;
  // wchar_t values are appended as code points; a code point above U+FFFF takes two UTF-16 units.
  // For three characters where the middle one is such a point, charAt is {0,1,1,2} plus the final
  // 3.
  std::vector<std::size_t> charAt;  // the paragraph's character at each UTF-16 unit
  for (std::size_t i = 0; i < paragraph.size(); ++i) {
    int units = U16_LENGTH(UChar32(paragraph[i]));
    text.append(UChar32(paragraph[i]));
    charAt.insert(charAt.end(), units, i);
  }
  // Maps the end of the UTF-16 text to the paragraph's length, so the last break lands on
  // paragraph.size().
  charAt.push_back(paragraph.size());
  UErrorCode status = U_ZERO_ERROR;
  // Built once per thread and reused; if creation fails, every character boundary from 1 to the
  // end counts as a break.
  static thread_local std::unique_ptr<icu::BreakIterator> iterator(
      icu::BreakIterator::createLineInstance(icu::Locale("zh", "TW"), status));
  if (!iterator) {
    for (std::size_t i = 1; i <= paragraph.size(); ++i) breaks.push_back(i);
    return breaks;
  }
  iterator->setText(text);
  // next() starts after position 0, so 0 is never listed and the last entry is the end.
  for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next())
    breaks.push_back(charAt[at]);
  return breaks;
}

namespace {

// The width of a line as it shows: spaces at its end take no room.
int shownWidth(const Font& font, std::wstring_view line) {
  while (!line.empty() && line.back() == L' ') line.remove_suffix(1);
  return font.textWidth(line);
}

}  // namespace

// Carriage returns are dropped and the text is split at newlines; each paragraph is filled
// greedily up to the last break that still fits.
std::vector<std::wstring> DC::wrap(std::wstring_view text, int width) const {
  std::vector<std::wstring> lines;
  std::wstring clean;
  for (wchar_t c : text)
    if (c != L'\r') clean += c;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = clean.find(L'\n', start);
    std::wstring_view paragraph = std::wstring_view(clean).substr(start, end == std::wstring::npos ? end : end - start);
    std::size_t lineStart = 0, fitted = 0;  // the line so far: from lineStart to the break fitted
    for (std::size_t next : lineBreaks(paragraph)) {
      // Trailing spaces are not measured, so "KORA CAD " fits where "KORA CAD" does.
      if (shownWidth(*font_, paragraph.substr(lineStart, next - lineStart)) <= width) {
        fitted = next;
        continue;
      }
      if (fitted > lineStart) {
        lines.emplace_back(paragraph.substr(lineStart, fitted - lineStart));
        lineStart = fitted;
      }
      // A piece wider than the whole line breaks between characters, as it must.
      while (shownWidth(*font_, paragraph.substr(lineStart, next - lineStart)) > width) {
        // cut begins one past lineStart, so each line takes at least one character even when a
        // single character is wider than width; the loop always advances.
        std::size_t cut = lineStart + 1;
        while (cut < next && font_->textWidth(paragraph.substr(lineStart, cut + 1 - lineStart)) <= width) ++cut;
        lines.emplace_back(paragraph.substr(lineStart, cut - lineStart));
        lineStart = cut;
      }
      // The rest of the piece now fits, so the line grows on from here.
      fitted = next;
    }
    // The remainder is pushed even when empty, so empty text or an empty paragraph still gives one
    // line.
    std::wstring last(paragraph.substr(lineStart));
    lines.push_back(last);
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  // Spaces where a line broke are not shown.
  for (std::wstring& line : lines)
    while (!line.empty() && line.back() == L' ' && &line != &lines.back()) line.pop_back();
  return lines;
}

void DC::drawText(const Rect& r, std::wstring_view text, unsigned format) {
  int lineHeight = font_->metrics().height;
  std::vector<std::wstring> lines;
  // Single-line drops CR and LF; without DT_WORDBREAK, wrapping to a huge width splits only at
  // newlines.
  if (format & DT_SINGLELINE) {
    std::wstring one;
    for (wchar_t c : text)
      if (c != L'\r' && c != L'\n') one += c;
    lines.push_back(one);
  } else if (format & DT_WORDBREAK) {
    lines = wrap(text, r.width());
  } else {
    lines = wrap(text, 1 << 30);
  }
  int total = lineHeight * int(lines.size());
  int y = r.top;
  if (format & DT_VCENTER) y = r.top + (r.height() - total) / 2;
  // Applied after DT_VCENTER, so DT_BOTTOM wins when both are set; text taller than r starts above
  // r and is clipped.
  if (format & DT_BOTTOM) y = r.bottom - total;
  Rect old = intersectClip(r);
  for (std::wstring& line : lines) {
    if ((format & DT_END_ELLIPSIS) && font_->textWidth(line) > r.width()) {
      while (!line.empty() && font_->textWidth(line + L"...") > r.width()) line.pop_back();
      line += L"...";
    }
    int w = font_->textWidth(line);
    int x = r.left;
    if (format & DT_CENTER) x = r.left + (r.width() - w) / 2;
    // Applied after DT_CENTER, so DT_RIGHT wins when both are set.
    if (format & DT_RIGHT) x = r.right - w;
    textOut(x, y, line);
    y += lineHeight;
  }
  clip_ = old;
}

void DC::stretchBlt(const Rect& dst, const Bitmap& src) {
  if (src.empty() || dst.empty()) return;
  for (int y = dst.top; y < dst.bottom; ++y)
    for (int x = dst.left; x < dst.right; ++x) {
      // Nearest-neighbour scaling with integer division: a 4-pixel source stretched to 8 maps x 0
      // and 1 to source 0, so each source pixel, masked ones included, covers a 2 by 2 block.
      int sx = (x - dst.left) * src.width() / dst.width(), sy = (y - dst.top) * src.height() / dst.height();
      if (src.opaque(sx, sy)) plot(x, y, src.at(sx, sy));
    }
}

// Unscaled copy at (x, y); pixels that are not opaque leave the target unchanged.
void DC::bitBlt(int x, int y, const Bitmap& src) {
  for (int row = 0; row < src.height(); ++row)
    for (int col = 0; col < src.width(); ++col)
      if (src.opaque(col, row)) plot(x + col, y + row, src.at(col, row));
}

}  // namespace plat
