// The pickers through the host: chhlp's viewer, kce's argument forms and phrase button, k_listsel
// from a file or a list, and the phrase library's pages, editing, multi-select and refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/module.h"
#include "frame/registry_text.h"
#include "platform/codepage.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/scripted_user.h"
#include "testing.h"

namespace {

namespace fs = std::filesystem;
using plat::scripted::Ui;

// Control IDs shared across the scripted dialogs: kText is the text input's edit, and it is also
// the edit of the 修改索引 and 修改詞庫 dialogs that the phrase library opens, which is why the editing
// tests can read and replace it there.
constexpr int kIndex = 2055, kPage = 2056, kSelected = 2057, kEditIndex = 2062, kEditPage = 2063,
              kMulti = 215, kText = 2032, kPhraseButton = 2099, kEntries = 2054, kPrompt = 221,
              kHelpLines = 2026;

// Each test gets a host with kcCore loaded and an empty queue of scenes, so every handler a test
// queues must be taken by a dialog that really opens.
class Pickers : public kctest::HostTest {
 protected:
  Pickers() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    plat::scripted::clearScenes();
    plat::scripted::reset();
    ASSERT_TRUE(session().loadModule(L"kcCore"));
  }
  void TearDown() override {
    // A handler left in the queue means its dialog never opened, so a test that queues one for a
    // call that shows nothing fails here rather than passing silently.
    EXPECT_EQ(plat::scripted::pendingScenes(), 0u) << "a dialog the test expected did not open";
    plat::scripted::clearScenes();
    HostTest::TearDown();
  }
  // A Big5 file on drive C: ("GUsr/KCAD_07.PHS").
  void put(const std::string& where, const std::wstring& text) {
    fs::path file = machine_->driveC() / where;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << plat::fromWide(950, text);
  }
  // Raw bytes of the file, with no conversion; callers compare them with plat::fromWide(950, ...)
  // of the expected text.
  std::string get(const std::string& where) {
    std::ifstream in(machine_->driveC() / where, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // nullopt when the install key is missing as well as when the value is.
  std::optional<std::wstring> setting(const wchar_t* name) {
    auto key = plat::reg::Key::open(plat::reg::Root::CurrentUser, kc::kInstallKey);
    return key ? kc::readRegString(*key, name) : std::nullopt;
  }
  // Creates the key so that a fresh machine can be given a stored setting before the library
  // opens.
  void setSetting(const wchar_t* name, const wchar_t* text) {
    auto key = plat::reg::Key::create(plat::reg::Root::CurrentUser, kc::kInstallKey);
    kc::writeRegString(*key, name, text);
  }
  // A small phrase library in its own folder, which the library takes from kgusr.
  void library() {
    // Two index names, a page 00 whose middle line is empty, and a page 07 with one phrase; kgusr
    // keeps its trailing backslash because file names are appended to it.
    put("Phrases/KCAD_PHS.IDX", L"房間名稱\n材料\n");
    put("Phrases/KCAD_00.PHS", L"客廳\n\n餐廳\n");
    put("Phrases/KCAD_07.PHS", L"一般說明\n");
    eval(L"(setq kgusr \"C:\\\\Phrases\\\\\")");
  }
};

TEST_F(Pickers, HelpShowsTheTopicsSectionRendered) {
  // Two sections, [0062] then [0061], end at [End]; the topic "4spc0061" has to pick 4spc.hlp and
  // skip the first section to reach the second.
  put("Hlp/4spc.hlp", L"[0062]\nother\n[0061]\n`B面積表`C說明\n`S(b)Title\nRoom\n[End]\n");
  eval(L"(setq khlp \"C:\\\\Hlp\\\\\")");
  std::vector<std::wstring> lines;
  // The handler copies the rendered lines and clicks control 2, the cancel ID, to close the
  // viewer; the expected list records how each marked line is shown.
  plat::scripted::onNextWindow([&](Ui& ui) { lines = ui.items(kHelpLines); ui.click(2); }, L"功能說明");
  EXPECT_EQ(show(L"(chhlp \"4spc0061\")"), L"nil");
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"面積表" + std::wstring(32, L' ') + L"|說明", L"Title", L"oom"}));
}

