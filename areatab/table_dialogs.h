// kcAreaTab's dialogs: the table dialog SpcTbExe (preview, edit, choose another file), the
// editing dialog SpcTbEdit (a grid of the cells and widths), the segment editor SpcTbDraw and the
// result viewer SpcTbView. Each is modal and works on its own copy of what it edits.
#pragma once

#include <optional>
#include <string>

#include "atb_format.h"
#include "platform/dialog.h"
#include "segment_edit.h"

namespace areatab {

// An area-table file: its folder (ending with a separator) and base name.
struct TableFile {
  std::wstring folder, name;
};

// The file selection "開啟/新增積計算表": an existing file or a new name; nullopt when cancelled.
std::optional<TableFile> chooseTableFile(plat::Window* owner, const std::wstring& startFolder);

// Runs the table dialog on a file; the file chosen last when the user ends it with "執 行".
std::optional<TableFile> runTableDialog(const TableFile& file, plat::Window* owner);

// Runs the result viewer on a result file: 99 "放到圖形上", 98 "儲存文字檔", 0 otherwise.
int runResultViewer(const std::wstring& path, plat::Window* owner);

// Runs the editing dialog on a copy of a layout; the edited layout when it ends with "儲 存".
std::optional<SpcTbLayout> runEditDialog(const SpcTbLayout& layout, plat::Window* owner);

// Runs the segment editor on a copy of segments over the cells shown; the edited segments when
// it ends with "確 定".
std::optional<Segments> runSegmentEditor(const Segments& segments, const std::array<std::wstring, kCells>& cells,
                                         plat::Window* owner);

// What every area-table dialog shares: the module's icon and a "求 助" button (2050) showing
// the dialog's help topic through chhlp.
class AreaDialog : public plat::Dialog {
 public:
  AreaDialog(int templateId, const wchar_t* helpTopic, plat::Window* owner)
      : Dialog(templateId, owner), helpTopic_(helpTopic) {}

 protected:
  bool onInitDialog() override;

 private:
  const wchar_t* helpTopic_;
};

}  // namespace areatab
