// String helpers over the 255 characters of a LISP function's text buffer.
#include "strings/string_functions.h"

#include <cwctype>

namespace core {

namespace {

// std::iswspace decides by the current C locale, so which characters separate words depends on
// that locale.
bool isWhiteSpace(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

}  // namespace

// substr clamps the count to the size: a shorter text comes back whole, while a 300-character text
// gives its first 255.
std::wstring_view inTextBuffer(std::wstring_view text) { return text.substr(0, kTextBuffer); }

std::array<std::wstring, 4> firstFourWords(std::wstring_view text) {
  text = inTextBuffer(text);
  std::array<std::wstring, 4> words;
  std::size_t at = 0;
  // Each slot skips a run of white space and then takes the run after it; once the text is used
  // up, start equals at equals the size, so every remaining slot gets an empty string.
  for (auto& word : words) {
    while (at < text.size() && isWhiteSpace(text[at])) ++at;
    std::size_t start = at;
    while (at < text.size() && !isWhiteSpace(text[at])) ++at;
    word = text.substr(start, at - start);
  }
  return words;
}

std::wstring replaceCharacter(std::wstring_view text, std::wstring_view from, std::wstring_view to) {
  std::wstring result(inTextBuffer(text));
  if (from.empty()) return result;
  // find gives npos when from[0] is absent, and substr(0, npos) keeps the whole text.
  if (to.empty()) return result.substr(0, result.find(from[0]));
  for (wchar_t& c : result)
    if (c == from[0]) c = to[0];
  return result;
}

std::vector<std::wstring> splitTokens(std::wstring_view text, std::wstring_view delimiters) {
  text = inTextBuffer(text);
  std::vector<std::wstring> tokens;
  // Each pass takes a token up to the next delimiter, then jumps past the whole run of delimiters.
  // With empty delimiters, non-empty text is one token; empty text gives none.
  for (std::size_t at = text.find_first_not_of(delimiters); at != std::wstring_view::npos;) {
    std::size_t end = text.find_first_of(delimiters, at);
    tokens.emplace_back(text.substr(at, end == std::wstring_view::npos ? end : end - at));
    at = end == std::wstring_view::npos ? end : text.find_first_not_of(delimiters, end);
  }
  return tokens;
}

std::optional<std::size_t> findFirstOf(std::wstring_view text, std::wstring_view set) {
  // A match at position 255 or beyond is not seen and gives nullopt, as does an empty set.
  std::size_t at = inTextBuffer(text).find_first_of(set);
  if (at == std::wstring_view::npos) return std::nullopt;
  return at;
}

}  // namespace core
