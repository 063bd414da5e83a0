// The UNDO, U and REDO commands over the drawing's undo journal. What UNDO asks depends on the
// undo control (UNDOCTL): with undo off it asks only for the control option; with one step only
// it takes a number or Control; otherwise a number of steps to undo or Auto, Control, BEgin,
// End, Mark, Back.
#include <algorithm>

#include "db/undo.h"
#include "host/session.h"
#include "host_commands.h"

namespace host {
namespace {

void print(const wchar_t* text) { Session::active()->print(text); }

constexpr int kCombineZoom = 16, kCombineLayer = 32;

// Undoes up to `steps` steps, saying so when the history runs out.
void undoSteps(UndoJournal& journal, int steps) {
  if (journal.undo(steps) < steps) print(L"\n所有動作都已復原");
}

// Combine and Layer: Yes (also Enter) or No.
CommandEnd yesNo(CommandInput& input, UndoJournal& journal, int bit, const wchar_t* question) {
  std::wstring prompt = std::wstring(L"\n") + question + L" [是(Y)/否(N)] <" +
                        ((journal.control() & bit) ? L"是" : L"否") + L">: ";
  Reply r = input.ask(prompt, {L"Yes", L"No"}, kKeywordsOnly);
  if (r.kind == Reply::Missing) return CommandEnd::Cancelled;
  journal.setFlag(bit, !(r.kind == Reply::Keyword && r.keyword == 1));
  return CommandEnd::Done;
}

// Control: All (also Enter), None, One, Combine, Layer.
CommandEnd controlOption(CommandInput& input, UndoJournal& journal) {
  enum { All, None, One, Combine, Layer };
  Reply r = input.ask(L"\n輸入 UNDO 控制選項 [全部(A)/無(N)/一個(O)/結合(C)/圖層(L)] <全部>: ",
                      {L"All", L"None", L"One", L"Combine", L"Layer"}, kKeywordsOnly);
  if (r.kind == Reply::Missing) return CommandEnd::Cancelled;
  switch (r.kind == Reply::Keyword ? r.keyword : All) {
    case None:
      journal.setEnabled(false, false);
      return CommandEnd::Done;
    case One:
      journal.setEnabled(true, true);
      return CommandEnd::Done;
    case Combine:
      return yesNo(input, journal, kCombineZoom, L"結合縮放和平移操作?");
    case Layer:
      return yesNo(input, journal, kCombineLayer, L"結合圖層特性操作?");
    default:
      journal.setEnabled(true, false);
      return CommandEnd::Done;
  }
}

// Auto: ON or OFF; Enter keeps the setting.
CommandEnd autoOption(CommandInput& input, UndoJournal& journal) {
  std::wstring prompt = std::wstring(L"\n輸入 UNDO 自動模式 [開啟(ON)/關閉(OFF)] <") +
                        ((journal.control() & kUndoAuto) ? L"開啟" : L"關閉") + L">: ";
  Reply r = input.ask(prompt, {L"ON", L"OFF"}, kKeywordsOnly);
  if (r.kind == Reply::Missing) return CommandEnd::Cancelled;
  if (r.kind == Reply::Keyword) journal.setFlag(kUndoAuto, r.keyword == 0);
  return CommandEnd::Done;
}

// Back: to the last mark; with none, everything once the person agrees.
CommandEnd backOption(CommandInput& input, UndoJournal& journal) {
  if (!journal.hasMark()) {
    Reply r = input.ask(L"\n這會復原所有動作。確定嗎? [是(Y)/否(N)] <是>: ", {L"Yes", L"No"}, kKeywordsOnly);
    if (r.kind == Reply::Missing) return CommandEnd::Cancelled;
    if (r.kind == Reply::Keyword && r.keyword == 1) return CommandEnd::Done;
  }
  print(journal.back() ? L"\n遇到標記" : L"\n所有動作都已復原");
  return CommandEnd::Done;
}

// A number of steps to undo, 1 on Enter; nullopt for a keyword. Numbers below 1 are refused.
std::optional<int> stepsOf(const Reply& r) {
  if (r.kind == Reply::Enter) return 1;
  if (r.kind == Reply::Number) return static_cast<int>(std::min(r.number, 1e9));
  return std::nullopt;
}

// "目前的設定: 自動 = 開啟, 控制 = 全部, 結合 = 是, 圖層 = 是"
std::wstring currentSettings(int control) {
  auto onOff = [](bool on) { return on ? L"開啟" : L"關閉"; };
  auto yes = [](bool on) { return on ? L"是" : L"否"; };
  return std::wstring(L"\n目前的設定: 自動 = ") + onOff(control & kUndoAuto) + L", 控制 = " +
         ((control & kUndoOneStep) ? L"一個" : L"全部") + L", 結合 = " + yes(control & kCombineZoom) +
         L", 圖層 = " + yes(control & kCombineLayer);
}

}  // namespace

CommandEnd undoCommand(CommandInput& input, Database& db) {
  UndoJournal& journal = db.undo();
  int control = journal.control();
  if (!(control & kUndoOn)) return controlOption(input, journal);

  enum { Control, Auto, Begin, End, Mark, Back };
  bool oneStep = control & kUndoOneStep;
  std::wstring prompt = currentSettings(control) +
                        (oneStep ? L"\n輸入要復原的操作數目或 [控制(C)] <1>: "
                                 : L"\n輸入要復原的操作數目或 [自動(A)/控制(C)/開始(BE)/結束(E)/標記(M)/返回(B)] <1>: ");
  Reply r;
  do {
    r = oneStep ? input.ask(prompt, {L"Control"}, kInteger)
                : input.ask(prompt, {L"Control", L"Auto", L"BEgin", L"End", L"Mark", L"Back"}, kInteger);
    if (r.kind == Reply::Number && r.number < 1) print(L"\n值必須為正數且不為零。");
  } while (r.kind == Reply::Number && r.number < 1);
  if (r.kind == Reply::Missing) return CommandEnd::Cancelled;
  if (auto steps = stepsOf(r)) {
    undoSteps(journal, *steps);
    return CommandEnd::Done;
  }
  switch (r.keyword) {
    case Control:
      return controlOption(input, journal);
    case Auto:
      return autoOption(input, journal);
    case Begin:
      journal.beginGroup();
      return CommandEnd::Done;
    case End:
      journal.endGroup();
      return CommandEnd::Done;
    case Mark:
      journal.mark();
      return CommandEnd::Done;
    default:
      return backOption(input, journal);
  }
}

CommandEnd uCommand(CommandInput&, Database& db) {
  UndoJournal& journal = db.undo();
  if (!(journal.control() & kUndoOn)) {
    print(L"\nU 指令已停用。請使用 UNDO 指令開啟它。");
    return CommandEnd::Done;
  }
  undoSteps(journal, 1);
  return CommandEnd::Done;
}

CommandEnd redoCommand(CommandInput&, Database& db) {
  if (!db.undo().redo()) print(L"\n前一個指令沒有復原任何動作");
  return CommandEnd::Done;
}

}  // namespace host
