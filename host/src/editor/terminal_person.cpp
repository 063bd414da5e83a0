// Message boxes and dialogs when a person sits at a terminal: a box is printed with its caption
// and text and asks for one of its buttons on the command line, waiting for the answer; a dialog
// that cannot be shown without a display says so in one line.
#include <algorithm>

#include "host/editor.h"
#include "host/session.h"
#include "keywords.h"
#include "platform/msgbox.h"
#include "platform/person.h"
#include "platform/screen.h"

namespace host::editor {

namespace {

struct ButtonWord {
  int id;
  const wchar_t* shown;
  const wchar_t* keyword;
};

constexpr ButtonWord kButtons[] = {
    {plat::IDOK, L"確定(O)", L"OK"},     {plat::IDCANCEL, L"取消(C)", L"Cancel"}, {plat::IDABORT, L"中止(A)", L"Abort"},
    {plat::IDRETRY, L"重試(R)", L"Retry"}, {plat::IDIGNORE, L"略過(I)", L"Ignore"}, {plat::IDYES, L"是(Y)", L"Yes"},
    {plat::IDNO, L"否(N)", L"No"},
};

const ButtonWord& wordOf(int id) {
  for (const ButtonWord& b : kButtons)
    if (b.id == id) return b;
  return kButtons[0];
}

// The text of a button without its key: "是(Y)" -> "是".
std::wstring plainText(const ButtonWord& b) {
  std::wstring shown = b.shown;
  return shown.substr(0, shown.find(L'('));
}

bool has(std::span<const int> buttons, int id) { return std::find(buttons.begin(), buttons.end(), id) != buttons.end(); }

// The person's answer to a message box, asked on the command line until it names a button.
std::optional<int> askOnTerminal(const plat::person::Question& q) {
  LineSource* source = lineSource();
  if (!source || !source->interactive()) return std::nullopt;
  Session* session = Session::active();
  std::wstring choices;
  std::vector<Keyword> keywords;
  for (int id : q.buttons) {
    choices += (choices.empty() ? L"" : L"/") + std::wstring(wordOf(id).shown);
    keywords.push_back(parseKeywords(wordOf(id).keyword).front());
  }
  if (session) session->print(L"\n[" + std::wstring(q.caption) + L"] " + std::wstring(q.text));
  std::wstring prompt = L"\n[" + choices + L"] <" + plainText(wordOf(q.defaultButton)) + L">: ";
  for (;;) {
    Line line = source->readLine(prompt);
    if (line.kind != Line::Text) {  // Esc or Ctrl-C: Cancel, or No, where the box has them
      if (has(q.buttons, plat::IDCANCEL)) return plat::IDCANCEL;
      if (has(q.buttons, plat::IDNO)) return plat::IDNO;
      return q.defaultButton;
    }
    std::wstring answer = line.text;
    answer.erase(0, answer.find_first_not_of(L" \t"));
    answer.erase(answer.find_last_not_of(L" \t") + 1);
    if (answer.empty()) return q.defaultButton;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
      if (findKeyword(answer, {keywords[i]}) || answer == plainText(wordOf(q.buttons[i])))
        return q.buttons[i];
    }
    if (session) session->print(L"\n請輸入 " + choices + L" 其中之一。");
  }
}

void tellUnshown(std::wstring_view caption) {
  if (Session* session = Session::active())
    session->print(L"\n無法顯示對話框「" + std::wstring(caption) +
                   L"」: 這裡沒有顯示器，已視同取消。要操作它請用 kchost --ui 腳本 (見 README)。");
}

}  // namespace

// A person at a terminal answers boxes and hears of dialogs; anyone else leaves them to the absent user.
void connectPerson(LineSource* source) {
  // On a screen the boxes and dialogs show themselves; the terminal asks only without one.
  bool interactive = source && source->interactive() && !plat::screen();
  plat::person::setAsker(interactive ? plat::person::Asker(askOnTerminal) : plat::person::Asker());
  plat::person::setDialogNotice(interactive ? plat::person::DialogNotice(tellUnshown) : plat::person::DialogNotice());
}

}  // namespace host::editor
