// The Command prompt: LISP expressions with a continuation prompt, "!symbol", commands typed
// alone that ask for their answers, Enter repeating a command, unknown commands, cancel, QUIT;
// and the UNDO options Mark and Back, U, REDO and HELP as a person uses them.
#include <gtest/gtest.h>

#include "host/editor.h"
#include "lisp/interpreter.h"
#include "platform/codepage.h"
#include "testing.h"

namespace {

using host::editor::Line;

class CommandPromptTest : public kctest::HostTest {
 protected:
  CommandPromptTest() : HostTest(false) {}
  // Runs Command prompt entries until the session would end; returns how many ran.
  int runAll() {
    int entries = 0;
    while (host::editor::runCommandPrompt() && entries < 100) ++entries;
    return entries;
  }
  int entities() { return eval(L"(setq n 0 e (entnext)) (while e (setq n (1+ n) e (entnext e))) n").asInt(); }
  void line() { eval(L"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 1.0 0.0)))"); }
  bool said(const std::wstring& output, const wchar_t* text) { return output.find(text) != std::wstring::npos; }
};

TEST_F(CommandPromptTest, ExpressionsSymbolsAndTheContinuationPrompt) {
  kctest::ScriptedPerson person({{Line::Text, L"(setq b"},
                                 {Line::Text, L"  (+ 3 (* 2"},
                                 {Line::Text, L"2)))"},
                                 {Line::Text, L"!b"},
                                 {Line::Text, L"!(list b \"a b\")"},
                                 {Line::Text, L"(princ \"x\") (princ \"y\")"},
                                 {Line::Text, L"QUIT"},
                                 {Line::Text, L"(setq never 1)"}});
  host::editor::setLineSource(&person);
  EXPECT_EQ(runAll(), 5);
  EXPECT_EQ(person.prompts, (std::vector<std::wstring>{L"\n指令: ", L"(_> ", L"(((_> ", L"\n指令: ", L"\n指令: ",
                                                       L"\n指令: ", L"\n指令: "}));
  std::wstring out = takeOutput();
  EXPECT_EQ(out, L"\n7\n7\n(7 \"a b\")x\n\"x\"\n指令: (princ \"y\")y\n\"y\"") << plat::utf8(out);
  EXPECT_TRUE(eval(L"never").isNil());
}

TEST_F(CommandPromptTest, ACommandTypedAloneAsksForItsAnswers) {
  kctest::ScriptedPerson person({{Line::Text, L"ucs"}, {Line::Text, L"o"}, {Line::Text, L"abc"}, {Line::Text, L"5,6"},
                                 {Line::Text, L""}, {Line::Text, L"o"}, {Line::Text, L"1,1"}, {Line::Text, L"EXIT"}});
  host::editor::setLineSource(&person);
  EXPECT_EQ(runAll(), 2);  // UCS, then Enter repeats it
  EXPECT_EQ(show(L"(getvar \"UCSORG\")"), L"(6.0 7.0 0.0)");
  ASSERT_GE(person.prompts.size(), 4u);
  EXPECT_EQ(person.prompts[1], L"\n目前的 UCS 名稱:  *世界*\n指定 UCS 的原點或 [前一個(P)/世界(W)/原點(O)/Z/新建(N)] <世界>: ");
  EXPECT_EQ(person.prompts[2], L"\n指定新原點 <0,0,0>: ");
  EXPECT_EQ(person.prompts[3], L"\n指定新原點 <0,0,0>: ");  // asked again after "abc"
  EXPECT_TRUE(said(takeOutput(), L"需要點或選項關鍵字。"));
}

TEST_F(CommandPromptTest, TypedAheadTextRunsAsIfTypedAndIsEchoed) {
  host::editor::typeAhead(L"(setq b 7)\n!b\nUNDO C N\nnosuch\n");
  EXPECT_EQ(runAll(), 4);  // nobody is there after the typed text: the input ends
  std::wstring out = takeOutput();
  EXPECT_TRUE(said(out, L"\n指令: !b\n7")) << plat::utf8(out);
  EXPECT_TRUE(said(out, L"[全部(A)/無(N)/一個(O)/結合(C)/圖層(L)] <全部>: N")) << plat::utf8(out);
  EXPECT_TRUE(said(out, L"未知的指令「nosuch」。請按 F1 取得說明。")) << plat::utf8(out);
  EXPECT_EQ(eval(L"(getvar \"UNDOCTL\")").asInt() & 1, 0);
}

TEST_F(CommandPromptTest, CancelLeavesTheCommandAndKeepsTheSession) {
  kctest::ScriptedPerson person({{Line::Text, L"UNDO"}, {Line::Cancelled, {}}, {Line::Cancelled, {}},
                                 {Line::Text, L"(+ 1 2)"}});
  host::editor::setLineSource(&person);
  EXPECT_EQ(runAll(), 3);
  std::wstring out = takeOutput();
  EXPECT_TRUE(said(out, L"\n*取消*\n*取消*\n3")) << plat::utf8(out);
}

TEST_F(CommandPromptTest, ACancelRequestStopsARunningProgram) {
  lisp::Interpreter::requestCancel();  // what Ctrl-C does while LISP runs
  lisp::TopLevelResult result = session().evaluate(L"(while T)");
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.message, L"Function cancelled");
  EXPECT_EQ(show(L"(+ 1 2)"), L"3");  // taken once
}

