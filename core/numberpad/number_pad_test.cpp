// The number pad through the host: c:digit in each mode and kind, the range message, the common
// values by drawing unit and their storage, the keypad, the tooltip and the keyboard layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frame/registry_text.h"
#include "numberpad/quick_numbers.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/scripted_user.h"
#include "testing.h"

namespace {

using plat::scripted::Ui;

// The value edit and the common-values list, the dialog controls that most tests read or drive.
constexpr int kValue = 218, kValues = 2054, kOk = 101;

class NumberPadTest : public kctest::HostTest {
 protected:
  NumberPadTest() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    // Queued scenes are dropped before each test, so a scene left over from another test cannot
    // answer this test's dialog.
    plat::scripted::clearScenes();
    plat::scripted::reset();
    ASSERT_TRUE(session().loadModule(L"kcCore"));
    // Code 5 gives display factor 1, so the list shows the stored values as they are: base value
    // 10 shows as "    10.00".
    eval(L"(setvar \"insunits\" 5)");  // centimetres, the suite's base unit
  }
  void TearDown() override {
    plat::scripted::clearScenes();
    HostTest::TearDown();
  }
  // The stored common values, in value order.
  std::vector<std::wstring> stored() {
    std::vector<std::wstring> out;
    if (auto key = plat::reg::Key::open(plat::reg::Root::CurrentUser, core::kQuickNumberKey))
      for (const auto& v : key->values()) out.push_back(v.name + L"=" + kc::registryText(v));
    return out;
  }
};

// One call of c:digit, what the user types before Enter, the printed result, and whether the
// out-of-range box must appear.
struct PadCase {
  const wchar_t* call;
  const wchar_t* typed;  // null: confirm the initial value
  const wchar_t* result;
  bool rangeMessage;
};

class PadModes : public NumberPadTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadModes, ConfirmedValuesComeBackCheckedAndTyped) {
  const PadCase& c = GetParam();
  // The scene answers the next window with the pad's title: it replaces the value text when the
  // case types one, then confirms with Enter.
  plat::scripted::onNextWindow([&](Ui& ui) {
    if (c.typed) ui.replaceText(kValue, c.typed);
    ui.press(plat::VK_RETURN);
  }, L"計算機");
  EXPECT_EQ(show(c.call), c.result);
  // A rejected value shows the error box and the call gives nil, so the message and the nil result
  // are checked together.
  bool shown = !plat::scripted::shownMessageBoxes().empty();
  EXPECT_EQ(shown, c.rangeMessage);
  if (shown) {
    const auto& box = plat::scripted::shownMessageBoxes().back();
    EXPECT_EQ(box.text, L"輸入數字超出範圍");
    EXPECT_EQ(box.caption, L"計算機訊息");
    EXPECT_EQ(box.flags, plat::MB_ICONERROR | plat::MB_TOPMOST);
  }
}

// Mode 3 with constraint 1 rejects 0, and with constraint 0 accepts 0 but rejects -2. Mode 2 cuts
// 7.9 to 7. Modes 0 and 1 return strings, mode 1 rounding 12.345 to "12.35". Mode 4 cuts 3.75 to
// 3. Mode 5 and no arguments return reals.
INSTANTIATE_TEST_SUITE_P(
    Modes, PadModes,
    ::testing::Values(PadCase{L"(c:digit 3 2.5 1)", nullptr, L"2.5", false},
                      PadCase{L"(c:digit 3 2.5 1)", L"0", L"nil", true},
                      PadCase{L"(c:digit 3 -2 0)", L"-2", L"nil", true},
                      PadCase{L"(c:digit 3 0 0)", L"0", L"0.0", false},
                      PadCase{L"(c:digit 2 7.9 -1)", nullptr, L"7", false},
                      PadCase{L"(c:digit 0 1 10 5)", nullptr, L"\"5\"", false},
                      PadCase{L"(c:digit 0 1 10 5)", L"11", L"nil", true},
                      PadCase{L"(c:digit 1 0 100 5)", L"12.345", L"\"12.35\"", false},
                      PadCase{L"(c:digit 5)", L"3.25", L"3.25", false},
                      PadCase{L"(c:digit 4)", L"3.75", L"3", false},
                      PadCase{L"(c:digit)", L"-8", L"-8.0", false}));

