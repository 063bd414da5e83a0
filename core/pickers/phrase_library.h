// The phrase library in the group-user folder: the index "KCAD_PHS.IDX" (line i titles page i) and
// the pages "KCAD_00.PHS" to "KCAD_99.PHS" (one phrase a line), ANSI text. Every list has 100
// entries: a title the index lacks shows as ">", a phrase a page lacks as an empty entry. A change
// rewrites the whole file, 100 lines with the placeholders, or leaves it untouched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

constexpr int kPhrasePages = 100, kPhrasesPerPage = 100;
inline constexpr const wchar_t* kMissingTitle = L">";

// What became of a change to a library file.
enum class PhraseWrite {
  Written,
  Unwritable,  // the file cannot be written: it stays as it was
  TooLong,  // the text needs more than the 255 bytes a line may hold
  NotAnsi,  // the text has characters the ANSI code page lacks
};

class PhraseLibrary {
 public:
  // `folder` ends with a separator (the group-user folder).
  explicit PhraseLibrary(std::wstring folder) : folder_(std::move(folder)) {}

  std::wstring indexPath() const;
  std::wstring pagePath(int page) const;

  std::vector<std::wstring> titles() const;
  std::vector<std::wstring> phrases(int page) const;

  PhraseWrite setTitle(int entry, std::wstring_view text) const;
  PhraseWrite setPhrase(int page, int entry, std::wstring_view text) const;

 private:
  std::wstring folder_;
};

}  // namespace core
