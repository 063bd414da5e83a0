// The segment editor SpcTbDraw (3020, "面積表線段編修"): the cells in blue on a dotted grid, the
// segments in black; clicks near grid points draw or erase segments (see SegmentEdit).
#include "layout_panel.h"
#include "table_dialogs.h"

namespace areatab {

namespace {

constexpr int IDD_SEGMENTS = 3020, IDC_PANEL = 2110, IDC_MODE = 2028;
// The panel's place: its grid point (0, 0) is drawn at (10, 10) of the dialog, where a click
// means that point.
constexpr int kPanelOrigin = kGridOrigin - 6;

// Edits a copy of the segments; cells_ is a reference, so the cells passed in must outlive the
// dialog.
class SpcTbDraw : public AreaDialog {
 public:
  SpcTbDraw(const Segments& segments, const std::array<std::wstring, kCells>& cells, plat::Window* owner)
      : AreaDialog(IDD_SEGMENTS, L"4spc00641", owner), edit_(segments), cells_(cells) {}
  const Segments& segments() const { return edit_.segments(); }

  // Clicks arrive from the panel in dialog coordinates, which click() expects.
  void onMouseDown(plat::MouseButton button, plat::Point p) override {
    if (button != plat::MouseButton::Left) return;
    if (edit_.click(p.x, p.y, size_.cx, size_.cy, pitch_) == Click::Full)
      plat::messageBox(this, L"最多只能畫50條線", L"", plat::MB_OK | plat::MB_ICONINFORMATION);
  }

 protected:
  bool onInitDialog() override {
    AreaDialog::onInitDialog();
    panel_ = replaceWithPanel(*this, IDC_PANEL);
    const plat::Rect r = panel_->rect();
    // Moving the panel to (4, 4) puts gridPixel's 6-pixel offset at dialog (10, 10), the
    // kGridOrigin that click() subtracts, so drawn and clicked grid points agree.
    panel_->move({kPanelOrigin, kPanelOrigin, kPanelOrigin + r.width(), kPanelOrigin + r.height()});
    size_ = {r.width(), r.height()};
    // Kept in font_ so the pitch is computed once; e.g. a 320-pixel panel gives a 20-pixel font.
    font_ = mingFont(size_.cy / 16);
    pitch_ = pitchOf(*font_);
    panel_->paint = [this](plat::DC& dc) { paint(dc); };
    onClicked(IDC_MODE, [this] {
      // Only the mode flips; a pending start point stays for the next draw-mode click.
      edit_.flipMode();
      setItemText(IDC_MODE, edit_.erasing() ? L"刪除" : L"畫線");
    });
    return true;
  }

 private:
  void paint(plat::DC& dc) {
    const int w = size_.cx, h = size_.cy;
    dc.fillRect({1, 1, w - 2, h - 2}, plat::rgb(255, 255, 255));
    dc.setFont(font_);
    paintCells(dc, cells_, pitch_, plat::rgb(0, 0, 255));
    dc.setPen({plat::rgb(200, 200, 200), 1, plat::PenStyle::Dot});
    // kColumns + 1 dotted lines across and kRows + 1 down, at gridPixel's 6-pixel offset.
    for (int j = 0; j <= kColumns; ++j) dc.line({j * pitch_.column + 6, 1}, {j * pitch_.column + 6, h - 2});
    for (int j = 0; j <= kRows; ++j) dc.line({1, j * pitch_.row + 6}, {w - 2, j * pitch_.row + 6});
    dc.setPen({plat::rgb(0, 0, 0), 2, plat::PenStyle::Solid});
    paintSegments(dc, edit_.segments(), pitch_);
    if (auto start = edit_.pending()) {  // the start point waiting for its end
      // The 8-pixel circle's centre is (x + 6, y + 6), the grid point itself.
      const int x = start->column * pitch_.column, y = start->row * pitch_.row;
      dc.setPen({plat::rgb(255, 0, 0), 1, plat::PenStyle::Solid});
      dc.setBrush({plat::rgb(255, 0, 0)});
      dc.ellipse({x + 2, y + 2, x + 10, y + 10});
    }
  }

  SegmentEdit edit_;
  const std::array<std::wstring, kCells>& cells_;
  DrawingPanel* panel_ = nullptr;
  plat::Size size_;
  plat::FontHandle font_;
  Pitch pitch_;
};

}  // namespace

std::optional<Segments> runSegmentEditor(const Segments& segments, const std::array<std::wstring, kCells>& cells,
                                         plat::Window* owner) {
  SpcTbDraw dialog(segments, cells, owner);
  // Cancel leaves the caller's segments unchanged; OK returns every slot, cleared after the first
  // free one.
  if (dialog.doModal() != plat::IDOK) return std::nullopt;
  return dialog.segments();
}

}  // namespace areatab
