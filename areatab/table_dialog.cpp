// The table dialog SpcTbExe (3022, "面積表"): previews the chosen file's layout, lets the user
// edit it when the file is writable and choose another file, and ends with the file to use.
#include <memory>

#include "atb_file.h"
#include "host_calls.h"
#include "layout_panel.h"
#include "platform/codepage.h"
#include "platform/common_dialogs.h"
#include "platform/files.h"
#include "table_dialogs.h"

namespace areatab {

namespace {

constexpr int IDD_TABLE = 3022, IDC_PANEL = 2110, IDC_EDIT = 2032, IDC_RECHOOSE = 2034;

// Loads a table file; a file of another format says so, as the LISP side's reader does.
SpcTbLayout loadTable(const std::wstring& path) {
  SpcTbLayout layout;
  if (loadAtb(path, splitWithStrlist, layout) == AtbRead::WrongFormat)
    plat::messageBox(plat::mainWindow(), L"所選取的檔案格式不符", L"", plat::MB_OK | plat::MB_ICONINFORMATION);
  return layout;
}

class SpcTbExe : public AreaDialog {
 public:
  SpcTbExe(const TableFile& file, plat::Window* owner) : AreaDialog(IDD_TABLE, L"4spc0061", owner), file_(file) {}
  const TableFile& file() const { return file_; }

 protected:
  bool onInitDialog() override {
    AreaDialog::onInitDialog();
    panel_ = replaceWithPanel(*this, IDC_PANEL);
    panel_->paint = [this](plat::DC& dc) {
      const plat::Rect r = panel_->clientRect();
      paintPreview(dc, {r.width(), r.height()}, layout_);
    };
    onClicked(IDC_EDIT, [this] { edit(); });
    onClicked(IDC_RECHOOSE, [this] { chooseAgain(); });
    openFile();
    return true;
  }

 private:
  std::wstring path() const { return atbPath(file_.folder, file_.name); }

  // A file that does not exist yet gives the default layout without a word; the check for
  // writing then leaves it as an empty file, which is a new table too when chosen again.
  void openFile() {
    auto info = plat::fileInfo(path());
    layout_ = !info || info->size == 0 ? SpcTbLayout() : loadTable(path());
    child(IDC_EDIT)->enable(atbWritable(path()));
  }

  void edit() {
    auto edited = runEditDialog(layout_, this);
    if (!edited) return;
    layout_ = *edited;
    int badCell = -1;
    switch (saveAtb(path(), layout_, plat::ansiCodePage(), &badCell)) {
      case AtbSave::Saved: break;
      case AtbSave::CellDoesNotFit:
        plat::messageBox(this, L"儲存格 " + cellName(badCell) + L" 的文字過長或含有換行，面積表檔沒有儲存。", text(),
                         plat::MB_OK | plat::MB_ICONEXCLAMATION);
        break;
      case AtbSave::CannotWrite:
        plat::messageBox(this, L"無法寫入面積表檔 " + path() + L"，請確認該檔案與資料夾可以寫入。", text(),
                         plat::MB_OK | plat::MB_ICONEXCLAMATION);
        break;
    }
  }

  void chooseAgain() {
    auto chosen = chooseTableFile(this, file_.folder);
    if (!chosen) return;
    file_ = *chosen;
    openFile();  // loaded before the check, so that a new name never reads as a wrong format
  }

  TableFile file_;
  SpcTbLayout layout_;
  DrawingPanel* panel_ = nullptr;
};

}  // namespace

std::optional<TableFile> chooseTableFile(plat::Window* owner, const std::wstring& startFolder) {
  plat::OpenFileRequest request{.title = L"開啟/新增積計算表",
                                .filter = L"面積計算表檔 (*.ATB)|*.ATB|",
                                .initialFolder = startFolder,
                                .defaultExtension = L"ATB",
                                .fileMustExist = false};
  auto path = plat::getOpenFileName(owner, request);
  if (!path) return std::nullopt;
  const plat::PathParts parts = plat::splitPath(*path);
  return TableFile{parts.drive + parts.folder, parts.name};
}

std::optional<TableFile> runTableDialog(const TableFile& file, plat::Window* owner) {
  SpcTbExe dialog(file, owner);
  if (dialog.doModal() != plat::IDOK) return std::nullopt;
  return dialog.file();
}

}  // namespace areatab