TEST_F(CommandPromptTest, UndoMarkAndBack) {
  line();
  host::editor::typeAhead(L"UNDO M\n");
  runAll();
  line();
  line();
  takeOutput();
  host::editor::typeAhead(L"UNDO B\n");
  runAll();
  EXPECT_EQ(entities(), 1);
  EXPECT_TRUE(said(takeOutput(), L"遇到標記"));
  // No mark left: Back asks first, and No keeps the drawing.
  host::editor::typeAhead(L"UNDO B N\n");
  runAll();
  EXPECT_EQ(entities(), 1);
  host::editor::typeAhead(L"UNDO B Y\n");
  runAll();
  EXPECT_EQ(entities(), 0);
  EXPECT_TRUE(said(takeOutput(), L"這會復原所有動作。確定嗎?"));
}

TEST_F(CommandPromptTest, RedoPutsBackWhatTheLastUndoTook) {
  line();
  line();
  host::editor::typeAhead(L"UNDO 2\nREDO\n");
  runAll();
  EXPECT_EQ(entities(), 2);
  host::editor::typeAhead(L"U\n");
  runAll();
  EXPECT_EQ(entities(), 1);  // the redo is one step of its own
  line();
  takeOutput();
  host::editor::typeAhead(L"REDO\n");
  runAll();
  EXPECT_EQ(entities(), 2);  // a change since the undo: nothing to redo
  EXPECT_TRUE(said(takeOutput(), L"前一個指令沒有復原任何動作"));
}

TEST_F(CommandPromptTest, HelpListsTheCommandsAndTheModulesFunctions) {
  ASSERT_TRUE(session().loadModule(L"kcSection"));
  takeOutput();
  host::editor::typeAhead(L"HELP\n");
  runAll();
  std::wstring out = takeOutput();
  for (const wchar_t* name : {L"QUIT", L"REDO", L"UCS", L"UNDO", L"kcSection.arx", L"st_open"})
    EXPECT_TRUE(said(out, name)) << plat::utf8(name) << "\n" << plat::utf8(out);
}

TEST_F(CommandPromptTest, LispCommandsRunWithTheirErrorsReported) {
  eval(L"(defun c:half (/ n) (setq n (getreal \"\\n數值: \")) (/ n 2))");
  host::editor::typeAhead(L"half 9\nhalf x\n");
  runAll();
  std::wstring out = takeOutput();
  EXPECT_TRUE(said(out, L"\n4.5")) << plat::utf8(out);
  EXPECT_TRUE(said(out, L"需要數值。")) << plat::utf8(out);
  EXPECT_TRUE(said(out, L"; error: Function cancelled")) << plat::utf8(out);
}

}  // namespace
