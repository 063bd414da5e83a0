// The platform with a screen: a modal dialog waits for the person's input, which arrives through
// the input layer as a display layer delivers it, and timers run on the real clock.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/scripted_user.h"

namespace {

// A screen whose person acts at a given pump.
class FakeScreen : public plat::Screen {
 public:
  explicit FakeScreen(std::function<void(int pump)> person) : person_(std::move(person)) { plat::setScreen(this); }
  ~FakeScreen() override { plat::setScreen(nullptr); }
  void pumpEvents(unsigned) override { person_(++pumps); }
  int pumps = 0;

 private:
  std::function<void(int)> person_;
};

plat::DialogTemplate askTemplate() {
  plat::DialogTemplate t;
  t.caption = L"輸入";
  t.cx = 120;
  t.cy = 50;
  t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
  t.controls = {{L"Edit", L"", 10, 7, 7, 100, 14, plat::WS_VISIBLE | plat::WS_TABSTOP | plat::WS_BORDER},
                {L"Button", L"確定", 1, 7, 28, 40, 14, plat::WS_VISIBLE | plat::WS_TABSTOP | 1 /* BS_DEFPUSHBUTTON */}};
  return t;
}

class AskDialog : public plat::Dialog {
 public:
  AskDialog() : Dialog(askTemplate(), nullptr) {}
  std::wstring value;

 protected:
  void doDataExchange(plat::DataExchange& dx) override { plat::ddxText(dx, 10, value); }
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::scripted::clearScenes(); }
};

TEST_F(ScreenTest, AModalDialogWaitsForThePersonAndTakesTheirKeys) {
  AskDialog headless;
  EXPECT_EQ(headless.doModal(), plat::IDCANCEL);  // nobody there: the absent user cancels

  AskDialog dialog;
  FakeScreen screen([&](int pump) {
    if (pump < 3) return;  // the person takes their time, clicks into the edit and types
    plat::Window& edit = *dialog.child(10);
    plat::input::buttonDown(edit, {5, 5}, plat::MouseButton::Left);
    plat::input::buttonUp(edit, {5, 5}, plat::MouseButton::Left);
    for (wchar_t c : std::wstring(L"42"))
      if (plat::input::keyDown(dialog, c)) plat::input::character(dialog, c), plat::input::keyUp(dialog, c);
    plat::input::keyDown(dialog, plat::VK_RETURN);
  });
  EXPECT_EQ(dialog.doModal(), plat::IDOK);
  EXPECT_EQ(dialog.value, L"42");
  EXPECT_EQ(screen.pumps, 3);
}

TEST_F(ScreenTest, TheCloseBoxCancelsAndTimersRunOnTheRealClock) {
  struct Ticking : AskDialog {
    int ticks = 0;
    void onTimer(int) override { ++ticks; }
  } dialog;
  auto started = std::chrono::steady_clock::now();
  FakeScreen screen([&](int pump) {
    if (pump == 1) dialog.setTimer(1, 20);
    if (dialog.ticks >= 2) plat::input::closeBox(dialog);
  });
  EXPECT_EQ(dialog.doModal(), plat::IDCANCEL);
  EXPECT_GE(dialog.ticks, 2);
  // Two ticks of 20 ms took at least 40 ms of real time: the clock is the real one.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(40));
}

}  // namespace
