// Keyword matching on the code page's bytes, article by article.
#include "law_search.h"

#include <cstring>

#include "platform/codepage.h"
#include "regulation_text.h"

namespace statute {

namespace {

constexpr std::wstring_view kPairIndent = L"    ";

std::optional<std::string> keywordBytes(std::wstring_view keyword, unsigned codePage) {
  if (keyword.empty()) return std::nullopt;
  bool usedDefault = false;
  std::string bytes = plat::fromWide(codePage, keyword, &usedDefault);
  if (usedDefault) return std::nullopt;
  return bytes;
}

// True when `at` starts a character: counted from the start of its line, which always does,
// since a line end is never the second byte of a character.
bool onBoundary(std::string_view text, std::size_t at, const std::array<bool, 256>& lead) {
  std::size_t i = text.rfind('\n', at == 0 ? 0 : at - 1);
  i = (i == std::string_view::npos || at == 0) ? 0 : i + 1;
  while (i < at) {
    const bool pair = lead[static_cast<unsigned char>(text[i])] && i + 1 < text.size() && text[i + 1] != '\n';
    i += pair ? 2 : 1;
  }
  return i == at;
}

// A keyword occurring at `from` or later, on a character boundary.
bool found(std::string_view text, const std::optional<std::string>& keyword, const std::array<bool, 256>& lead,
           std::size_t from) {
  if (!keyword) return false;
  const std::string& k = *keyword;
  const char* base = text.data();
  while (from + k.size() <= text.size()) {
    const void* hit = memmem(base + from, text.size() - from, k.data(), k.size());
    if (!hit) return false;
    const std::size_t at = static_cast<const char*>(hit) - base;
    if (onBoundary(text, at, lead)) return true;
    from = at + 1;
  }
  return false;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isPlain(std::wstring_view keyword) { return keyword.find_first_of(L" \t\r\n") == std::wstring_view::npos; }

// True when a long line was split next to a blank: trimming then joins characters that the file
// keeps apart, and only the article's trimmed text tells whether a keyword occurs.
bool hasBlankJoin(const std::vector<std::string_view>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].ends_with('\n')) continue;
    if (isBlank(lines[i].back()) || (i + 1 < lines.size() && isBlank(lines[i + 1].front()))) return true;
  }
  return false;
}

}  // namespace

Join joinOf(std::wstring_view joinText, std::wstring_view secondKeyword) {
  if (secondKeyword.empty()) return Join::None;
  if (joinText == L"和") return Join::And;
  if (joinText == L"或") return Join::Or;
  return Join::None;
}

ArticleMatcher::ArticleMatcher(std::wstring_view first, std::wstring_view second, Join join, unsigned codePage)
    : first_(keywordBytes(first, codePage)),
      second_(keywordBytes(second, codePage)),
      join_(join),
      plain_(isPlain(first) && isPlain(second)) {}

bool ArticleMatcher::matches(std::string_view text, const std::array<bool, 256>& lead, std::size_t from) const {
  switch (join_) {
    case Join::None:
      return found(text, first_, lead, from);
    case Join::And:
      return found(text, first_, lead, from) && found(text, second_, lead, from);
    case Join::Or:
      return found(text, first_, lead, from) || found(text, second_, lead, from);
  }
  return false;
}

void appendSearchLine(std::string& searchText, std::string_view line) {
  std::string_view end;
  if (line.ends_with('\n')) {
    end = line.substr(line.size() - 1);
    line.remove_suffix(1);
  }
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
  searchText.append(line);
  searchText.append(end);
}

void scanFile(std::string_view text, const std::wstring& title, const ArticleMatcher& matcher,
              unsigned codePage, std::vector<std::wstring>& results) {
  ArticleReader articles(text, codePage);
  std::string searchText;
  while (articles.next()) {
    const auto& lines = articles.lines();
    if (articles.heading().empty()) continue;
    bool match;
    if (matcher.plain() && !hasBlankJoin(lines)) {
      // The article's lines lie one after another in the text: search them there. The search
      // text's first character is the first one that is not a blank.
      const std::string_view region(lines.front().data(), lines.back().data() + lines.back().size() - lines.front().data());
      const std::size_t first = region.find_first_not_of(" \t");
      match = first != std::string_view::npos && matcher.matches(region, articles.leadBytes(), first + 1);
    } else {
      searchText.clear();
      for (std::string_view line : lines) appendSearchLine(searchText, line);
      match = matcher.matches(searchText, articles.leadBytes());
    }
    if (!match) continue;
    std::wstring heading = plat::toWide(codePage, articles.heading());
    if (!heading.ends_with(L'\n')) heading += L'\n';
    results.push_back(title + L"\n");
    results.push_back(std::wstring(kPairIndent) + heading);
  }
}

std::optional<ResultPair> pairAt(const std::vector<std::wstring>& results, int index) {
  if (index < 0) return std::nullopt;
  const std::size_t first = static_cast<std::size_t>(index) & ~std::size_t{1};
  if (first + 1 >= results.size()) return std::nullopt;
  std::wstring title = results[first];
  if (!title.empty()) title.pop_back();  // its line end
  std::wstring_view heading = results[first + 1];
  if (heading.starts_with(kPairIndent)) heading.remove_prefix(kPairIndent.size());
  return ResultPair{std::move(title), lineKey(heading)};
}

}  // namespace statute
