// Reading requests.
#include "requests.h"

#include <cwctype>

namespace tray {

namespace {

std::wstring trimmed(std::wstring_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && std::iswspace(text[b])) ++b;
  while (e > b && std::iswspace(text[e - 1])) --e;
  return std::wstring(text.substr(b, e - b));
}

bool startsNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::towlower(text[i]) != std::towlower(prefix[i])) return false;
  return true;
}

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool identStart(wchar_t c) { return std::iswalpha(c) || c == L'_'; }
bool identPart(wchar_t c) { return std::iswalnum(c) || c == L'_'; }

// Where a table reference begins after one of the keywords: a drive ("C:") or a separator.
bool startsPath(std::wstring_view text, std::size_t at) {
  if (at < text.size() && isSeparator(text[at])) return true;
  return at + 1 < text.size() && std::iswalpha(text[at]) && text[at + 1] == L':';
}

}  // namespace

Request parseRequest(std::wstring_view text) {
  std::wstring t = trimmed(text);
  if (startsNoCase(t, L"open ") || startsNoCase(t, L"open\t")) return {Request::Open, trimmed(std::wstring_view(t).substr(5))};
  if (t.size() == 5 && startsNoCase(t, L"close")) return {Request::Close, L""};
  return {Request::Statement, std::wstring(text)};
}

std::optional<FolderStatement> splitFolderTable(
    std::wstring_view statement, const std::function<bool(const std::wstring&)>& folderExists) {
  bool quoted = false;  // inside a text between apostrophes, where nothing is a keyword
  for (std::size_t k = 0; k < statement.size(); ++k) {
    if (statement[k] == L'\'') quoted = !quoted;
    if (quoted || (k > 0 && identPart(statement[k - 1]))) continue;
    for (std::wstring_view keyword : {L"from", L"into", L"update"}) {
      std::size_t at = k + keyword.size();
      if (at >= statement.size() || !startsNoCase(statement.substr(k), keyword) ||
          !std::iswspace(statement[at]))
        continue;
      while (at < statement.size() && std::iswspace(statement[at])) ++at;
      if (!startsPath(statement, at)) continue;
      // Each separator followed by a name that ends the reference is a candidate end of the
      // folder, up to the first text in apostrophes; the longest existing folder is taken.
      std::optional<FolderStatement> found;
      for (std::size_t p = at; p < statement.size() && statement[p] != L'\''; ++p) {
        if (!isSeparator(statement[p]) || p + 1 >= statement.size() || !identStart(statement[p + 1]))
          continue;
        std::size_t end = p + 1;
        while (end < statement.size() && identPart(statement[end])) ++end;
        if (end < statement.size() && !std::iswspace(statement[end]) && statement[end] != L'(' &&
            statement[end] != L';')
          continue;
        std::wstring folder(statement.substr(at, p + 1 - at));
        if (folderExists(folder))
          found = FolderStatement{folder, std::wstring(statement.substr(0, at)) +
                                              std::wstring(statement.substr(p + 1))};
      }
      return found;
    }
  }
  return std::nullopt;
}

}  // namespace tray