// With khlp nil, the call prints an internal-error line naming KHLP and opens no viewer; a number
// instead of a topic also gives nil.
TEST_F(Pickers, HelpWithoutItsFolderSymbolSaysSoAndOpensNothing) {
  eval(L"(setq khlp nil)");
  takeOutput();
  EXPECT_EQ(show(L"(chhlp \"4spc0061\")"), L"nil");
  EXPECT_NE(takeOutput().find(L"\nKCAD內部錯誤: KHLP"), std::wstring::npos);
  EXPECT_EQ(show(L"(chhlp 12)"), L"nil");
}

TEST_F(Pickers, InstalledHelpAnswersTheAreaTableTopics) {
  // Each of the four area-table topics has to resolve in the installed help files to a section of
  // at least three lines.
  for (const wchar_t* topic : {L"4spc0061", L"4spc00621", L"4spc00631", L"4spc00641"}) {
    std::vector<std::wstring> lines;
    plat::scripted::onNextWindow([&](Ui& ui) { lines = ui.items(kHelpLines); }, L"功能說明");
    show(L"(chhlp \"" + std::wstring(topic) + L"\")");
    EXPECT_GE(lines.size(), 3u) << plat::utf8(topic);
  }
}

// One argument form of kce and what its dialog must show: caption, starting edit text, OK button
// text and whether the phrase button is enabled.
struct KceCase {
  const wchar_t* call;
  const wchar_t* title;
  const wchar_t* text;
  const wchar_t* okText;
  bool phraseButton;
};

class KceForms : public Pickers, public ::testing::WithParamInterface<KceCase> {};

TEST_P(KceForms, ShowTheirTextTitleAndButtons) {
  const KceCase& c = GetParam();
  KceCase seen{};
  std::wstring title, text, ok;
  // Every form ends by replacing the text and pressing Enter, so each case also checks that the
  // edited text comes back as a string.
  plat::scripted::onNextWindow([&](Ui& ui) {
    title = ui.window().text();
    text = ui.text(kText);
    ok = ui.text(1);
    seen.phraseButton = ui.enabled(kPhraseButton);
    ui.replaceText(kText, L"新文字");
    ui.press(plat::VK_RETURN);
  }, L"");
  EXPECT_EQ(show(c.call), L"\"新文字\"");
  EXPECT_EQ(title, c.title);
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(ok, c.okText);
  EXPECT_EQ(seen.phraseButton, c.phraseButton);
}

// nil as the text turns OK into 下一行; a final T enables the phrase button; a dotted pair or a list
// gives text and title, with members after the second ignored; a T right after the text leaves the
// default title.
INSTANTIATE_TEST_SUITE_P(
    Arguments, KceForms,
    ::testing::Values(KceCase{L"(kce)", L"文字輸入", L"", L"確 定", false},
                      KceCase{L"(kce nil)", L"文字輸入", L"", L"下一行", false},
                      KceCase{L"(kce nil T)", L"文字輸入", L"", L"下一行", true},
                      KceCase{L"(kce \"客廳\")", L"文字輸入", L"客廳", L"確 定", false},
                      KceCase{L"(kce \"客廳\" \"房間名稱\" T)", L"房間名稱", L"客廳", L"確 定", true},
                      KceCase{L"(kce \"客廳\" T)", L"文字輸入", L"客廳", L"確 定", true},
                      KceCase{L"(kce '(\"客廳\" . \"房間名稱\"))", L"房間名稱", L"客廳", L"確 定", false},
                      KceCase{L"(kce '(\"客廳\" \"房間名稱\" \"more\") T)", L"房間名稱", L"客廳", L"確 定", true}));

