// kcCore's editor and document reactors in the host: settings kept across LISP evaluation, the
// quick save turned into a save-as, and the companion file removed when a drawing closes.
#include <gtest/gtest.h>

#include <fstream>

#include "host/document.h"
#include "host/editor.h"
#include "reactors/doc_react.h"
#include "reactors/editor_react.h"
#include "testing.h"

namespace {

class CoreReactors : public kctest::HostTest {
 protected:
  CoreReactors() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(session().loadModule(L"kcCore"));
  }
};

// The user's own setting, made outside LISP (as at the command line).
void userSets(const wchar_t* name, short value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
}

TEST_F(CoreReactors, SettingsComeBackAfterLisp) {
  userSets(L"OSMODE", 33);
  eval(L"(setvar \"OSMODE\" 0)(setvar \"PICKBOX\" 9)");
  EXPECT_EQ(show(L"(list (getvar \"OSMODE\") (getvar \"PICKBOX\"))"), L"(33 3)");
  // a user whose OSMODE was 0 keeps what the program left
  userSets(L"OSMODE", 0);
  eval(L"(setvar \"OSMODE\" 7)");
  EXPECT_EQ(show(L"(getvar \"OSMODE\")"), L"7");
  // an evaluation that fails is cancelled, and restores too
  userSets(L"OSMODE", 33);
  EXPECT_TRUE(session().evaluate(L"(setvar \"OSMODE\" 1)(car 1)").failed);
  EXPECT_EQ(show(L"(getvar \"OSMODE\")"), L"33");
}

TEST_F(CoreReactors, TwoEndNotificationsRestoreOnce) {
  core::KCADEditorReact reactor;
  userSets(L"OSMODE", 33);
  reactor.lispWillStart(L"");
  userSets(L"OSMODE", 5);
  reactor.lispEnded();
  userSets(L"PICKBOX", 9);
  EXPECT_EQ(show(L"(getvar \"OSMODE\")"), L"33");
  userSets(L"OSMODE", 5);
  reactor.lispEnded();
  EXPECT_EQ(show(L"(list (getvar \"OSMODE\") (getvar \"PICKBOX\"))"), L"(5 9)");
}

TEST_F(CoreReactors, QuickSaveBecomesSaveAsWhileDwgprefixIsSet) {
  // with DWGPREFIX nil, QSAVE of a titled drawing saves it
  auto file = machine_->driveC() / "job";
  std::filesystem::create_directories(file);
  eval(L"(command \"SAVEAS\" \"C:\\\\job\\\\plan.dwg\")");
  ASSERT_EQ(show(L"(getvar \"DWGNAME\")"), L"\"plan.dwg\"");
  std::filesystem::remove(file / "plan.dwg");
  eval(L"(command \"QSAVE\")");
  EXPECT_TRUE(std::filesystem::exists(file / "plan.dwg"));
  // with it set, QSAVE is vetoed and SAVEAS is queued: the absent user's save-as is cancelled
  std::filesystem::remove(file / "plan.dwg");
  eval(L"(setq DWGPREFIX \"C:\\\\job\\\\\")");
  takeOutput();
  session().evaluate(L"(command \"QSAVE\")");
  EXPECT_FALSE(std::filesystem::exists(file / "plan.dwg"));
  EXPECT_NE(takeOutput().find(host::editor::kCancelMessage), std::wstring::npos);
}

TEST_F(CoreReactors, OnlyTheGlobalNameQsaveIsRedirected) {
  core::KCADDocReact reactor;
  eval(L"(setq DWGPREFIX T)");
  auto* doc = acDocManagerPtr()->curDocument();
  // the lower-case name is not the host's global name: nothing is queued
  reactor.documentLockModeChanged(doc, AcAp::kNotLocked, AcAp::kWrite, AcAp::kWrite, L"qsave");
  takeOutput();
  session().evaluate(L"(princ)");
  EXPECT_EQ(takeOutput().find(host::editor::kCancelMessage), std::wstring::npos);
}

TEST_F(CoreReactors, ClosingADrawingRemovesItsCompanionFile) {
  std::filesystem::create_directories(machine_->driveC() / "job");
  eval(L"(command \"SAVEAS\" \"C:\\\\job\\\\plan.dwg\")");
  std::ofstream(machine_->driveC() / "job" / "plan.tdw") << "x";
  std::ofstream(machine_->driveC() / "job" / "other.tdw") << "x";
  host::Document& first = session().current();
  session().newDocument();  // another drawing is current when the first closes
  session().closeDocument(first);
  EXPECT_FALSE(std::filesystem::exists(machine_->driveC() / "job" / "plan.tdw"));
  EXPECT_TRUE(std::filesystem::exists(machine_->driveC() / "job" / "other.tdw"));
  EXPECT_EQ(core::companionFile(L"D:\\job\\plan.dwg"), L"D:\\job\\plan.tdw");
  EXPECT_EQ(core::companionFile(L"a.b"), L"");
}

}  // namespace
