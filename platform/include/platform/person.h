// The person at a terminal, when the program has one: a message box nobody scripted asks them
// and waits for the answer, and a dialog that cannot be shown without a display tells them so
// in one line. Without a person (scripts, tests) the absent user leaves boxes and dialogs as
// before: the default button, Cancel.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace plat::person {

struct Question {
  std::wstring_view text;
  std::wstring_view caption;
  std::span<const int> buttons;  // IDOK, IDCANCEL, IDYES... left to right
  int defaultButton;
};

// The button the person chose; nullopt leaves the box to the absent user.
using Asker = std::function<std::optional<int>(const Question&)>;
void setAsker(Asker asker);  // empty: nobody
std::optional<int> ask(const Question& question);

// Told the caption of a dialog that nobody could act on.
using DialogNotice = std::function<void(std::wstring_view caption)>;
void setDialogNotice(DialogNotice notice);
void tellUnshownDialog(std::wstring_view caption);

}  // namespace plat::person