TEST_F(Pickers, KceCancelledOrGivenANumberIsNil) {
  // Control 2 cancels, which gives nil; the numeric call below queues no handler because it opens
  // no dialog.
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(2); }, L"文字輸入");
  EXPECT_EQ(show(L"(kce \"x\")"), L"nil");
  EXPECT_EQ(show(L"(kce 5)"), L"nil");  // no dialog: nothing waits for one
}

TEST_F(Pickers, PhraseButtonReplacesTheSelectionWithAPhrase) {
  // The edit range 2..4 of "主臥客廳外" covers "客廳"; picking 餐廳 in the nested library replaces just
  // that range.
  library();
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.selectRange(kText, 2, 4);
    ui.click(kPhraseButton);
    EXPECT_EQ(ui.text(kText), L"主臥餐廳外");
    ui.press(plat::VK_RETURN);
  }, L"文字輸入");
  // Queued second because the library opens from inside the text input's handler, after that
  // dialog is already showing.
  plat::scripted::onNextWindow([](Ui& ui) {
    // Restricted: no editing, no multi-select, no OK; the selection column is narrowed away.
    EXPECT_FALSE(ui.enabled(kEditIndex));
    EXPECT_FALSE(ui.enabled(kEditPage));
    EXPECT_FALSE(ui.visible(kMulti));
    EXPECT_FALSE(ui.visible(1));
    ui.select(kPage, L"餐廳");
  }, L"詞庫");
  EXPECT_EQ(show(L"(kce \"主臥客廳外\" T)"), L"\"主臥餐廳外\"");
}

TEST_F(Pickers, ListFromAFileKeepsLinesOfTwoCharacters) {
  // A one-character line and an empty line are left out, so only "BC" is listed, and selecting it
  // returns it without OK.
  put("lists/doors.txt", L"A\nBC\n\n");
  std::vector<std::wstring> entries;
  bool promptShown = true;
  plat::scripted::onNextWindow([&](Ui& ui) {
    entries = ui.items(kEntries);
    // No prompt argument is given, so the prompt control has to be hidden.
    promptShown = ui.visible(kPrompt);
    ui.select(kEntries, 0);
  }, L"門型");
  EXPECT_EQ(show(L"(k_listsel \"門型\" \"C:\\\\lists\\\\doors.txt\")"), L"\"BC\"");
  EXPECT_EQ(entries, (std::vector<std::wstring>{L"BC"}));
  EXPECT_FALSE(promptShown);
}

TEST_F(Pickers, ListFromAListWithItsPrompt) {
  std::wstring prompt;
  std::vector<std::wstring> entries;
  plat::scripted::onNextWindow([&](Ui& ui) {
    prompt = ui.text(kPrompt);
    entries = ui.items(kEntries);
    ui.select(kEntries, L"D2");
  }, L"選擇");
  // The number 3 in the list is not a string and is left out of the entries.
  EXPECT_EQ(show(L"(k_listsel \"選擇\" '(\"D1\" \"D2\" 3) \"請選擇門型\")"), L"\"D2\"");
  EXPECT_EQ(prompt, L"請選擇門型");
  EXPECT_EQ(entries, (std::vector<std::wstring>{L"D1", L"D2"}));
}

TEST_F(Pickers, ListWithoutEntriesOrCancelledIsNil) {
  // A missing file still opens the dialog, with no entries; the calls after it have no source, a
  // nil source or a numeric title, so they open nothing.
  plat::scripted::onNextWindow([&](Ui& ui) {
    EXPECT_TRUE(ui.items(kEntries).empty());
    ui.click(2);
  }, L"選擇");
  EXPECT_EQ(show(L"(k_listsel \"選擇\" \"C:\\\\missing.txt\")"), L"nil");
  EXPECT_EQ(show(L"(k_listsel \"選擇\")"), L"nil");  // no dialog without a source
  EXPECT_EQ(show(L"(k_listsel \"選擇\" nil)"), L"nil");
  EXPECT_EQ(show(L"(k_listsel 1 '(\"a\"))"), L"nil");
}

