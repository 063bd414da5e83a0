// The file-open dialog and the folder browser as dialogs built in code over the platform's files:
// every listing comes from findFiles, so entries appear in NTFS order and hidden entries stay
// hidden, as Explorer shows them. A queued scripted answer skips the window.
#include "platform/common_dialogs.h"

#include <cwctype>
#include <set>

#include "platform/codepage.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/scripted_user.h"

namespace plat {

namespace {

// Every call to getOpenFileName or browseForFolder appends one record here through queuedAnswer.
// This happens whether or not an answer was queued, so the scripted side can see each dialog that
// was asked for.
std::vector<CommonDialogRecord>& records() {
  static std::vector<CommonDialogRecord> r;
  return r;
}

// A queued scripted answer, recorded with what was asked; nullopt when none is queued.
std::optional<std::optional<std::wstring>> queuedAnswer(std::wstring kind, std::wstring_view title,
                                                        std::wstring_view folder) {
  // The outer optional says whether an answer was queued at all, and the inner one carries that
  // answer. A queued nullopt therefore comes back as a cancel without any window being shown.
  records().push_back({std::move(kind), std::wstring(title), std::wstring(folder)});
  return detail::takeFileDialogAnswer();
}

// The 200 by 100 size only seeds the window; each dialog's onInitDialog resizes its client area to
// the layout it builds.
DialogTemplate codeTemplate(std::wstring_view caption) {
  DialogTemplate t;
  t.caption = caption;
  t.cx = 200;
  t.cy = 100;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.fontFace = L"新細明體";
  t.fontPoints = 9;
  return t;
}

// False both for a missing path and for one that exists but is not a directory.
bool isFolderPath(const std::wstring& path) {
  std::uint32_t a = getAttributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A folder path with the separator a listing pattern is appended to.
std::wstring withSeparator(std::wstring folder) {
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return folder;
}

// The folder a dialog starts in: the asked one when it exists, else the current folder.
std::wstring startFolder(std::wstring_view asked) {
  // An empty or non-folder request falls back to the current directory. Otherwise the full path is
  // returned, so "c:/work" starts the dialog in "C:\work".
  if (!asked.empty() && isFolderPath(fullPath(asked))) return fullPath(asked);
  return currentDirectory();
}

// True for the entries a listing shows: not "." or "..", not hidden.
bool shown(const FindData& entry) {
  return entry.name != L"." && entry.name != L".." && !(entry.attributes & FILE_ATTRIBUTE_HIDDEN);
}

// Only visible folders count. A folder whose sub-folders are all hidden gives an empty list, which
// fillChildren reads as having no children.
std::vector<std::wstring> subFolders(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const FindData& e : findFiles(withSeparator(folder) + L"*"))
    if (shown(e) && (e.attributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(e.name);
  return names;
}

// The small pictures of the lists: a yellow folder and a white page.
Bitmap entryPicture(bool folder) {
  // Returns a 16 by 16 picture. The folder is a tab over a framed body, and the page is a framed
  // white sheet with rules at y = 4, 7 and 10.
  Bitmap b(16, 16, colors::window);
  DC dc(b);
  dc.fillRect({0, 0, 16, 16}, colors::window);
  if (folder) {
    dc.fillRect({1, 3, 7, 5}, rgb(220, 170, 40));
    dc.fillRect({1, 5, 15, 14}, rgb(250, 205, 80));
    dc.frameRect({1, 5, 15, 14}, rgb(190, 140, 30));
  } else {
    dc.fillRect({3, 1, 13, 15}, colors::window);
    dc.frameRect({3, 1, 13, 15}, colors::border);
    for (int y = 4; y < 13; y += 3) dc.fillRect({5, y, 11, y + 1}, colors::shadow);
  }
  return b;
}

// The filter's types: (name, patterns) pairs from "Name|*.a;*.b|Name|pattern".
std::vector<std::pair<std::wstring, std::vector<std::wstring>>> parseFilter(std::wstring_view filter) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  // The `<=` makes a trailing or empty field still produce a part. An empty filter gives one empty
  // part, and "A|x" gives {"A", "x"}.
  while (start <= filter.size()) {
    std::size_t bar = filter.find(L'|', start);
    if (bar == std::wstring_view::npos) bar = filter.size();
    parts.emplace_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::pair<std::wstring, std::vector<std::wstring>>> types;
  // Parts are taken in name and pattern pairs; a lone trailing name with no pattern list is
  // ignored.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;  // the "||" that ends a filter
    std::vector<std::wstring> patterns;
    std::size_t at = 0;
    const std::wstring& list = parts[i + 1];
    while (at <= list.size()) {
      std::size_t semi = list.find(L';', at);
      if (semi == std::wstring::npos) semi = list.size();
      // Empty pieces between semicolons are skipped, so "*.dwg;;*.dxf" yields two patterns.
      if (semi > at) patterns.push_back(list.substr(at, semi - at));
      at = semi + 1;
    }
    types.emplace_back(parts[i], std::move(patterns));
  }
  // When nothing usable was parsed, including for an empty filter, a single all-files type stands
  // in, so types_ is never empty and fill's at() always finds index 0.
  if (types.empty()) types.emplace_back(L"所有檔案 (*.*)", std::vector<std::wstring>{L"*.*"});
  return types;
}

class FileOpenDialog : public Dialog {
 public:
  // The default caption is used only when the request's title is empty.
  FileOpenDialog(Window* owner, const OpenFileRequest& request)
      : Dialog(codeTemplate(request.title.empty() ? L"開啟舊檔" : request.title), owner),
        request_(request), types_(parseFilter(request.filter)), folder_(startFolder(request.initialFolder)) {}
  const std::wstring& chosen() const { return chosen_; }

 protected:
  bool onInitDialog() override {
    resizeClient({460, 300});
    addControl<Static>(0xFFFF, L"查詢(I):", {10, 14, 72, 32}, SS_LEFT);
    folderLabel_ = addControl<Static>(IDC_FILE_FOLDER, L"", {75, 10, 370, 32}, SS_LEFT | SS_SUNKEN);
    addControl<Button>(IDC_FILE_UP, L"上一層", {380, 9, 450, 33}, BS_PUSHBUTTON | WS_TABSTOP);
    list_ = addControl<ListView>(IDC_FILE_LIST, L"", {10, 42, 450, 222},
                                 LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, WS_EX_CLIENTEDGE);
    list_->insertColumn(0, {L"名稱", 250});
    // The size column is the one given the extra value 1.
    list_->insertColumn(1, {L"大小", 80, 1});
    list_->insertColumn(2, {L"類型", 100});
    list_->setExtendedStyle(LVS_EX_FULLROWSELECT);
    // Image 0 is the folder and image 1 is the page; fill chooses between them per row with
    // `folders ? 0 : 1`.
    list_->setImageList({entryPicture(true), entryPicture(false)});
    addControl<Static>(0xFFFF, L"檔案名稱(N):", {10, 236, 100, 254}, SS_LEFT);
    name_ = addControl<Edit>(IDC_FILE_NAME, request_.fileName, {105, 232, 350, 256},
                             ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
    addControl<Button>(IDOK, L"開啟(O)", {365, 231, 450, 257}, BS_DEFPUSHBUTTON | WS_TABSTOP);
    addControl<Static>(0xFFFF, L"檔案類型(T):", {10, 270, 100, 288}, SS_LEFT);
    typeBox_ = addControl<ComboBox>(IDC_FILE_TYPES, L"", {105, 266, 350, 290}, CBS_DROPDOWNLIST | WS_TABSTOP);
    for (const auto& type : types_) typeBox_->addString(type.first);
    typeBox_->setCurSel(0);
    addControl<Button>(IDCANCEL, L"取消", {365, 265, 450, 291}, BS_PUSHBUTTON | WS_TABSTOP);
    onClicked(IDC_FILE_UP, [this] { goUp(); });
    // Picking a type drops any typed pattern, so the type's own patterns apply again.
    onCommand(CBN_SELCHANGE, IDC_FILE_TYPES, [this] { patterns_.clear(), fill(); });
    onNotification(LVN_ITEMCHANGED, IDC_FILE_LIST, [this](Notification& n) {
      // Selecting a folder row leaves the typed name alone; only file rows copy their name into
      // the edit box.
      if (list_->selected(n.item) && !isFolderEntry(n.item)) name_->setText(list_->itemText(n.item));
    });
    onNotification(NM_DBLCLK, IDC_FILE_LIST, [this](Notification& n) {
      // A double click off any row reports a negative item and does nothing.
      if (n.item < 0) return;
      if (isFolderEntry(n.item)) return enter(withSeparator(folder_) + list_->itemText(n.item));
      choose(withSeparator(folder_) + list_->itemText(n.item));
    });
    fill();
    name_->setFocus();
    name_->setSelection(0, -1);
    // Returns false, with focus already placed on the name box and its text selected.
    return false;
  }

  // OK takes the typed name: a folder opens, a pattern filters, an existing file is the answer;
  // with nothing typed, a selected folder opens.
  void onOK() override {
    // Checks run in order: empty text, wildcard pattern, existing folder, default extension,
    // existence. The first that applies decides.
    std::wstring typed = name_->text();
    if (typed.empty()) {
      int sel = list_->selectionMark();
      // With nothing typed, OK acts only on a selected folder; a selected file already put its
      // name in the box.
      if (sel >= 0 && isFolderEntry(sel)) enter(withSeparator(folder_) + list_->itemText(sel));
      return;
    }
    // Any `*` or `?` makes the text a filter for this folder instead of a name.
    if (typed.find_first_of(L"*?") != std::wstring::npos) {
      patterns_ = {typed};
      return fill();
    }
    // Counts as absolute with a drive letter in second place or a leading slash or backslash.
    // "sub" is not, so it resolves under folder_.
    bool absolute = typed.size() >= 2 && (typed[1] == L':' || typed[0] == L'\\' || typed[0] == L'/');
    std::wstring path = fullPath(absolute ? typed : withSeparator(folder_) + typed);
    if (isFolderPath(path)) {
      // The name box is emptied so the folder's name does not stay as a pending entry inside that
      // folder.
      name_->setText(L"");
      return enter(path);
    }
    // The default extension is tried only when the path as typed does not exist and has no
    // extension. For "report" with "DBF" in C:\case1, missing "report" plus an existing
    // "report.DBF" gives C:\case1\report.DBF.
    if (getAttributes(path) == INVALID_FILE_ATTRIBUTES && !request_.defaultExtension.empty() &&
        splitPath(path).extension.empty() && getAttributes(path + L"." + request_.defaultExtension) != INVALID_FILE_ATTRIBUTES)
      path += L"." + request_.defaultExtension;
    // The warning keeps the dialog open. Without fileMustExist, a missing path is returned as it
    // stands.
    if (getAttributes(path) == INVALID_FILE_ATTRIBUTES && request_.fileMustExist) {
      messageBox(this, typed + L"\n找不到檔案。\n請確認提供的檔名是否正確。", text(), MB_OK | MB_ICONWARNING);
      return;
    }
    choose(path);
  }

 private:
  // Rows carry item data 1 for folders and 0 for files, as set in fill.
  bool isFolderEntry(int item) const { return list_->itemData(item) != 0; }

  void choose(std::wstring path) {
    chosen_ = std::move(path);
    endDialog(IDOK);
  }

  // A path that is not an existing folder is ignored and leaves the listing as it was.
  void enter(const std::wstring& folder) {
    if (!isFolderPath(folder)) return;
    folder_ = fullPath(folder);
    fill();
  }

  void goUp() {
    // When fullPath gives back the same folder, the listing is left untouched.
    std::wstring parent = fullPath(withSeparator(folder_) + L"..");
    if (parent != folder_) enter(parent);
  }

  // Lists the folder: sub-folders, then the files of the current patterns, NTFS order in each.
  void fill() {
    folderLabel_->setText(folder_);
    list_->deleteAllItems();
    // A negative current selection is clamped to the first type.
    std::vector<std::wstring> patterns = patterns_.empty() ? types_.at(std::max(typeBox_->curSel(), 0)).second : patterns_;
    // The pattern searches only decide which files qualify; order comes from the single "*"
    // listing. This way "*.dwg;*.dxf" does not group rows by pattern.
    std::set<std::wstring> matching;
    for (const std::wstring& pattern : patterns)
      for (const FindData& e : findFiles(withSeparator(folder_) + pattern)) matching.insert(e.name);
    std::vector<FindData> all = findFiles(withSeparator(folder_) + L"*");
    // Two passes over the same listing put every folder before every file, keeping the listing
    // order within each group.
    for (bool folders : {true, false})
      for (const FindData& e : all) {
        bool isDir = e.attributes & FILE_ATTRIBUTE_DIRECTORY;
        // Folders are shown whatever the patterns are; files only when some pattern matched them.
        if (!shown(e) || isDir != folders || (!isDir && !matching.contains(e.name))) continue;
        int row = list_->insertItem(list_->itemCount(), e.name, folders ? 0 : 1);
        list_->setItemData(row, folders ? 1 : 0);
        if (folders) {
          list_->setItemText(row, 2, L"檔案資料夾");
        } else {
          // Sizes round up to whole KB: 10 bytes shows "1 KB", 1024 shows "1 KB", 1025 shows "2
          // KB", and an empty file shows "0 KB".
          list_->setItemText(row, 1, std::to_wstring((e.size + 1023) / 1024) + L" KB");
          std::wstring ext = splitPath(e.name).extension;
          // "plan.dxf" gives ".dxf", then "DXF", then "DXF 檔案". A name with no extension gets the
          // plain label.
          list_->setItemText(row, 2, ext.empty() ? L"檔案" : upperCase(ext.substr(1)) + L" 檔案");
        }
      }
  }

  OpenFileRequest request_;
  std::vector<std::pair<std::wstring, std::vector<std::wstring>>> types_;
  // When non-empty, this replaces the selected type's patterns in fill, until the type box
  // changes.
  std::vector<std::wstring> patterns_;  // a typed pattern, in place of the type's
  std::wstring folder_;
  std::wstring chosen_;
  Static* folderLabel_ = nullptr;
  ListView* list_ = nullptr;
  Edit* name_ = nullptr;
  ComboBox* typeBox_ = nullptr;
};

class FolderBrowserDialog : public Dialog {
 public:
  FolderBrowserDialog(Window* owner, std::wstring_view title, std::wstring_view initialFolder)
      : Dialog(codeTemplate(L"瀏覽資料夾"), owner), title_(title), initial_(startFolder(initialFolder)) {}
  const std::wstring& chosen() const { return chosen_; }

 protected:
  bool onInitDialog() override {
    resizeClient({320, 360});
    addControl<Static>(IDC_BROWSE_TITLE, title_, {12, 10, 308, 44}, SS_LEFT);
    tree_ = addControl<TreeView>(IDC_BROWSE_TREE, L"", {12, 48, 308, 268},
                                 TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP,
                                 WS_EX_CLIENTEDGE);
    tree_->setImageList({entryPicture(true)});
    addControl<Static>(0xFFFF, L"資料夾(F):", {12, 282, 80, 300}, SS_LEFT);
    path_ = addControl<Edit>(IDC_BROWSE_PATH, L"", {82, 278, 308, 302}, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
    addControl<Button>(IDOK, L"確定", {142, 318, 222, 344}, BS_DEFPUSHBUTTON | WS_TABSTOP);
    addControl<Button>(IDCANCEL, L"取消", {228, 318, 308, 344}, BS_PUSHBUTTON | WS_TABSTOP);
    onNotification(TVN_ITEMEXPANDING, IDC_BROWSE_TREE, [this](Notification& n) {
      if (n.action == TVE_EXPAND) fillChildren(n.item);
    });
    onNotification(TVN_SELCHANGED, IDC_BROWSE_TREE, [this](Notification& n) { path_->setText(pathOf(n.item)); });
    // Each letter from A to Z whose drive folder is a directory gets a root item. A drive gets an
    // expand button only when it has a visible sub-folder.
    for (wchar_t d = L'A'; d <= L'Z'; ++d) {
      std::error_code ec;
      if (!std::filesystem::is_directory(driveFolder(d), ec)) continue;
      int item = tree_->insertItem(std::wstring(1, d) + L":", TreeView::kRoot, 0);
      tree_->setHasChildren(item, !subFolders(std::wstring(1, d) + L":\\").empty());
    }
    // Runs after the drives exist, since it searches the root items for the first path component.
    selectFolder(initial_);
    tree_->setFocus();
    return false;
  }

  // OK takes the typed path when it names a folder, else the selected folder.
  void onOK() override {
    std::wstring typed = path_->text();
    // Typed text takes precedence over the tree. Selecting an item writes its path into the box,
    // so the box usually holds the selection.
    std::wstring path = typed.empty() ? pathOf(tree_->selectedItem()) : fullPath(typed);
    // An empty path means nothing typed and no selected item, so OK does nothing.
    if (path.empty()) return;
    if (!isFolderPath(path)) {
      messageBox(this, typed + L"\n找不到資料夾。", text(), MB_OK | MB_ICONWARNING);
      return;
    }
    chosen_ = path;
    endDialog(IDOK);
  }

 private:
  // An item's folder: "C:\" for a drive, "C:\A\B" below it.
  std::wstring pathOf(int item) const {
    // Steps run from the drive down: {"C:"} gives "C:\", and {"C:", "work", "Sub"} gives
    // "C:\work\Sub". The `i > 1` test stops a second backslash after the drive.
    std::vector<std::wstring> steps = tree_->pathOf(item);
    if (steps.empty()) return L"";
    std::wstring path = steps[0] + L"\\";
    for (std::size_t i = 1; i < steps.size(); ++i) path += (i > 1 ? L"\\" : L"") + steps[i];
    return path;
  }

  void fillChildren(int item) {
    // Children are read only on the first expansion, so collapsing and expanding again does not
    // add duplicates.
    if (!tree_->childItems(item).empty()) return;
    std::wstring folder = pathOf(item);
    for (const std::wstring& name : subFolders(folder)) {
      int child = tree_->insertItem(name, item, 0);
      // Each new child looks one level further down, so it shows a button only when it really has
      // visible sub-folders.
      tree_->setHasChildren(child, !subFolders(withSeparator(folder) + name).empty());
    }
    // An item that turned out to have no visible sub-folders loses its button.
    tree_->setHasChildren(item, !tree_->childItems(item).empty());
  }

  // Opens the tree down to a folder, matching each component without regard to case.
  void selectFolder(const std::wstring& folder) {
    std::vector<std::wstring> components;
    std::size_t start = 0;
    // "C:\KORA_CAD" splits into {"C:", "KORA_CAD"}, and empty pieces from doubled or trailing
    // separators are skipped.
    while (start < folder.size()) {
      std::size_t sep = folder.find(L'\\', start);
      if (sep == std::wstring::npos) sep = folder.size();
      if (sep > start) components.push_back(folder.substr(start, sep - start));
      start = sep + 1;
    }
    int at = TreeView::kRoot;
    for (const std::wstring& component : components) {
      // The found item is expanded before its children are searched, so that fillChildren has
      // added them.
      if (at != TreeView::kRoot) tree_->expand(at, TVE_EXPAND);
      const auto& kids = tree_->childItems(at);
      auto found = std::find_if(kids.begin(), kids.end(), [&](int k) {
        // Names compare case-blind, so "c:\kora_cad" finds the item "KORA_CAD". The path box then
        // shows the folder's own spelling.
        return upperCase(tree_->itemText(k)) == upperCase(component);
      });
      // A missing component stops the walk, and the deepest item found so far is selected.
      if (found == kids.end()) break;
      at = *found;
    }
    if (at != TreeView::kRoot) tree_->selectItem(at);
  }

  std::wstring title_;
  std::wstring initial_;
  std::wstring chosen_;
  TreeView* tree_ = nullptr;
  Edit* path_ = nullptr;
};

}  // namespace

std::optional<std::wstring> getOpenFileName(Window* owner, const OpenFileRequest& request) {
  // A queued answer, including a queued cancel, is returned without building the dialog.
  if (auto queued = queuedAnswer(L"open", request.title, request.initialFolder)) return *queued;
  FileOpenDialog dialog(owner, request);
  // Any close other than OK, such as Cancel, counts as no choice.
  if (dialog.doModal() != IDOK) return std::nullopt;
  return dialog.chosen();
}

// The request carries only a title, filter and initial folder; its proposed name, default
// extension and must-exist fields keep their defaults.
std::optional<std::wstring> getOpenFileName(Window* owner, std::wstring_view title, std::wstring_view filter,
                                            std::wstring_view initialFolder) {
  OpenFileRequest request;
  request.title = title;
  request.filter = filter;
  request.initialFolder = initialFolder;
  return getOpenFileName(owner, request);
}

std::optional<std::wstring> browseForFolder(Window* owner, std::wstring_view title,
                                            std::wstring_view initialFolder) {
  if (auto queued = queuedAnswer(L"folder", title, initialFolder)) return *queued;
  FolderBrowserDialog dialog(owner, title, initialFolder);
  if (dialog.doModal() != IDOK) return std::nullopt;
  return dialog.chosen();
}

namespace scripted {
const std::vector<CommonDialogRecord>& shownCommonDialogs() { return records(); }
}

}  // namespace plat
