// The line-numbered edit.
#include "platform/readymade.h"

#include <algorithm>
#include <string>

namespace plat {

// ---- LineNumberEdit

int LineNumberEdit::gutterWidth() const {
  // Room for at least two digits; 150 lines gives the width of "000" plus 10.
  int digits = std::max<int>(2, std::to_wstring(lineCount()).size());
  return font()->textWidth(std::wstring(digits, L'0')) + 10;
}

Rect LineNumberEdit::textArea() const {
  Rect r = Edit::textArea();
  // Text starts past the gutter and a 3 px gap.
  r.left += gutterWidth() + 3;
  return r;
}

void LineNumberEdit::onPaint(DC& dc) {
  // The edit paints first; the gutter is then painted over it inside its own clip.
  Edit::onPaint(dc);
  Rect all = clientRect();
  int gutter = gutterWidth();
  Rect old = dc.intersectClip({0, 0, gutter, all.bottom});
  dc.fillRect({0, 0, gutter, all.bottom}, rgb(232, 236, 242));
  dc.fillRect({gutter - 1, 0, gutter, all.bottom}, colors::shadow);
  dc.setTextColor(rgb(90, 100, 120));
  int lineHeight = dc.font()->metrics().height;
  Rect area = Edit::textArea();
  // Numbers are 1-based and start at the first visible line, aligned with the text's top, one per
  // line height of the DC's font.
  for (int line = firstVisibleLine(), y = area.top; line < lineCount() && y < all.bottom;
       ++line, y += lineHeight)
    dc.drawText({0, y, gutter - 5, y + lineHeight}, std::to_wstring(line + 1), DT_SINGLELINE | DT_RIGHT);
  dc.setClip(old);
}

}  // namespace plat