// The index always has 100 rows, and rows past the file's two names show ">"; choosing row 7 loads
// KCAD_07.PHS into a 100-row page and stores "7" as PhrasePage.
TEST_F(Pickers, ChoosingIndexEntrySevenShowsPageSevenAndRemembersIt) {
  library();
  std::vector<std::wstring> page;
  plat::scripted::onNextWindow([&](Ui& ui) {
    EXPECT_EQ(ui.items(kIndex).size(), 100u);
    EXPECT_EQ(ui.itemText(kIndex, 2), L">");
    ui.select(kIndex, 7);
    page = ui.items(kPage);
    // Selecting a page entry ends the dialog and returns the phrase without OK.
    ui.select(kPage, L"一般說明");
  }, L"詞庫");
  EXPECT_EQ(show(L"(k_phrase)"), L"\"一般說明\"");
  EXPECT_EQ(setting(L"PhrasePage"), L"7");
  ASSERT_EQ(page.size(), 100u);
  EXPECT_EQ(page[0], L"一般說明");
  EXPECT_EQ(page[1], L"");
}

// PhrasePage "7" preselects index row 7 on opening; row 1 of page 00 is the empty line, so OK is
// left with nothing chosen and k_phrase returns nil.
TEST_F(Pickers, PhraseLibraryOpensAtTheStoredPageAndIgnoresEmptyPhrases) {
  library();
  setSetting(L"PhrasePage", L"7");
  plat::scripted::onNextWindow([&](Ui& ui) {
    EXPECT_EQ(ui.selection(kIndex), 7);
    EXPECT_EQ(ui.itemText(kPage, 0), L"一般說明");
    ui.select(kIndex, 0);
    ui.select(kPage, 1);  // an empty entry chooses nothing
    ui.click(1);
  }, L"詞庫");
  EXPECT_EQ(show(L"(k_phrase)"), L"nil");
}

// Checking multi-select widens the window by group 214's width plus 4; the page choices 客廳, 餐廳, 客廳
// are all collected, duplicates included, and selecting row 1 of kSelected removes 餐廳; "no" is
// stored back as "YES".
TEST_F(Pickers, MultiSelectCollectsPhrasesAndWidensTheDialog) {
  library();
  setSetting(L"Phrase_MultiSelect", L"no");
  plat::scripted::onNextWindow([&](Ui& ui) {
    int narrow = ui.window().rect().width();
    ui.check(kMulti, true);
    int groupWidth = ui.control(214).rect().width();
    EXPECT_EQ(ui.window().rect().width(), narrow + groupWidth + 4);
    ui.select(kPage, L"客廳");
    ui.select(kPage, L"餐廳");
    ui.select(kPage, L"客廳");
    ui.select(kSelected, 1);  // removes the second
    EXPECT_EQ(ui.items(kSelected), (std::vector<std::wstring>{L"客廳", L"客廳"}));
    ui.click(1);
  }, L"詞庫");
  EXPECT_EQ(show(L"(k_phrase)"), L"(\"客廳\" \"客廳\")");
  EXPECT_EQ(setting(L"Phrase_MultiSelect"), L"YES");
}

