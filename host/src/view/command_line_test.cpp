// The main window's command line on a screen: lines typed with the keyboard, the history, Esc and
// the close box, read by the Command prompt as the terminal's lines are.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "host/editor.h"
#include "main_window.h"
#include "platform/codepage.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "testing.h"
#include "view/command_line_view.h"

namespace {

// A person at a screen who, each time the command line waits, does the next of their actions.
class Typist : public plat::Screen {
 public:
  explicit Typist(std::deque<std::function<void(host::MainWindow&)>> actions) : actions_(std::move(actions)) {
    plat::setScreen(this);
  }
  ~Typist() override { plat::setScreen(nullptr); }
  void pumpEvents(unsigned) override {
    auto* main = dynamic_cast<host::MainWindow*>(host::Session::active()->mainWindow());
    if (actions_.empty() || !main->commandLine().entering()) return main ? main->commandLine().close() : void();
    auto next = std::move(actions_.front());
    actions_.pop_front();
    next(*main);
  }

 private:
  std::deque<std::function<void(host::MainWindow&)>> actions_;
};

void key(host::MainWindow& w, int vk) {
  plat::input::keyDown(w, vk);
  plat::input::keyUp(w, vk);
}

std::function<void(host::MainWindow&)> typing(std::wstring text) {
  return [text](host::MainWindow& w) {
    for (wchar_t c : text) plat::input::character(w, c);  // as an input method commits text
    key(w, plat::VK_RETURN);
  };
}

class ScreenCommandLineTest : public kctest::HostTest {
 protected:
  ScreenCommandLineTest() : HostTest(false) {}
  void TearDown() override {
    host::editor::setLineSource(nullptr);
    HostTest::TearDown();
  }
};

TEST_F(ScreenCommandLineTest, TypedLinesRunAndEarlierOnesComeBack) {
  Typist typist({typing(L"(setq 面積 (* 2 21))"),
                 [](host::MainWindow& w) {  // Up brings the line back; Backspace and a new end edit it
                   key(w, plat::VK_UP);
                   for (int i = 0; i < 3; ++i) key(w, plat::VK_BACK);
                   for (wchar_t c : std::wstring(L"3))")) plat::input::character(w, c);
                   key(w, plat::VK_RETURN);
                 },
                 [](host::MainWindow& w) {  // a line typed ahead waits for its prompt
                   typing(L"(+ 1 2)")(w);
                   typing(L"(setq 價 (* 3 100))")(w);
                 },
                 [](host::MainWindow& w) {  // Esc clears what is typed, then cancels the empty line
                   for (wchar_t c : std::wstring(L"(/ 1 0)")) plat::input::character(w, c);
                   key(w, plat::VK_ESCAPE);
                   key(w, plat::VK_ESCAPE);
                 }});
  auto person = host::editor::screenLines();
  host::editor::setLineSource(person.get());
  takeOutput();
  while (host::editor::runCommandPrompt()) {
  }
  std::wstring shown = takeOutput();
  for (const wchar_t* expected : {L"指令: (setq 面積 (* 2 21))\n", L"\n42\n", L"指令: (setq 面積 (* 2 23))\n", L"\n46\n"})
    EXPECT_NE(shown.find(expected), std::wstring::npos) << plat::utf8(expected) << " in " << plat::utf8(shown);
  EXPECT_EQ(shown.find(L"(/ 1 0)"), std::wstring::npos);
  EXPECT_EQ(show(L"面積"), L"46");
  EXPECT_EQ(show(L"價"), L"300");
  // The close box (the person's last action) ended the session, and a prompt asked after it
  // is cancelled at once.
  EXPECT_EQ(show(L"(vl-catch-all-error-p (vl-catch-all-apply 'getint '(\"N: \")))"), L"T");
  // The window shows the same lines.
  auto* main = dynamic_cast<host::MainWindow*>(session().mainWindow());
  auto lines = main->commandLine().shownLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"46"), lines.end());
}

}  // namespace
