// The case list dialog.
#include "case_list_dialog.h"

#include "case_contents_dialog.h"
#include "platform/codepage.h"
#include "platform/common_dialogs.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/popup_menu.h"
#include "rename_dialog.h"

namespace casemgr {

namespace {

// Resource ids of the dialog, its list control and its icon; IDC_LIST is the same 2055 that the
// tests address as kList.
constexpr int IDD_CASES = 3015, IDC_LIST = 2055, IDI_MODULE = 104;
// Command ids that trackPopupMenu returns and that showMenu switches on; each one also names an
// entry of kCaseMenu below.
constexpr int IDM_CASES = 152, ID_PICK = 105, ID_RENAME = 104, ID_ADD = 102, ID_REMOVE = 103;

// Menu 152: the case list's context menu.
const plat::MenuTemplate kCaseMenu{IDM_CASES,
                                   {{ID_PICK, L"輸出索引"},
                                    {0, L""},
                                    {ID_RENAME, L"案件更名"},
                                    {0, L""},
                                    {ID_ADD, L"新增案件"},
                                    {ID_REMOVE, L"移除案件"}}};

}  // namespace

// register_ is a reference, so the register must outlive the dialog; pickMode_ only decides
// whether "輸出索引" can be enabled in showMenu.
dmIndex::dmIndex(const CaseRegister& reg, bool pickMode, plat::Window* owner)
    : Dialog(IDD_CASES, owner), register_(reg), pickMode_(pickMode) {}

bool dmIndex::onInitDialog() {
  setIcon(plat::loadIcon(IDI_MODULE));
  auto* list = item<plat::ListView>(IDC_LIST);
  list->setExtendedStyle(plat::LVS_EX_FULLROWSELECT);
  // Column order fixes the sub-item numbers used everywhere else: 0 folder, 1 client, 2 case name,
  // matching fill, the column-click handler and every itemText call.
  list->insertColumn(0, {L"目 錄", 380});
  list->insertColumn(1, {L"業 主", 380});
  list->insertColumn(2, {L"案 件", 380});
  onNotification(plat::LVN_COLUMNCLICK, IDC_LIST, [this](plat::Notification& n) {
    // Column 1 sorts by client, column 2 by case name, and any other column, 0 included, by
    // folder; fill then asks the register for the cases again in that order instead of reordering
    // the rows in place.
    sort_ = n.subItem == 1 ? CaseSort::Client : n.subItem == 2 ? CaseSort::Project : CaseSort::Dir;
    fill();
  });
  onNotification(plat::NM_CLICK, IDC_LIST, [this](plat::Notification& n) {
    // n.item is negative when the click hits no row, so a click on empty space opens nothing.
    if (n.item >= 0) openCase(n.item);
  });
  onNotification(plat::NM_RCLICK, IDC_LIST, [this](plat::Notification& n) {
    // The point arrives in the list's client coordinates and is turned into screen coordinates for
    // the popup menu.
    showMenu(n.from->clientToScreen(n.point));
  });
  fill();
  return true;
}

void dmIndex::onMouseDown(plat::MouseButton button, plat::Point p) {
  // A right click on the dialog outside the list also opens the menu, converted from the dialog's
  // own client coordinates.
  if (button == plat::MouseButton::Right) showMenu(clientToScreen(p));
}

void dmIndex::fill() {
  // Every fill rebuilds the whole list from the register, so after an add, remove or rename the
  // selection is gone and the rows follow sort_.
  cases_ = register_.cases(sort_);
  auto* list = item<plat::ListView>(IDC_LIST);
  list->deleteAllItems();
  for (const Case& c : cases_) {
    // Inserting at itemCount appends, which keeps the register's order; the returned index is
    // where the other two cells go.
    int i = list->insertItem(list->itemCount(), c.folder);
    list->setItemText(i, 1, c.client);
    list->setItemText(i, 2, c.name);
  }
}

int dmIndex::selectedCase() const { return item<plat::ListView>(IDC_LIST)->selectionMark(); }

void dmIndex::showMenu(plat::Point screen) {
  int selected = selectedCase();
  std::set<int> greyed;
  if (!pickMode_) greyed.insert(ID_PICK);
  // With no selection, pick, remove and rename are greyed, so the handlers below get a valid row
  // index; the test expects a click on greyed 105 to pick nothing.
  if (selected < 0) greyed.insert({ID_PICK, ID_REMOVE, ID_RENAME});
  switch (plat::trackPopupMenu(kCaseMenu, greyed, this, screen)) {
    case ID_PICK: {
      auto* list = item<plat::ListView>(IDC_LIST);
      // The case is rebuilt from the row's three cells in column order (folder, client, name);
      // ending with IDOK tells the caller to read picked().
      picked_ = Case{list->itemText(selected, 0), list->itemText(selected, 1), list->itemText(selected, 2)};
      endDialog(plat::IDOK);
      break;
    }
    case ID_RENAME: renameCase(selected); break;
    case ID_ADD: addCase(); break;
    case ID_REMOVE: removeCase(selected); break;
    default: break;
  }
}

void dmIndex::addCase() {
  plat::OpenFileRequest request;
  request.title = L"選取案件目錄";
  request.filter = L"案件資料庫檔|KCAD.db";
  request.fileName = L"KCAD.db";
  request.defaultExtension = L"DBF";
  auto chosen = plat::getOpenFileName(this, request);
  if (!chosen) return;
  // The case folder is the chosen file's drive plus folder, so picking "C:\Cases\O'Brien\KCAD.db"
  // gives "C:\Cases\O'Brien\", trailing separator included.
  plat::PathParts parts = plat::splitPath(*chosen);
  std::wstring folder = parts.drive + parts.folder;
  auto* list = item<plat::ListView>(IDC_LIST);
  // Only the folders shown in the list are checked, ignoring letter case, so "c:\cases\o'brien\"
  // counts as already registered and nothing is added.
  for (int i = list->itemCount() - 1; i >= 0; --i) {
    if (plat::equalNoCase(folder, list->itemText(i, 0))) {
      plat::messageBox(this, L"所選取的案件已經存在案件資料庫中", L"新增案件",
                       plat::MB_OK | plat::MB_ICONINFORMATION);
      return;
    }
  }
  register_.add(folder);
  fill();
}

void dmIndex::removeCase(int selected) {
  auto* list = item<plat::ListView>(IDC_LIST);
  std::wstring folder = list->itemText(selected, 0);
  std::wstring question = L"自案件管理資料庫中移除該案件?\n業主: " + list->itemText(selected, 1) +
                          L"\n案件: " + list->itemText(selected, 2) + L"\n目錄: " + folder;
  // Any answer but Yes leaves the register as it is; the question names client, case and folder so
  // the user can see which row goes.
  if (plat::messageBox(this, question, L"案件管理", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return;
  register_.remove(folder);
  fill();
}

void dmIndex::renameCase(int selected) {
  auto* list = item<plat::ListView>(IDC_LIST);
  std::wstring folder = list->itemText(selected, 0);
  // The rename dialog starts with the row's current client and case name; anything but OK changes
  // nothing.
  dmProjRename rename(list->itemText(selected, 1), list->itemText(selected, 2), plat::foregroundWindow());
  if (rename.doModal() != plat::IDOK) return;
  // The rename is keyed by the folder text exactly as listed, so a folder stored with "/" is found
  // as it stands.
  register_.rename(folder, rename.client, rename.name);
  fill();
  plat::messageBox(this, L"該案件在下次存圖時自動修改\n圖框上業主及案件名稱", L"案件更名",
                   plat::MB_OK | plat::MB_ICONINFORMATION);
}

void dmIndex::openCase(int index) {
  auto* list = item<plat::ListView>(IDC_LIST);
  std::wstring folder = list->itemText(index, 0);
  // The folder is expected to end with a separator, as the register stores it (e.g. "C:\job\"), so
  // appending "kcad.db" names its register file; a missing file stops here with a message.
  if (plat::getAttributes(folder + L"kcad.db") == plat::INVALID_FILE_ATTRIBUTES) {
    plat::messageBox(this, L"所選案件不存在:\n" + folder, L"案件管理",
                     plat::MB_OK | plat::MB_ICONINFORMATION);
    return;
  }
  // With client "王大明" and case "住宅" the title is "王大明住宅 案件圖檔".
  std::wstring title = list->itemText(index, 1) + list->itemText(index, 2) + L" 案件圖檔";
  // The case's register is made current before the contents dialog reads its records.
  register_.selectCase(folder);
  dmProj contents(register_, folder, title, plat::foregroundWindow());
  if (contents.doModal() == plat::IDOK) {
    register_.selectCentral();  // "重選案件": back to the list
    return;
  }
  endDialog(plat::IDCANCEL);  // "結 束" closes the list too; the case's register stays current
}

}  // namespace casemgr
