// The schedule's shapes at the LISP boundary: record lists, the numbers of the schedule symbol
// dw_db, the count groups of the browser, and the symbols the dialogs consult. Malformed lists are
// read up to the first element that breaks the shape, as the LISP programs expect.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/ads.h"
#include "schedule.h"

namespace doorwin {

// A record list starting at `rb` (nil gives none); `rb` moves past the whole list, so the next
// argument can be read even when the records stopped early.
std::vector<Record> readRecords(const resbuf*& rb);

// Moves past one argument: an atom, or a whole list.
void skipArgument(const resbuf*& rb);

// The numbers of the records of dw_db, in list order; none when the symbol cannot be read.
std::vector<std::wstring> scheduleNumbers();

// Where openings are and how many: one sequence of (place, count) for each group.
using CountGroup = std::vector<std::pair<std::wstring, int>>;
std::vector<CountGroup> readCountGroups(const resbuf*& rb);

// True when C_SDD holds a value: the browser sums each record on its own line.
bool countSummaryWanted();
// The user folder of the LISP symbol kusr, empty when it is not a text.
std::wstring userFolder();

// The host's wildcard match, for the schedule's checks.
bool hostMatch(std::wstring_view text, std::wstring_view pattern);

// Calls into kcCore: the number pad (above zero for a height, zero or more for a sill) and the
// material list. None when the user cancels or the call fails.
std::optional<double> askNumber(double current, bool aboveZero);
std::optional<std::wstring> pickListEntry(const std::wstring& title, const std::wstring& path);

}  // namespace doorwin

namespace doorwin {

// A combined door and window block of the drawing: its name and comments.
struct CombinedBlock {
  std::wstring name, comments;
};
// The blocks of the current drawing whose names match "$PCB###-*", in block table order.
std::vector<CombinedBlock> combinedBlocks();
// The drawing's INSUNITS setting.
int drawingUnits();

}  // namespace doorwin