TEST_F(NumberPadTest, CancelGivesNilAndLabelsShowTheRangeOrConstraint) {
  std::vector<std::pair<std::wstring, std::wstring>> labels;
  // Three scenes are queued, one for each call below, and each one cancels with button 2 after
  // reading both labels.
  for (int i = 0; i < 3; ++i)
    plat::scripted::onNextWindow([&](Ui& ui) {
      labels.emplace_back(ui.text(2059), ui.text(2060));
      // The point button is enabled exactly when the shown value has a point: "2.5" in mode 3
      // enables it, the integer values of modes 0 and 2 do not.
      EXPECT_EQ(ui.enabled(2027), ui.text(kValue).find(L'.') != std::wstring::npos);
      ui.click(2);
    });
  EXPECT_EQ(show(L"(c:digit 0 1 10 5)"), L"nil");
  EXPECT_EQ(show(L"(c:digit 3 2.5 1)"), L"nil");
  EXPECT_EQ(show(L"(c:digit 2 4 -1)"), L"nil");
  ASSERT_EQ(labels.size(), 3u);
  // A range shows its limits in the two labels, while a constraint (">0") or integer mode shows
  // its rule in the first label.
  EXPECT_EQ(labels[0], std::make_pair(std::wstring(L"最小值:1"), std::wstring(L"最大值:10")));
  EXPECT_EQ(labels[1].first, L">0");
  EXPECT_EQ(labels[2].first, L"整數");
}

// Limits too long for the label's buffer in the drawing's format still show a number that reads
// back as the limit.
TEST_F(NumberPadTest, RangeLabelsReadBackAsTheLimitsHoweverLarge) {
  struct Case {
    const wchar_t* call;
    double minimum, maximum;
  } cases[] = {
      {L"(c:digit 1)", -1e100, 1e100},             // the default range
      {L"(c:digit 1 \"a\" 5)", -1e100, 1e100},     // reading stops at a wrongly typed limit
      {L"(c:digit 1 1e99 1.5e300)", 1e99, 1.5e300},
      {L"(c:digit 0 -12 12)", -12, 12},
  };
  for (const Case& c : cases) {
    std::wstring minimum, maximum;
    plat::scripted::onNextWindow([&](Ui& ui) {
      minimum = ui.text(2059);
      maximum = ui.text(2060);
      ui.click(2);
    });
    show(c.call);
    ASSERT_EQ(minimum.rfind(L"最小值:", 0), 0u) << c.call;
    ASSERT_EQ(maximum.rfind(L"最大值:", 0), 0u) << c.call;
    // The label prefix is four characters long, so the number starts at offset 4.
    EXPECT_EQ(std::wcstod(minimum.c_str() + 4, nullptr), c.minimum) << c.call << L" " << minimum;
    EXPECT_EQ(std::wcstod(maximum.c_str() + 4, nullptr), c.maximum) << c.call << L" " << maximum;
  }
}

TEST_F(NumberPadTest, DigitButtonsAndTheKeypadTypeIntoTheValue) {
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.replaceText(kValue, L"");
    // Digit buttons and the point button append to the value in the order they are clicked.
    ui.click(2088);  // 1
    ui.click(2089);  // 2
    ui.click(2027);  // .
    ui.click(2092);  // 5
    EXPECT_EQ(ui.text(kValue), L"12.5");
    // A keypad key types like its button and hides that button for a moment; after 50 ticks the
    // button is visible again.
    ui.press(plat::VK_NUMPAD0 + 7);
    EXPECT_FALSE(ui.visible(2094));  // the 7 blinks
    ui.wait(50);
    EXPECT_TRUE(ui.visible(2094));
    EXPECT_EQ(ui.text(kValue), L"12.57");
    EXPECT_EQ(plat::activeKeyboardLayout(), 0x04090409u);
    // Hovering the help control before Enter covers closing the pad while its tooltip is open.
    ui.hover(2050);
    ui.press(plat::VK_RETURN);
  });
  plat::KeyboardLayout before = plat::activeKeyboardLayout();
  EXPECT_EQ(show(L"(c:digit 5)"), L"12.57");
  EXPECT_EQ(plat::activeKeyboardLayout(), before);
}

