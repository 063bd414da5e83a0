// Keywords of the command line's prompts, as initget lists them and as the host's commands offer
// them: "Wall Door", "LType" (the capitals are the abbreviation), "LTYPE,LT" (an explicit
// abbreviation), and "Local ... _Global ..." (names a program gets whatever language is shown).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct Keyword {
  std::wstring name;  // as listed: what a local answer returns
  std::wstring abbreviation;  // upper case; empty: the whole name must be typed
  std::wstring global;  // what the answer returns when the list has global names
};

// The keywords of an initget list; empty for an empty list.
std::vector<Keyword> parseKeywords(std::wstring_view list);

// The keyword an answer names, or null: the abbreviation, or at least as much of the name as
// reaches its last capital; "_" before an answer names a global keyword.
const Keyword* findKeyword(std::wstring_view answer, const std::vector<Keyword>& keywords);

// True when `answer` names `keyword` (given in the capitals form, "BEgin"): the rule above.
bool matchesKeyword(std::wstring_view answer, std::wstring_view keyword);

}  // namespace host
