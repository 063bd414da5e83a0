// kcCore's small pickers as dialogs, each owned by the foreground window and made from kcCore's
// resources (the caller makes them current): the help viewer, the list picker, the one-line text
// input and the phrase library.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace core {

// The help viewer "功能說明" (dialog 3013) showing lines already rendered.
void showHelp(const std::vector<std::wstring>& lines);

// The list picker (dialog 3011): the entry the user clicks, nothing for Cancel. Without a prompt
// the list takes the prompt's place.
std::optional<std::wstring> pickFromList(const std::wstring& title,
                                         const std::optional<std::wstring>& prompt,
                                         const std::vector<std::wstring>& entries);

// The text input (dialog 3010).
struct TextInput {
  std::wstring text;
  std::wstring title = L"文字輸入";
  std::wstring okText = L"確 定";
  bool phraseButton = false;  // "詞 庫" opens the phrase library to take a phrase from
};
// The edited text, nothing for Cancel.
std::optional<std::wstring> inputText(const TextInput& input);

// The phrase library "詞庫" (dialog 3017). In full mode the user may edit the index and the pages
// and collect several phrases; restricted mode only picks one phrase.
struct PhraseChoice {
  std::vector<std::wstring> selected;  // the multi-select list, in order
  std::optional<std::wstring> phrase;  // the last phrase chosen
};
// Nothing when cancelled.
std::optional<PhraseChoice> pickPhrase(bool fullMode);

}  // namespace core