TEST_F(NumberPadTest, TheHelpTipShowsItsTitleAndLines) {
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.hover(2050);
    plat::ToolTip* tip = nullptr;
    // The tooltip is its own top-level window, so it is found among those windows rather than
    // inside the dialog.
    for (plat::Window* w : plat::topLevelWindows())
      if (auto* t = dynamic_cast<plat::ToolTip*>(w); t && t->visible()) tip = t;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->title(), L"常用數值編修");
    EXPECT_EQ(tip->text(), L"● 按[Ins]增加新數值\n● 按滑鼠右鍵修改數值\n● 修改數值時清空即可刪除該數值");
    ui.close();
  });
  show(L"(c:digit)");
}

TEST_F(NumberPadTest, ClickingACommonValueClosesAfterATenthOfASecond) {
  unsigned start = 0;
  plat::scripted::onNextWindow([&](Ui& ui) {
    start = plat::tickCount();
    // Item 3 of the base list is 10 at factor 1; the click returns it as a real.
    ui.clickItem(kValues, 3);  // 10.00 in a centimetre drawing
  });
  EXPECT_EQ(show(L"(c:digit 5)"), L"10.0");
  // The scripted clock shows that the pad stays open exactly 100 ticks after the click.
  EXPECT_EQ(plat::tickCount() - start, 100u);
}

TEST_F(NumberPadTest, BaseValuesFollowTheDrawingUnit) {
  std::vector<std::wstring> millimetres, metres;
  // Both scenes are queued at once and taken in order: millimetres first, then metres.
  plat::scripted::onNextWindow([&](Ui& ui) { millimetres = ui.items(kValues), ui.close(); });
  plat::scripted::onNextWindow([&](Ui& ui) { metres = ui.items(kValues), ui.close(); });
  eval(L"(setvar \"insunits\" 4)");
  show(L"(c:digit)");
  eval(L"(setvar \"insunits\" 6)");
  show(L"(c:digit)");
  ASSERT_EQ(millimetres.size(), 21u);
  // With factor 10 the 21 base values run from 0 to 3000, one decimal in nine characters; in
  // metres base 150 times 0.01 is "   1.5000".
  EXPECT_EQ(millimetres[0], L"      0.0");
  EXPECT_EQ(millimetres[1], L"     50.0");
  EXPECT_EQ(millimetres[2], L"     60.0");
  EXPECT_EQ(millimetres[20], L"   3000.0");
  EXPECT_EQ(metres[16], L"   1.5000");
  EXPECT_TRUE(stored().empty());  // nothing changed, nothing written
}

TEST_F(NumberPadTest, AnAddedValueIsStoredInListOrderEvenOnCancel) {
  eval(L"(setvar \"insunits\" 4)");
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.press(plat::VK_INSERT);
    // In millimetres, "4", point, backspace, "5" gives 45, which falls between 0 and 50 in the
    // list.
    ui.press('4');
    ui.press(plat::VK_DECIMAL);  // the editor takes the point...
    ui.press(plat::VK_BACK);     // ...and backspace
    ui.press('5');
    ui.press(plat::VK_RETURN);
    EXPECT_EQ(ui.itemText(kValues, 1), L"     45.0");
    ui.close();
  });
  // The list is written when the pad closes, even by cancel, while the call itself still gives
  // nil.
  EXPECT_EQ(show(L"(c:digit)"), L"nil");
  auto values = stored();
  ASSERT_EQ(values.size(), 22u);
  // Values are stored in centimetres: 45 mm is 4.5, and 3000 mm is 300 at name "21".
  EXPECT_EQ(values[0], L"0=0.000000");
  EXPECT_EQ(values[1], L"1=4.500000");
  EXPECT_EQ(values[2], L"2=5.000000");
  EXPECT_EQ(values[21], L"21=300.000000");
}

