// Message boxes: scripted answers in order, default buttons for unanswered boxes, the console.
#include "platform/msgbox.h"

#include <gtest/gtest.h>

#include "platform/scripted_user.h"

using namespace plat;

namespace {

class MessageBoxes : public ::testing::Test {
 protected:
  // Each test starts with no queued answers and no record, and sends console output into `console`
  // instead of stdout, so a printed "caption: text" line can be compared.
  void SetUp() override {
    scripted::reset();
    setConsoleSink([this](std::wstring_view text) { console += text; });
  }
  void TearDown() override {
    // With the sink empty, printToConsole writes to stdout again; the reset drops any answers this
    // test left queued.
    setConsoleSink(nullptr);
    scripted::reset();
  }
  std::wstring console;
};

}  // namespace

// Queued answers are taken first in, first out, before any person or dialog is asked. A box
// answered this way prints nothing but is still recorded.
TEST_F(MessageBoxes, ScriptedAnswersAreTakenInOrder) {
  scripted::answerNextMessageBox(IDNO);
  scripted::answerNextMessageBox(IDCANCEL);
  EXPECT_EQ(messageBox(nullptr, L"儲存?", L"KORA CAD訊息", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(messageBox(nullptr, L"again", L"KORA CAD訊息", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_EQ(console, L"");
  ASSERT_EQ(scripted::shownMessageBoxes().size(), 2u);
  EXPECT_EQ(scripted::shownMessageBoxes()[0].text, L"儲存?");
  EXPECT_EQ(scripted::shownMessageBoxes()[1].answer, IDCANCEL);
}

// Each expected answer follows defaultButton: index (flags >> 8) & 0xF into the type's buttons, so
// MB_YESNO | MB_DEFBUTTON2 picks index 1 of {IDYES, IDNO}, giving IDNO; an index past the buttons
// falls back to the first, so MB_RETRYCANCEL | MB_DEFBUTTON3 gives IDRETRY.
TEST_F(MessageBoxes, UnansweredBoxPrintsAndTakesTheDefaultButton) {
  struct Case {
    unsigned flags;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_DEFBUTTON2, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY},
  };
  for (const auto& c : cases) EXPECT_EQ(messageBox(nullptr, L"text", L"cap", c.flags), c.answer) << c.flags;
  messageBox(nullptr, L"找不到檔案", L"KORA CAD", MB_OK | MB_TOPMOST);
  EXPECT_NE(console.find(L"KORA CAD: 找不到檔案\n"), std::wstring::npos);
}

TEST_F(MessageBoxes, TheMessageStandsOnWhiteAndTheButtonsOnTheFaceColour) {
  plat::Bitmap shown;
  // The scene acts on the shown box: it snapshots it, then clicks Yes, which ends the dialog
  // through onCommand with IDYES.
  scripted::onNextWindow([&](scripted::Ui& ui) {
    shown = ui.snapshot();
    ui.click(IDYES);
  });
  EXPECT_EQ(messageBox(nullptr, L"確定要刪除嗎？", L"KORA CAD訊息", MB_YESNO | MB_ICONQUESTION | MB_TOPMOST), IDYES);
  ASSERT_FALSE(shown.empty());
  // The two probes sit on either side of buttonStrip_, the row where MessageBoxDialog::onPaint
  // switches from the window colour to the face colour.
  EXPECT_EQ(shown.at(shown.width() - 8, 40), colors::window);  // beside the message
  EXPECT_EQ(shown.at(shown.width() / 2, shown.height() - 6), colors::face);  // below the buttons
}
