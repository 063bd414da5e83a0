// fnDwgList and fnDwgView. Both paint the preview area the same way: black inside the frame's
// 1-pixel margin, the drawing's stored preview when it has one (the host draws it), and a white
// rectangle one pixel in. An old, unreadable or damaged drawing leaves the area black and framed.
#include "drawings/drawing_dialogs.h"

#include "drawings/drawing_folder.h"
#include "host/preview.h"
#include "platform/dialog.h"

namespace core {

namespace {

constexpr int IDD_DWG_LIST = 257, IDD_DWG_VIEW = 258, IDC_DRAWINGS = 212, IDC_PREVIEW = 2007,
              IDI_CORE = 4002;
constexpr const wchar_t* kNoDrawings = L"*資料夾中沒有任何圖檔*";

void paintPreview(plat::DC& dc, const plat::Rect& frame, const std::wstring& path) {
  plat::Rect inside = frame.inflate(-1, -1);
  dc.fillRect(inside, plat::rgb(0, 0, 0));
  if (!path.empty() && isPreviewable(path)) acdbDisplayPreviewFromDwg(path.c_str(), dc, inside.inflate(-1, -1));
  dc.frameRect(inside, plat::rgb(255, 255, 255));
}

class fnDwgList : public plat::Dialog {
 public:
  fnDwgList(const std::wstring& folder, plat::Window* owner) : Dialog(IDD_DWG_LIST, owner), folder_(folder) {}
  const std::wstring& chosen() const { return chosen_; }

 protected:
  bool onInitDialog() override {
    setText(folder_);
    setIcon(plat::loadIcon(IDI_CORE));
    auto* list = item<plat::ListBox>(IDC_DRAWINGS);
    names_ = drawingNames(folder_);
    for (const std::wstring& name : names_) list->addString(name);
    if (names_.empty()) {
      list->addString(kNoDrawings);
      list->enable(false);
      child(plat::IDOK)->enable(false);
    } else {
      list->setCurSel(0);
    }
    return true;
  }
  void onPaint(plat::DC& dc) override {
    Dialog::onPaint(dc);
    paintPreview(dc, child(IDC_PREVIEW)->rect(), selectedPath());
  }
  void onOK() override {
    if (selectedPath().empty()) return;
    chosen_ = selectedPath();
    endDialog(plat::IDOK);
  }

 private:
  // The selected drawing's path; empty when none is selected or the folder has none.
  std::wstring selectedPath() const {
    int sel = item<plat::ListBox>(IDC_DRAWINGS)->curSel();
    return names_.empty() || sel < 0 ? std::wstring() : folder_ + names_[sel];
  }

  const std::wstring& folder_;
  std::vector<std::wstring> names_;
  std::wstring chosen_;
};

class fnDwgView : public plat::Dialog {
 public:
  fnDwgView(const std::wstring& path, plat::Window* owner) : Dialog(IDD_DWG_VIEW, owner), path_(path) {}

 protected:
  bool onInitDialog() override {
    setText(path_);
    setIcon(plat::loadIcon(IDI_CORE));
    return true;
  }
  void onPaint(plat::DC& dc) override {
    Dialog::onPaint(dc);
    paintPreview(dc, child(IDC_PREVIEW)->rect(), path_);
  }

 private:
  const std::wstring& path_;
};

}  // namespace

std::optional<std::wstring> pickDrawing(const std::wstring& folder) {
  fnDwgList dialog(folder, plat::foregroundWindow());
  if (dialog.doModal() != plat::IDOK) return std::nullopt;
  return dialog.chosen();
}

void showDrawingPreview(const std::wstring& path) {
  fnDwgView dialog(path, plat::foregroundWindow());
  dialog.doModal();
}

}  // namespace core
