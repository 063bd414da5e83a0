// Reading the schedule's LISP lists element by element, and the calls to kcCore's number pad and
// list picker.
#include "lisp_records.h"

#include <memory>

#include "host/acdb.h"

namespace doorwin {

namespace {

// Walks LISP argument chains as flat resbuf sequences, treating RTLB and RTLE as brackets, and
// reads them into records, count groups and number lists. Reading stops at the first element whose
// shape does not fit. Callers pass one cursor through readRecords, skipArgument and
// readCountGroups in turn, and each call moves it past the whole element it reads. The rest of the
// code fetches LISP symbols, calls LISP functions through acedInvoke and scans the drawing's block
// table. Each resbuf chain the host returns is owned by a Chain, so it is released on every return
// path.
struct ChainDeleter {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// Moves past one element: an atom, or a whole (possibly dotted) list.
void skipElement(const resbuf*& rb) {
  if (!rb) return;
  // depth counts open brackets: an atom leaves it at 0 and stops after one step, while for (A (B)
  // C) it goes 1, 2, 1, 0 and stops just past the final RTLE. A dotted pair's RTDOTE is stepped
  // over like an atom.
  int depth = 0;
  do {
    if (rb->restype == RTLB) ++depth;
    else if (rb->restype == RTLE) --depth;
    rb = rb->rbnext;
  } while (rb && depth > 0);
}

// Moves to just past the RTLE closing the list whose elements `rb` is among.
void leaveList(const resbuf*& rb) {
  while (rb && rb->restype != RTLE) skipElement(rb);
  // Steps over the closing RTLE itself; at the end of the chain the cursor stays null.
  if (rb) rb = rb->rbnext;
}

double sizeValue(const resbuf* rb) {
  if (rb->restype == RTREAL) return rb->resval.rreal;
  if (rb->restype == RTSHORT) return rb->resval.rint;
  // A size that is neither a real nor a short reads as 0.
  return 0;
}

// One record from just past its RTLB; false when its head breaks the shape.
bool readRecord(const resbuf*& rb, Record& r) {
  if (!rb || rb->restype != RTSTR) return false;
  r.number = rb->resval.rstring;
  rb = rb->rbnext;
  if (!rb || rb->restype != RTSHORT) return false;
  r.type = rb->resval.rint;
  rb = rb->rbnext;
  if (!rb || rb->restype != RTSTR) return false;
  r.material = rb->resval.rstring;
  rb = rb->rbnext;
  for (double* size : {&r.size1, &r.size2, &r.size3}) {
    if (!rb || rb->restype == RTLE) break;  // a short record: the missing sizes read as 0
    *size = sizeValue(rb);
    // skipElement is used rather than a single step, so a nested list in a size slot is passed
    // over whole and reads as 0.
    skipElement(rb);
  }
  return true;
}

}  // namespace

void skipArgument(const resbuf*& rb) { skipElement(rb); }

std::vector<Record> readRecords(const resbuf*& rb) {
  std::vector<Record> records;
  if (!rb) return records;
  if (rb->restype != RTLB) {
    rb = rb->rbnext;  // nil or an atom: no records
    return records;
  }
  rb = rb->rbnext;
  while (rb && rb->restype == RTLB) {
    // The record is read through its own cursor while rb steps over the whole record, so any
    // fields after the third size are ignored.
    const resbuf* inside = rb->rbnext;
    Record r;
    // A malformed record ends the reading, and the records before it are kept.
    if (!readRecord(inside, r)) break;
    records.push_back(std::move(r));
    skipElement(rb);
  }
  // Whether the loop ended normally or early, this moves rb past the outer list's RTLE, so the
  // caller's next argument starts there.
  leaveList(rb);
  return records;
}

std::vector<std::wstring> scheduleNumbers() {
  std::vector<std::wstring> numbers;
  resbuf* value = nullptr;
  if (acedGetSym(L"dw_db", &value) != RTNORM) return numbers;
  Chain owner(value);
  const resbuf* rb = value;
  // Expects ((number ...) (number ...) ...); only each sublist's first element is taken, and the
  // scan stops at the first sublist that does not start with a string.
  if (!rb || rb->restype != RTLB) return numbers;
  for (rb = rb->rbnext; rb && rb->restype == RTLB; skipElement(rb)) {
    const resbuf* first = rb->rbnext;
    if (!first || first->restype != RTSTR) break;
    numbers.push_back(first->resval.rstring);
  }
  return numbers;
}

std::vector<CountGroup> readCountGroups(const resbuf*& rb) {
  std::vector<CountGroup> groups;
  if (!rb || rb->restype != RTLB) return groups;
  rb = rb->rbnext;
  while (rb && rb->restype == RTLB) {
    const resbuf* inside = rb->rbnext;
    if (!inside || inside->restype != RTSTR) break;  // a group starts with its label
    CountGroup group;
    // E.g. ("A" ("1F" 3) ("2F" 2)) gives {("1F",3), ("2F",2)}; the label is checked but not kept.
    for (inside = inside->rbnext; inside && inside->restype == RTLB; inside = inside->rbnext) {
      const resbuf* place = inside->rbnext;
      const resbuf* count = place ? place->rbnext : nullptr;
      const resbuf* end = count ? count->rbnext : nullptr;
      // Each pair must be exactly a string, a short and the closing RTLE; a dotted pair or an
      // extra element ends the group with the pairs read so far. Setting inside to end lets the
      // loop step land on the next pair's RTLB.
      if (!place || place->restype != RTSTR || !count || count->restype != RTSHORT || !end ||
          end->restype != RTLE)
        break;
      group.emplace_back(place->resval.rstring, count->resval.rint);
      inside = end;
    }
    groups.push_back(std::move(group));
    skipElement(rb);
  }
  leaveList(rb);
  return groups;
}

bool countSummaryWanted() {
  resbuf* value = nullptr;
  if (acedGetSym(L"C_SDD", &value) != RTNORM) return false;
  Chain owner(value);
  // Any value other than nil counts.
  return value && value->restype != RTNIL;
}

std::wstring userFolder() {
  resbuf* value = nullptr;
  if (acedGetSym(L"kusr", &value) != RTNORM) return {};
  Chain owner(value);
  return value && value->restype == RTSTR ? value->resval.rstring : L"";
}

bool hostMatch(std::wstring_view text, std::wstring_view pattern) {
  // The views are copied into strings so that the host receives null-terminated text.
  return acutWcMatch(std::wstring(text).c_str(), std::wstring(pattern).c_str()) == RTNORM;
}

std::optional<double> askNumber(double current, bool aboveZero) {
  // Calls the LISP function c:digit with the current value and 1 or 0 for aboveZero; only a real
  // result counts as an answer.
  Chain call(acutBuildList(RTSTR, L"c:digit", RTSHORT, 3, RTREAL, current, RTSHORT, aboveZero ? 1 : 0, 0));
  resbuf* result = nullptr;
  if (acedInvoke(call.get(), &result) != RTNORM) return std::nullopt;
  Chain owner(result);
  if (!result || result->restype != RTREAL) return std::nullopt;
  return result->resval.rreal;
}

std::optional<std::wstring> pickListEntry(const std::wstring& title, const std::wstring& path) {
  Chain call(acutBuildList(RTSTR, L"k_listsel", RTSTR, title.c_str(), RTSTR, path.c_str(), 0));
  resbuf* result = nullptr;
  if (acedInvoke(call.get(), &result) != RTNORM) return std::nullopt;
  Chain owner(result);
  if (!result || result->restype != RTSTR) return std::nullopt;
  return std::wstring(result->resval.rstring);
}

namespace {
// The group of a DXF code in a record's chain (codes 2 and 4 hold texts).
const resbuf* group(const resbuf* rb, int code) {
  // Returns the first node with that DXF code, or null.
  for (; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}
}  // namespace

std::vector<CombinedBlock> combinedBlocks() {
  std::vector<CombinedBlock> blocks;
  for (bool first = true;; first = false) {
    // Passing true on the first call starts from the table's first record; each record chain is
    // released at the end of its iteration, including when the block is skipped.
    Chain record(acdbTblNext(L"BLOCK", first));
    if (!record) break;
    const resbuf* name = group(record.get(), 2);
    if (!name || !hostMatch(name->resval.rstring, kCombinedBlockPattern)) continue;
    const resbuf* comments = group(record.get(), 4);
    // A block without group 4 gets empty comments.
    blocks.push_back({name->resval.rstring, comments ? comments->resval.rstring : L""});
  }
  return blocks;
}

int drawingUnits() {
  resbuf value{};
  // Gives 0 when the variable cannot be read or is not a short.
  if (acedGetVar(L"insunits", &value) != RTNORM || value.restype != RTSHORT) return 0;
  return value.resval.rint;
}

}  // namespace doorwin
