// The keyword search over regulation files. An article's search text is its lines, each with the
// blanks at its start and end removed (its line end stays), one after another. A keyword is found
// when it occurs in that text after its first character, starting on a character boundary: the
// search runs on the code page's bytes, so a keyword never matches the trail byte of a
// double-byte character (Big5 trail bytes include ASCII letters and "\"). A keyword the code
// page cannot write occurs in no file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace statute {

// How the second keyword joins the first.
enum class Join { None, And, Or };

// The join of the search dialog's box: none when the second keyword is empty.
Join joinOf(std::wstring_view joinText, std::wstring_view secondKeyword);

class ArticleMatcher {
 public:
  ArticleMatcher(std::wstring_view first, std::wstring_view second, Join join, unsigned codePage);
  // True when an article's search text matches; `lead` tells the code page's lead bytes.
  // Occurrences count from `from` on: 1, after the text's first character.
  bool matches(std::string_view searchText, const std::array<bool, 256>& lead, std::size_t from = 1) const;
  // True when neither keyword holds a blank or a line end: then trimming the article's lines can
  // change no occurrence, and the article's lines can be searched as they are in the file.
  bool plain() const { return plain_; }

 private:
  std::optional<std::string> first_, second_;
  Join join_;
  bool plain_;
};

// Appends one line of an article to its search text.
void appendSearchLine(std::string& searchText, std::string_view line);

// Scans one file's text and appends a result pair for each matching article: the file title
// followed by a line end, and four blanks followed by the article's heading, always ending
// with a line end so that the pairs survive the exchange file.
void scanFile(std::string_view text, const std::wstring& title, const ArticleMatcher& matcher,
              unsigned codePage, std::vector<std::wstring>& results);

// The pair a result line belongs to: the file title and the key of its article's heading.
struct ResultPair {
  std::wstring title;
  std::wstring key;
};
std::optional<ResultPair> pairAt(const std::vector<std::wstring>& results, int index);

}  // namespace statute
