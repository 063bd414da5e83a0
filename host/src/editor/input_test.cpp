// The LISP input functions and the host functions modules call, reading what was typed ahead
// (as sendStringToExecute and typed lines leave it) and what the person types: values, keywords
// with initget, refused answers asked again, Enter and cancel; message boxes at a terminal.
#include <gtest/gtest.h>

#include "host/ads.h"
#include "host/docman.h"
#include "host/editor.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "testing.h"

namespace {

using host::editor::Line;

class InputFunctionsTest : public kctest::HostTest {
 protected:
  InputFunctionsTest() : HostTest(false) {}
  // The value of `source` evaluated with `typed` typed ahead, as prin1 prints it.
  std::wstring answered(const std::wstring& typed, const std::wstring& source) {
    host::editor::typeAhead(typed);
    return show(source);
  }
  static void send(const wchar_t* text) {
    acDocManagerPtr()->sendStringToExecute(acDocManagerPtr()->curDocument(), text, true, false, true);
  }
};

// Each sent text ends with a blank, which ends one input; "w" names Wall by its capital
// abbreviation, and the lone blank is Enter, so getkword returns nil and the while loop stops with
// Wall and Door collected in reverse.
TEST_F(InputFunctionsTest, AKeywordLoopTakesWhatAPaletteSends) {
  // As a palette sends them: each input ends with a blank; a blank alone is Enter.
  for (const wchar_t* text : {L"w ", L"Door ", L" "}) send(text);
  EXPECT_EQ(show(L"(setq got nil)"
                 L"(while (setq k (progn (initget \"Wall Door\") (getkword \"\\n[Wall/Door]: \")))"
                 L"  (setq got (cons k got)))"
                 L"(reverse got)"),
            L"(\"Wall\" \"Door\")");
  // The echo shows each prompt followed by what answered it; the last prompt is followed by
  // nothing because Enter was the answer.
  EXPECT_NE(takeOutput().find(L"\n[Wall/Door]: w\n[Wall/Door]: Door\n[Wall/Door]: "), std::wstring::npos);
}

TEST_F(InputFunctionsTest, AnswersAreReadAsEachFunctionAsks) {
  struct Case {
    const wchar_t* typed;
    const wchar_t* source;
    const wchar_t* value;
    // Null means the case checks no refusal message.
    const wchar_t* said = nullptr;  // a refusal printed before the answer that fitted
  };
  // Worked cases: "l ltyp" with "LType" refuses "l" because the name's last capital is its second
  // letter, so at least "lt" is needed, then takes "ltyp"; with "_LTYPE EXIT" globals, "lt"
  // returns the global "LTYPE"; "@5<90" after 3,4 goes 5 units at 90 degrees to (3 9 0); initget 6
  // sets kNoZero and kNoNegative, so 0 and -1 are refused before 2.
  const Case cases[] = {
      {L"1.5\n4\n", L"(getint \"\\n數量: \")", L"4", L"需要整數值。"},
      {L"40000\n-7\n", L"(getint)", L"-7", L"需要介於 -32768 與 32767 之間的整數。"},
      {L"abc 2.5\n", L"(getreal)", L"2.5", L"需要數值。"},
      {L"\n", L"(getint)", L"nil"},
      {L"\n3\n", L"(progn (initget 1) (getint))", L"3"},
      {L"0 -1 2\n", L"(progn (initget 6) (getreal))", L"2.0", L"值必須為正數且不為零。"},
      {L"0 1\n", L"(progn (initget 2) (getint))", L"1", L"值必須不為零。"},
      {L"abc\n", L"(progn (initget 128) (getint))", L"\"abc\""},
      {L"e\n", L"(progn (initget \"Back Exit\") (getreal))", L"\"Exit\""},
      {L"lt\n", L"(progn (initget \"LType eXit _LTYPE EXIT\") (getkword))", L"\"LTYPE\""},
      {L"x\n", L"(progn (initget \"LType eXit\") (getkword))", L"\"eXit\""},
      {L"l ltyp\n", L"(progn (initget \"LType\") (getkword))", L"\"LType\"", L"無效的選項關鍵字。"},
      {L"a b\n", L"(getstring)", L"\"a\""},
      {L"a b\n", L"(getstring T \"名稱: \")", L"\"a b\""},
      {L"\n", L"(getstring)", L"\"\""},
      {L"!b\n", L"(progn (setq b 7) (getint))", L"7"},
      {L"@10,0\n", L"(getpoint '(1 2) \"\\n下一點: \")", L"(11.0 2.0 0.0)"},
      {L"3,4 @5<90\n", L"(list (getpoint) (getpoint))", L"((3.0 4.0 0.0) (3.0 9.0 0.0))"},
      {L"here 5,5,1\n", L"(getcorner '(0 0))", L"(5.0 5.0 1.0)", L"無效的點。"},
      {L"3,4\n", L"(getdist '(0 0))", L"5.0"},
      {L"0,0 3,4\n", L"(getdist)", L"5.0"},  // the second point is asked for
      {L"12.5\n", L"(getdist)", L"12.5"},
      {L"90\n", L"(rtos (getangle) 2 4)", L"\"1.5708\""},
      {L"1,1\n", L"(rtos (getangle '(0 0)) 2 4)", L"\"0.7854\""},
      {L"-90\n", L"(rtos (getorient) 2 4)", L"\"4.7124\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::utf8(c.source));
    // Cases like "a b" with plain getstring take only "a"; without this reset the leftover "b"
    // would answer the next case.
    host::editor::resetCommandLine();  // what a case leaves typed ahead is not the next one's
    takeOutput();
    EXPECT_EQ(answered(c.typed, c.source), c.value);
    if (c.said) {
      EXPECT_NE(takeOutput().find(c.said), std::wstring::npos);
    }
  }
}

TEST_F(InputFunctionsTest, AnglesFollowTheDrawingsAngleBase) {
  // ANGBASE pi/2 with ANGDIR 1: a typed -90 runs counterclockwise from north to west, which is
  // pi/2 from the base (getangle) and pi from east (getorient); 90 runs clockwise to east, which
  // getorient gives as 0.
  eval(L"(setvar \"ANGBASE\" (/ pi 2)) (setvar \"ANGDIR\" 1)");
  // Typed angles run clockwise from north here; getangle measures from the base, getorient from east.
  EXPECT_EQ(answered(L"-90\n", L"(rtos (getangle) 2 4)"), L"\"1.5708\"");
  EXPECT_EQ(answered(L"-90\n", L"(rtos (getorient) 2 4)"), L"\"3.1416\"");
  EXPECT_EQ(answered(L"90\n", L"(equal (getorient) 0.0 1e-9)"), L"T");
}

// With nothing typed ahead and no person to ask, getint gets a cancel, result throws "Function
// cancelled", and the program's *error* handler receives that message.
TEST_F(InputFunctionsTest, NobodyToAnswerCancelsTheProgram) {
  eval(L"(defun *error* (msg) (setq caught msg))");
  lisp::TopLevelResult result = session().evaluate(L"(getint \"\\n數量: \")");
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.message, L"Function cancelled");
  EXPECT_EQ(show(L"caught"), L"\"Function cancelled\"");
  // Each fails on argument checks: a non-string prompt, three arguments, no base point for
  // getcorner, no text for alert, and three arguments to initget.
  for (const wchar_t* bad : {L"(getint 5)", L"(getpoint \"a\" \"b\" \"c\")", L"(getcorner)", L"(alert)", L"(initget 1 2 3)"})
    EXPECT_TRUE(session().evaluate(bad).failed) << plat::utf8(bad);
}

TEST_F(InputFunctionsTest, ThePersonIsAskedWhenNothingIsTypedAhead) {
  // "abc" is refused by getreal, which asks again with the same prompt before "12", so that prompt
  // is recorded twice; the final Cancelled line answers getstring, whose prompt is empty.
  kctest::ScriptedPerson person({{Line::Text, L"Door"}, {Line::Text, L"abc"}, {Line::Text, L"12"}, {Line::Cancelled, {}}});
  host::editor::setLineSource(&person);
  EXPECT_EQ(show(L"(initget \"Wall Door\") (getkword \"\\n[Wall/Door]: \")"), L"\"Door\"");
  EXPECT_EQ(show(L"(getreal \"\\n寬度: \")"), L"12.0");
  EXPECT_TRUE(session().evaluate(L"(getstring)").failed);  // Ctrl-C
  EXPECT_EQ(person.prompts, (std::vector<std::wstring>{L"\n[Wall/Door]: ", L"\n寬度: ", L"\n寬度: ", L""}));
}

TEST_F(InputFunctionsTest, HostFunctionsGiveTheStatusOfEachAnswer) {
  int n = 0;
  // "5" gives RTNORM, the empty line RTNONE, "b" names Back and gives RTKWORD, and the exhausted
  // input then cancels with RTCAN.
  host::editor::typeAhead(L"5\n\nb\n");
  EXPECT_EQ(acedGetInt(L"\n數量: ", &n), RTNORM);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(acedGetInt(L"\n數量: ", &n), RTNONE);
  acedInitGet(0, L"Back");
  EXPECT_EQ(acedGetInt(L"\n數量: ", &n), RTKWORD);
  ACHAR keyword[16];
  // acedGetInput returns the keyword kept from the last input call.
  EXPECT_EQ(acedGetInput(keyword), RTNORM);
  EXPECT_STREQ(keyword, L"Back");
  EXPECT_EQ(acedGetInt(L"\n數量: ", &n), RTCAN);
  EXPECT_NE(takeOutput().find(L"*取消*"), std::wstring::npos);

  // "y" names Yes; "hello world" is taken whole because the cr flag is 1, but it does not fit the
  // four-character buffer; "@1,1" from base (1,1) is (2,2); the empty line makes the unbased
  // getpoint return RTNONE.
  host::editor::typeAhead(L"y\nhello world\n@1,1\n4,4\n\n");
  acedInitGet(1, L"Yes No");
  ACHAR answer[8];
  EXPECT_EQ(acedGetKword(L"\n確定? [Yes/No]: ", answer), RTNORM);
  EXPECT_STREQ(answer, L"Yes");
  ACHAR small[4];
  EXPECT_EQ(acedGetString(1, L"\n名稱: ", small), RTERROR);  // too long for the buffer: never cut
  EXPECT_STREQ(small, L"");
  ads_point base = {1, 1, 0}, p;
  EXPECT_EQ(acedGetPoint(base, L"\n點: ", p), RTNORM);
  EXPECT_DOUBLE_EQ(p[0], 2);
  EXPECT_DOUBLE_EQ(p[1], 2);
  EXPECT_EQ(acedGetCorner(base, L"\n角點: ", p), RTNORM);
  EXPECT_DOUBLE_EQ(p[0], 4);
  EXPECT_EQ(acedGetPoint(nullptr, L"\n點: ", p), RTNONE);
}

TEST_F(InputFunctionsTest, AlertShowsAMessageBox) {
  // Clears the recorded boxes so only this test's alert is counted.
  plat::scripted::reset();
  EXPECT_EQ(show(L"(alert \"繪圖完成\")"), L"nil");
  ASSERT_EQ(plat::scripted::shownMessageBoxes().size(), 1u);
  EXPECT_EQ(plat::scripted::shownMessageBoxes()[0].text, L"繪圖完成");
  // The low four bits hold the button set; the icon bits above them are ignored.
  EXPECT_EQ(plat::scripted::shownMessageBoxes()[0].flags & 0xF, plat::MB_OK);
}

TEST_F(InputFunctionsTest, AtATerminalAMessageBoxAsksThePersonAndWaits) {
  // "maybe" names no button and prints the hint, "n" answers No; the empty line then takes the
  // default second button, Cancel, and the cancelled line answers the retry box with Cancel.
  kctest::ScriptedPerson person({{Line::Text, L"maybe"}, {Line::Text, L"n"}, {Line::Text, L""}, {Line::Cancelled, {}}},
                                true);
  host::editor::setLineSource(&person);
  takeOutput();
  EXPECT_EQ(plat::messageBox(nullptr, L"確定刪除?", L"KORA CAD訊息", plat::MB_YESNO | plat::MB_ICONQUESTION), plat::IDNO);
  std::wstring said = takeOutput();
  EXPECT_NE(said.find(L"[KORA CAD訊息] 確定刪除?"), std::wstring::npos) << plat::utf8(said);
  EXPECT_NE(said.find(L"請輸入 是(Y)/否(N) 其中之一。"), std::wstring::npos) << plat::utf8(said);
  EXPECT_EQ(person.prompts.front(), L"\n[是(Y)/否(N)] <是>: ");
  // Enter takes the default button; Esc takes Cancel where the box has one.
  EXPECT_EQ(plat::messageBox(nullptr, L"繼續?", L"KORA CAD", plat::MB_OKCANCEL | plat::MB_DEFBUTTON2), plat::IDCANCEL);
  EXPECT_EQ(plat::messageBox(nullptr, L"重試?", L"KORA CAD", plat::MB_RETRYCANCEL), plat::IDCANCEL);

  // Without a person at a terminal the absent user answers, as in scripts.
  kctest::ScriptedPerson piped({}, false);
  host::editor::setLineSource(&piped);
  // With no interactive source, no asker is connected and the absent user answers Yes without
  // printing a prompt.
  EXPECT_EQ(plat::messageBox(nullptr, L"確定刪除?", L"KORA CAD訊息", plat::MB_YESNO), plat::IDYES);
  EXPECT_TRUE(piped.prompts.empty());
}

TEST_F(InputFunctionsTest, AtATerminalADialogThatCannotBeShownSaysSo) {
  // The command opens a dialog, which a terminal without a screen cannot show, so a one-line
  // notice is printed instead.
  ASSERT_TRUE(session().loadModule(L"kcCore"));
  kctest::ScriptedPerson person({}, true);
  host::editor::setLineSource(&person);
  takeOutput();
  eval(L"(c:digit 3 1 1)");
  EXPECT_NE(takeOutput().find(L"無法顯示對話框「計算機」"), std::wstring::npos);
}

}  // namespace
