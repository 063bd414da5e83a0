// The phrase library dialog fnPhrase: the index of pages on the left, the current page's phrases
// in the middle and, with "多重選取", the phrases collected so far on the right. With "修改索引"
// or "修改詞庫" a click edits the entry through the text input instead of choosing it. The last
// page shown and the multi-select choice are kept in the installation record.
#include <charconv>

#include "frame/registry_text.h"
#include "frame/module.h"
#include "host/ads.h"
#include "pickers/phrase_library.h"
#include "pickers/picker_dialogs.h"
#include "platform/codepage.h"
#include "platform/dialog.h"
#include "platform/registry.h"

namespace core {

namespace {

constexpr int IDD_PHRASES = 3017, IDC_INDEX = 2055, IDC_PAGE = 2056, IDC_SELECTED = 2057,
              IDC_EDIT_INDEX = 2062, IDC_EDIT_PAGE = 2063, IDC_MULTI = 215, IDC_SELECTION_GROUP = 214,
              IDI_CORE = 4002;
constexpr int kColumnGap = 4;  // pixels between the phrase list and the selection column

// The library folder, taken from kgusr the first time the library opens.
std::wstring& libraryFolder() {
  static std::wstring folder;
  return folder;
}

void knowLibraryFolder() {
  if (!libraryFolder().empty()) return;
  resbuf* value = nullptr;
  if (acedGetSym(L"kgusr", &value) == RTNORM && value && value->restype == RTSTR)
    libraryFolder() = value->resval.rstring;
  acutRelRb(value);
}

std::optional<std::wstring> readSetting(const wchar_t* name) {
  auto key = plat::reg::Key::open(plat::reg::Root::CurrentUser, kc::kInstallKey);
  return key ? kc::readRegString(*key, name) : std::nullopt;
}

void writeSetting(const wchar_t* name, std::wstring_view text) {
  if (auto key = plat::reg::Key::create(plat::reg::Root::CurrentUser, kc::kInstallKey))
    kc::writeRegString(*key, name, text);
}

// "PhrasePage": the last page chosen; 0 when missing or no page number.
int storedPage() {
  std::string digits = plat::utf8(readSetting(L"PhrasePage").value_or(L"0"));
  int page = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), page);
  return error == std::errc() && page >= 0 && page < kPhrasePages ? page : 0;
}

bool storedMultiSelect() {
  auto value = readSetting(L"Phrase_MultiSelect");
  return value && plat::equalNoCase(*value, L"YES");
}

// Tells the user why a change was not saved; nothing when it was.
bool reportWrite(PhraseWrite result, const std::wstring& file, plat::Window* owner) {
  std::wstring text;
  switch (result) {
    case PhraseWrite::Written: return true;
    case PhraseWrite::Unwritable: text = L"檔案無法寫入:\n" + file; break;
    case PhraseWrite::TooLong: text = L"文字過長，一行最多 255 個位元組:\n" + file; break;
    case PhraseWrite::NotAnsi: text = L"文字含有系統字碼頁無法儲存的字元:\n" + file; break;
  }
  plat::messageBox(owner, text, L"錯誤", plat::MB_ICONEXCLAMATION | plat::MB_TOPMOST);
  return false;
}

class fnPhrase : public plat::Dialog {
 public:
  fnPhrase(bool fullMode, plat::Window* owner)
      : Dialog(IDD_PHRASES, owner), full_(fullMode), library_(libraryFolder()) {
    onCommand(plat::LBN_SELCHANGE, IDC_INDEX, [this] { indexChosen(); });
    onCommand(plat::LBN_SELCHANGE, IDC_PAGE, [this] { phraseChosen(); });
    onCommand(plat::LBN_SELCHANGE, IDC_SELECTED, [this] { unselect(); });
    onClicked(IDC_MULTI, [this] { multiSelectToggled(); });
  }
  const PhraseChoice& choice() const { return choice_; }

