// Keyword lists and abbreviations, shared by initget, the input functions and the host's commands.
#include "keywords.h"

#include <cwctype>

namespace host {

namespace {

std::vector<std::wstring> words(std::wstring_view text) {
  std::vector<std::wstring> out;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(L" \t\n", at)) != std::wstring_view::npos) {
    std::size_t end = text.find_first_of(L" \t\n", at);
    if (end == std::wstring_view::npos) end = text.size();
    out.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

std::wstring upper(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = std::towupper(c);
  return out;
}

bool sameText(std::wstring_view a, std::wstring_view b) { return upper(a) == upper(b); }

// A keyword in the capitals form: its capitals are the abbreviation; a name without capitals,
// or all in capitals, must be typed whole.
Keyword fromCapitals(std::wstring name) {
  Keyword k{name, L"", name};
  std::wstring capitals;
  for (wchar_t c : name)
    if (std::iswupper(c) || std::iswdigit(c)) capitals += c;
  if (capitals.size() < name.size()) k.abbreviation = capitals;
  return k;
}

// True when the answer names the keyword: its abbreviation, or a prefix of its name reaching the
// name's last capital.
bool names(std::wstring_view answer, const Keyword& k) {
  if (answer.empty()) return false;
  if (!k.abbreviation.empty() && sameText(answer, k.abbreviation)) return true;
  if (answer.size() > k.name.size() || !sameText(answer, std::wstring_view(k.name).substr(0, answer.size())))
    return false;
  std::size_t needed = k.name.size();
  if (!k.abbreviation.empty()) {
    needed = 0;
    for (std::size_t i = 0; i < k.name.size(); ++i)
      if (std::iswupper(k.name[i]) || std::iswdigit(k.name[i])) needed = i + 1;
    if (needed == 0) needed = k.name.size();  // "wall,w": the abbreviation or the whole name
  }
  return answer.size() >= needed;
}

}  // namespace

std::vector<Keyword> parseKeywords(std::wstring_view list) {
  std::vector<Keyword> keywords;
  std::vector<std::wstring> globals;
  bool inGlobals = false;
  for (std::wstring word : words(list)) {
    if (word[0] == L'_') {
      inGlobals = true;
      word.erase(0, 1);
      if (word.empty()) continue;
    }
    if (inGlobals) {
      globals.push_back(word);
      continue;
    }
    std::size_t comma = word.find(L',');
    if (comma == std::wstring::npos) {
      keywords.push_back(fromCapitals(word));
    } else {  // "LTYPE,LT": the name, then its abbreviation
      std::wstring name = word.substr(0, comma);
      keywords.push_back({name, upper(word.substr(comma + 1)), name});
    }
  }
  for (std::size_t i = 0; i < keywords.size() && i < globals.size(); ++i) keywords[i].global = globals[i];
  return keywords;
}

const Keyword* findKeyword(std::wstring_view answer, const std::vector<Keyword>& keywords) {
  bool global = !answer.empty() && answer[0] == L'_';
  if (global) answer.remove_prefix(1);
  for (const Keyword& k : keywords) {
    if (global ? names(answer, fromCapitals(k.global)) || sameText(answer, k.global) : names(answer, k)) return &k;
  }
  // An untranslated list: the global names answer for the local ones too.
  if (!global) return nullptr;
  for (const Keyword& k : keywords)
    if (names(answer, k)) return &k;
  return nullptr;
}

bool matchesKeyword(std::wstring_view answer, std::wstring_view keyword) {
  if (!answer.empty() && answer[0] == L'_') answer.remove_prefix(1);
  return names(answer, fromCapitals(std::wstring(keyword)));
}

}  // namespace host
