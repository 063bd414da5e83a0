// Case data as the register keeps it: values set between apostrophes in statements, the two
// spellings of a case folder, the case name's three pieces in a case's PROJECT row, and the
// drawing files of a case folder that have no record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace casemgr {

// A value for a statement, between apostrophes: an apostrophe inside it is written twice, as
// SQL reads it, so a name like O'Brien is stored whole and never ends the text early.
std::wstring sqlText(std::wstring_view value);

// The folder with every "/" turned into "\" (backslashes), or every "\" into "/".
std::wstring withBackslashes(std::wstring_view folder);
std::wstring withSlashes(std::wstring_view folder);

constexpr std::size_t kPieceLength = 20;

// True when the boundary `b` of a piece falls inside a two-byte character: counting 2 for each
// character above code 160 and 1 for the others (past the end: code 0) from position 0 while
// the count is below b, the count ends at b + 1.
bool straddles(std::wstring_view name, std::size_t b);
// The case name's three consecutive pieces of 20 characters, or 19 where the piece's end would
// straddle; what follows the third piece is not kept.
std::vector<std::wstring> splitCaseName(std::wstring_view name);

// Names of drawings sorted in descending order of their character codes.
void sortDescending(std::vector<std::wstring>& names);
// Removes from `names` (sorted descending) those that a record's file matches, ignoring case.
void removeRecorded(std::vector<std::wstring>& names, const std::vector<std::wstring>& recordFiles);

}  // namespace casemgr