 protected:
  bool onInitDialog() override {
    setIcon(plat::loadIcon(IDI_CORE));
    page_ = storedPage();
    item<plat::Button>(IDC_MULTI)->setCheck(storedMultiSelect() ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    child(IDC_EDIT_INDEX)->enable(full_);
    child(IDC_EDIT_PAGE)->enable(full_);
    if (!full_) {
      child(IDC_MULTI)->show(false);
      child(plat::IDOK)->show(false);
    }
    if (!collecting()) resizeSelectionColumn(false);
    fillIndex();
    fillPage();
    return true;
  }
  void onOK() override {
    choice_.selected = items(IDC_SELECTED);
    endDialog(plat::IDOK);
  }

 private:
  bool checked(int id) const { return item<plat::Button>(id)->checked() == plat::BST_CHECKED; }
  bool collecting() const { return full_ && checked(IDC_MULTI); }

  std::vector<std::wstring> items(int id) const {
    auto* list = item<plat::ListBox>(id);
    std::vector<std::wstring> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->itemText(i));
    return out;
  }

  // Shows or hides the selection column by moving the dialog's right edge.
  void resizeSelectionColumn(bool show) {
    int width = child(IDC_SELECTION_GROUP)->rect().width() + kColumnGap;
    plat::Rect r = rect();
    r.right += show ? width : -width;
    move(r);
  }

  void fillIndex() {
    auto* list = item<plat::ListBox>(IDC_INDEX);
    list->resetContent();
    for (const std::wstring& title : library_.titles()) list->addString(title);
    list->setCurSel(page_);
  }
  void fillPage() {
    auto* list = item<plat::ListBox>(IDC_PAGE);
    list->resetContent();
    for (const std::wstring& phrase : library_.phrases(page_)) list->addString(phrase);
  }

  // The text input over an entry, without the phrase button; nothing when cancelled.
  std::optional<std::wstring> edit(const std::wstring& text, const wchar_t* title) {
    return inputText({.text = text, .title = title});
  }

  void indexChosen() {
    int entry = item<plat::ListBox>(IDC_INDEX)->curSel();
    if (entry < 0) return;
    if (checked(IDC_EDIT_INDEX)) {
      if (auto text = edit(item<plat::ListBox>(IDC_INDEX)->itemText(entry), L"修改索引"))
        reportWrite(library_.setTitle(entry, *text), library_.indexPath(), this);
      fillIndex();
      fillPage();
      return;
    }
    page_ = entry;
    writeSetting(L"PhrasePage", std::to_wstring(page_));
    fillPage();
  }

  void phraseChosen() {
    auto* list = item<plat::ListBox>(IDC_PAGE);
    int entry = list->curSel();
    if (entry < 0) return;
    std::wstring phrase = list->itemText(entry);
    if (checked(IDC_EDIT_PAGE)) {
      if (auto text = edit(phrase, L"修改詞庫"))
        reportWrite(library_.setPhrase(page_, entry, *text), library_.pagePath(page_), this);
      fillIndex();
      fillPage();
      return;
    }
    if (phrase.empty()) return;
    choice_.phrase = phrase;
    if (collecting()) {
      item<plat::ListBox>(IDC_SELECTED)->addString(phrase);
      return;
    }
    endDialog(plat::IDOK);
  }

  void unselect() {
    auto* list = item<plat::ListBox>(IDC_SELECTED);
    if (list->curSel() >= 0) list->deleteString(list->curSel());
  }

  void multiSelectToggled() {
    bool on = checked(IDC_MULTI);
    writeSetting(L"Phrase_MultiSelect", on ? L"YES" : L"NO");
    resizeSelectionColumn(on);
  }

  bool full_;
  PhraseLibrary library_;
  int page_ = 0;
  PhraseChoice choice_;
};

}  // namespace

std::optional<PhraseChoice> pickPhrase(bool fullMode) {
  knowLibraryFolder();
  fnPhrase picker(fullMode, plat::foregroundWindow());
  if (picker.doModal() != plat::IDOK) return std::nullopt;
  return picker.choice();
}

}  // namespace core
