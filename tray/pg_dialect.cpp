// The two translations, by a plain scan of the statement (no regular expression: a statement of
// any length costs one pass and no deep recursion).
#include "pg_dialect.h"

#include <cwctype>

namespace tray {

namespace {

bool wordChar(wchar_t c) { return std::iswalnum(c) || c == L'_'; }

bool sameNoCase(std::wstring_view text, std::wstring_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (wchar_t(std::towlower(text[i])) != lower[i]) return false;
  return true;
}

// The word that ends just before `end` (blanks skipped first); `end` moves to its start.
std::wstring_view wordBefore(std::wstring_view text, std::size_t& end) {
  while (end > 0 && std::iswspace(text[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && wordChar(text[start - 1])) --start;
  std::wstring_view word = text.substr(start, end - start);
  end = start;
  return word;
}

std::wstring withSqliteNullOrder(std::wstring_view text) {
  std::size_t end = text.size();
  while (end > 0 && (std::iswspace(text[end - 1]) || text[end - 1] == L';')) --end;
  std::size_t at = end;
  std::wstring_view word = wordBefore(text, at);
  bool down = sameNoCase(word, L"desc");
  if (down || sameNoCase(word, L"asc")) word = wordBefore(text, at);
  if (word.empty() || !sameNoCase(wordBefore(text, at), L"by") ||
      !sameNoCase(wordBefore(text, at), L"order"))
    return std::wstring(text);
  return std::wstring(text.substr(0, end)) + (down ? L" nulls last" : L" nulls first");
}

// The word `lower` at `at`, standing alone.
bool wordAt(std::wstring_view text, std::size_t at, std::wstring_view lower) {
  if (at + lower.size() > text.size() || (at > 0 && wordChar(text[at - 1]))) return false;
  if (!sameNoCase(text.substr(at, lower.size()), lower)) return false;
  return at + lower.size() == text.size() || !wordChar(text[at + lower.size()]);
}

std::wstring withSqliteLike(std::wstring_view text) {
  std::wstring out;
  bool quoted = false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == L'\'') quoted = !quoted;
    if (quoted || !wordAt(text, i, L"like")) {
      out += text[i++];
      continue;
    }
    out += L"ilike";
    i += 4;
    std::size_t start = i;
    while (i < text.size() && std::iswspace(text[i])) ++i;
    if (i >= text.size() || text[i] != L'\'') {
      i = start;
      continue;
    }
    std::size_t close = i + 1;  // the pattern's closing apostrophe; '' stands for one apostrophe
    while (close < text.size() && (text[close] != L'\'' || (close + 1 < text.size() && text[close + 1] == L'\'')))
      close += text[close] == L'\'' ? 2 : 1;
    if (close >= text.size()) {
      i = start;
      continue;
    }
    out += std::wstring(text.substr(start, close + 1 - start)) + L" escape ''";
    i = close + 1;
  }
  return out;
}

}  // namespace

std::wstring postgresStatement(std::wstring_view statement) {
  return withSqliteLike(withSqliteNullOrder(statement));
}

}  // namespace tray