// With an edit box checked, selecting a row opens an edit dialog for it instead of choosing it;
// the two edit handlers are queued after the library's because they open from inside it, and
// cancelling the library afterwards gives nil.
TEST_F(Pickers, EditingAnEntryRewritesItsFile) {
  library();
  plat::scripted::onNextWindow([&](Ui& ui) {
    ui.check(kEditIndex, true);
    ui.select(kIndex, 2);
    EXPECT_EQ(ui.itemText(kIndex, 2), L"一般說明");
    ui.check(kEditIndex, false);
    ui.check(kEditPage, true);
    ui.select(kPage, 0);
    EXPECT_EQ(ui.itemText(kPage, 0), L"玄關");
    ui.click(2);
  }, L"詞庫");
  plat::scripted::onNextWindow([](Ui& ui) {
    // The index row being edited shows ">" because it lies past the file's two names; the phrase
    // button is off while editing.
    EXPECT_EQ(ui.text(kText), L">");
    EXPECT_FALSE(ui.enabled(kPhraseButton));
    ui.replaceText(kText, L"一般說明");
    ui.press(plat::VK_RETURN);
  }, L"修改索引");
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.replaceText(kText, L"玄關");
    ui.press(plat::VK_RETURN);
  }, L"修改詞庫");
  EXPECT_EQ(show(L"(k_phrase)"), L"nil");
  // Only the prefixes are compared: the index gains the edited third line followed by a ">" line,
  // and page 00 now ends in an extra blank line.
  std::string index = plat::fromWide(950, L"房間名稱\n材料\n一般說明\n>\n");
  std::string page = plat::fromWide(950, L"玄關\n\n餐廳\n\n");
  EXPECT_EQ(get("Phrases/KCAD_PHS.IDX").substr(0, index.size()), index);
  EXPECT_EQ(get("Phrases/KCAD_00.PHS").substr(0, page.size()), page);
}

TEST_F(Pickers, UnwritablePageGivesItsMessageAndStaysWhole) {
  library();
  std::string old = get("Phrases/KCAD_00.PHS");
  // Making the page read-only makes the page edit's write fail while the library is open.
  ASSERT_TRUE(plat::setAttributes(L"C:\\Phrases\\KCAD_00.PHS", plat::FILE_ATTRIBUTE_READONLY));
  plat::scripted::onNextWindow([&](Ui& ui) {
    ui.check(kEditPage, true);
    ui.select(kPage, 0);
    // The failed write leaves row 0 as it was, and the dialog stays open for the plain choice of
    // 餐廳 that follows.
    EXPECT_EQ(ui.itemText(kPage, 0), L"客廳");  // the dialog stays, the page as it was
    ui.check(kEditPage, false);
    ui.select(kPage, L"餐廳");
  }, L"詞庫");
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.replaceText(kText, L"玄關");
    ui.press(plat::VK_RETURN);
  }, L"修改詞庫");
  EXPECT_EQ(show(L"(k_phrase)"), L"\"餐廳\"");
  EXPECT_EQ(get("Phrases/KCAD_00.PHS"), old);
  // Exactly one box is shown, naming the full path, and the page file's bytes are unchanged.
  const auto& boxes = plat::scripted::shownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"檔案無法寫入:\nC:\\Phrases\\KCAD_00.PHS");
  EXPECT_EQ(boxes[0].caption, L"錯誤");
  EXPECT_EQ(boxes[0].flags, plat::MB_ICONEXCLAMATION | plat::MB_TOPMOST);
}

}  // namespace

namespace {

// kchost on a fresh machine: the installed phrase library opens at its first page, and the first
// phrase of it comes back.
TEST(PickersProgram, InstalledPhraseLibraryAnswersKPhrase) {
  // A fresh machine with the installed library; the script drives the 詞庫 window, which has to open
  // on index row 0 with the multi-select label, and selects page row 3.
  kctest::TempMachine scratch(false);
  auto machine = scratch.root() / "run";
  auto script = scratch.root() / "phrase.ui";
  std::ofstream(script) << "window \"詞庫\"\n"
                           "  expect selection 2055 \"0\"\n"
                           "  expect text 215 \"多重選取\"\n"
                           "  select 2056 3\n";
  auto run = kctest::runProgram("kchost", {"--machine", machine.string(), "--ui", script.string(),
                                           "-e", "(k_phrase)", "-e", "(nth 11 (progn (setq f (open (strcat kgusr \"KCAD_PHS.IDX\") \"r\") l nil) (while (setq x (read-line f)) (setq l (cons x l))) (close f) (reverse l)))"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Both results are printed as quoted strings, one per line.
  EXPECT_NE(run.out.find("\"主臥室\"\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"景觀及戶外\"\n"), std::string::npos) << run.out;
}

}  // namespace