TEST_F(NumberPadTest, AValueOfThreeHundredDigitsIsStoredWhole) {
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.press(plat::VK_INSERT);
    ui.press('1');
    // A "1" and 299 zeros make 1e299, which sorts after 300 and must survive the "%f" text.
    for (int i = 0; i < 299; ++i) ui.press('0');
    ui.press(plat::VK_RETURN);
    ui.close();
  });
  show(L"(c:digit)");
  auto values = stored();
  ASSERT_EQ(values.size(), 22u);
  ASSERT_EQ(values[21].rfind(L"21=", 0), 0u);  // the list keeps its values in order
  EXPECT_EQ(std::wcstod(values[21].c_str() + 3, nullptr), 1e299);
  EXPECT_EQ(values[20], L"20=300.000000");
}

TEST_F(NumberPadTest, EditingInPlaceChangesOrRemovesAnEntry) {
  plat::scripted::onNextWindow([](Ui& ui) {
    // Right-clicking an item opens an editor with its text selected, so a single backspace clears
    // it.
    ui.clickItem(kValues, 1, plat::MouseButton::Right);  // 5.00
    ui.press(plat::VK_BACK);  // the selected text goes
    // Committing an empty editor removes the entry, so item 1 becomes the former item 2, 6.00.
    ui.press(plat::VK_RETURN);  // empty: the entry is removed
    ui.clickItem(kValues, 1, plat::MouseButton::Right);  // now 6.00
    ui.type(0, L"7");
    ui.clickAt({5, 5});  // a click outside commits
    ui.close();
  });
  show(L"(c:digit)");
  auto values = stored();
  // One removed entry leaves 20 of 21; index 1 now holds 7 and index 2 the base 10.
  ASSERT_EQ(values.size(), 20u);
  EXPECT_EQ(values[1], L"1=7.000000");
  EXPECT_EQ(values[2], L"2=10.000000");
}

TEST_F(NumberPadTest, StoredValuesAreShownInTheirOrderAndDigitIsACommand) {
  auto key = plat::reg::Key::create(plat::reg::Root::CurrentUser, core::kQuickNumberKey);
  // Written in the order 12 then 3.5, the entries are shown in value order, 3.50 first.
  kc::writeRegString(*key, L"0", L"12.000000");
  kc::writeRegString(*key, L"1", L"3.500000");
  std::vector<std::wstring> shown;
  // The scene matches the dialog by its resource number rather than its title, and the DIGIT
  // command opens it like c:digit.
  plat::scripted::onNextWindow([&](Ui& ui) { shown = ui.items(kValues), ui.close(); }, L"#3004");
  eval(L"(command \"DIGIT\")");
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"     3.50", L"    12.00"}));
}

}  // namespace

namespace {

// kchost with a scripted user: the script opens nothing itself; DIGIT does, and the scene types.
TEST(NumberPadProgram, KchostUiTypesIntoThePad) {
  kctest::TempMachine scratch(false);  // a folder for the run's own machine and files
  auto machine = scratch.root() / "run";
  auto script = scratch.root() / "pad.ui";
  auto snapshots = scratch.root() / "shots";
  // The script drives the pad in the kchost program: the text is set, a point and keypad 5 are
  // typed, the value is checked, and Enter confirms.
  std::ofstream(script) << "# type a value and confirm\n"
                           "window \"計算機\"\n"
                           "  settext 218 \"12\"\n"
                           "  click 2027\n"
                           "  press NUMPAD5\n"
                           "  expect text 218 \"12.5\"\n"
                           "  press RETURN\n";
  auto run = kctest::runProgram("kchost", {"--machine", machine.string(), "--ui", script.string(),
                                           "--snapshots", snapshots.string(), "-e", "(c:digit 3 1 1)"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Only the last output line is checked, the printed result of the expression.
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1), "12.5\n");
  // Each scene saves a picture when the window opens and when it closes, numbered by scene.
  EXPECT_TRUE(std::filesystem::exists(snapshots / "001-計算機-open.png"));
  EXPECT_TRUE(std::filesystem::exists(snapshots / "001-計算機-close.png"));

  // A check that does not hold, and a scene no window takes, fail the run.
  std::ofstream(script) << "window \"計算機\"\n  expect text 218 \"9\"\n  close\nwindow \"無此視窗\"\n";
  run = kctest::runProgram("kchost", {"--machine", machine.string(), "--ui", script.string(), "-e", "(c:digit)"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("; error: ui line 2: text of 218 is \"0.000000\", not \"9\""), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("1 scene(s) found no window"), std::string::npos);
}

}  // namespace
