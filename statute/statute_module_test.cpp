// kcStatute through the host: its load message, where its regulations folder comes from, the
// folders it creates at load, and the installation checks that gate its calls.
#include <gtest/gtest.h>

#include "frame/module.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/scripted_user.h"
#include "testing.h"

namespace {

using plat::reg::Key;
using plat::reg::Root;

// Each test loads kcStatute into a host session whose user installation record SetUp has filled
// completely; a test removes or changes values before it calls load.
class StatuteModuleTest : public kctest::HostTest {
 protected:
  StatuteModuleTest() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    resetRecord();
  }
  // The user's installation record as kcCore seeds it from the machine's at document load.
  void resetRecord() {
    userRecord().setString(L"Version", L"2025.01");
    userRecord().setString(L"KDIR", L"C:\\KORA_CAD\\");
    userRecord().setString(L"KCADLAW", L"C:\\Law\\");
    userRecord().setString(L"KCADDEF", L"C:\\KORA_CAD\\Def\\");
    userRecord().setString(L"KCADHLP", L"C:\\KORA_CAD\\Help\\");
  }
  void load() {
    // Clears the scripted user's state before each load, so the message boxes a test checks
    // afterwards come from this load and the call after it.
    plat::scripted::reset();
    ASSERT_TRUE(session().loadModule(L"kcStatute"));
  }
  // Opens or creates the current user's installation key, where resetRecord writes values and
  // tests delete them.
  Key userRecord() { return *Key::create(Root::CurrentUser, kc::kInstallKey); }
  bool isFolder(std::wstring_view path) {
    auto attributes = plat::getAttributes(path);
    return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_DIRECTORY);
  }
};

TEST_F(StatuteModuleTest, LoadingPrintsTheMessageAndCreatesTheFolders) {
  load();
  EXPECT_EQ(takeOutput(), L"\n法令檢索模組載入.");
  for (const wchar_t* folder : {L"C:\\Law", L"C:\\Law\\法規", L"C:\\Law\\解釋函令", L"C:\\Law\\文獻"})
    EXPECT_TRUE(isFolder(folder)) << plat::utf8(folder);
}

TEST_F(StatuteModuleTest, WithoutKcadlawTheFolderIsLawUnderKdir) {
  // KDIR with and without its trailing backslash must both give C:\Root\Law\; the module is
  // unloaded at the end of each pass so the next load reads the changed record.
  for (const wchar_t* root : {L"C:\\Root", L"C:\\Root\\"}) {
    plat::createDirectory(L"C:\\Root");
    userRecord().deleteValue(L"KCADLAW");
    userRecord().setString(L"KDIR", root);
    load();
    EXPECT_TRUE(isFolder(L"C:\\Root\\Law\\解釋函令")) << plat::utf8(root);
    // Closing the dialog makes law_ls answer nil; an empty list of message boxes shows the
    // installation check passed.
    plat::scripted::onNextWindow([](plat::scripted::Ui& ui) { ui.close(); }, L"法令分類檢索");
    EXPECT_EQ(show(L"(law_ls)"), L"nil");
    EXPECT_TRUE(plat::scripted::shownMessageBoxes().empty());
    session().unloadModule(L"kcStatute");
  }
}

// Version 2007.01 passes and 2007 is refused; a missing KCADDEF or KCADHLP fails the check, while
// a missing KCADLAW falls back to KDIR.
TEST_F(StatuteModuleTest, InstallationChecksGateEveryCall) {
  struct Case {
    const wchar_t* version;
    const wchar_t* missing;  // a value removed from the record
    const wchar_t* text;     // the load-error text shown; null when the call runs
  } cases[] = {
      {L"2007.01", nullptr, nullptr},
      {L"2007", nullptr, L"版本不符無法載入。"},
      {L"2025.01", L"KCADDEF", L"程式未正常安裝，請重新安裝。"},
      {L"2025.01", L"KCADHLP", L"程式未正常安裝，請重新安裝。"},
      {L"2025.01", L"KCADLAW", nullptr},  // KDIR stands in
  };
  for (const Case& c : cases) {
    // Restores the value the previous case removed before this case's change.
    resetRecord();
    userRecord().setString(L"Version", c.version);
    if (c.missing) userRecord().deleteValue(c.missing);
    load();
    std::wstring result = show(L"(law_sr)");  // nobody acts: the dialog is cancelled
    auto& boxes = plat::scripted::shownMessageBoxes();
    EXPECT_EQ(result, L"nil");
    if (!c.text) {
      EXPECT_TRUE(boxes.empty()) << plat::utf8(c.version);
    } else {
      ASSERT_EQ(boxes.size(), 1u) << plat::utf8(c.version);
      EXPECT_EQ(boxes[0].text, c.text);
      EXPECT_EQ(boxes[0].caption, L"KORA CAD");
    }
    session().unloadModule(L"kcStatute");
  }
}

// With both folder values gone no regulations folder can be found, so the call answers nil after
// the installation message.
TEST_F(StatuteModuleTest, WithNeitherKcadlawNorKdirTheModuleIsNotInstalled) {
  userRecord().deleteValue(L"KCADLAW");
  userRecord().deleteValue(L"KDIR");
  load();
  EXPECT_EQ(show(L"(law_ls)"), L"nil");
  auto& boxes = plat::scripted::shownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"程式未正常安裝，請重新安裝。");
}

}  // namespace
