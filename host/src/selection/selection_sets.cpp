// Selection sets: the table of sets, ssget's modes and the acedSS* functions the modules call.
// Sets hold entity names in the order they were selected, each name once.
#include "host/selection.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "entity_shape.h"
#include "filter.h"
#include "host/acedss.h"

namespace host::selection {

namespace {

// The table's record of one set. The weak pointer lets a set die once LISP drops it; `held` is a
// strong reference that keeps it alive while a module has its name, set by hold and cleared by
// release.
struct Entry {
  std::weak_ptr<lisp::PickSet> set;
  SetPtr held;  // while a module holds it
};

// Sets by id. Entries whose set has died stay here until newSet's sweep removes them.
std::unordered_map<std::int64_t, Entry>& table() {
  static std::unordered_map<std::int64_t, Entry> t;
  return t;
}

// The interactive picker installed by setPicker. Until one is installed it is empty, and a pick
// with no points then selects nothing.
Picker& picker() {
  static Picker p;
  return p;
}

// The pick-first set. It is a strong reference, so the set stays alive while it is pick-first.
// Mode "I" reads it.
SetPtr& firstSet() {
  static SetPtr s;
  return s;
}

// The previous selection of each open drawing, forgotten when the drawing closes.
class PreviousSets : public DatabaseReactor {
 public:
  // The class registers as the drawing's reactor only on the first remember for that drawing.
  // Later calls just replace the list, so the reactor is never added twice.
  void remember(Database& db, std::vector<ObjectId> names) {
    if (!sets_.count(&db)) db.addReactor(this);
    sets_[&db] = std::move(names);
  }
  // Returns a copy. A drawing with no remembered selection gives an empty list.
  std::vector<ObjectId> of(const Database& db) const {
    auto it = sets_.find(&db);
    return it == sets_.end() ? std::vector<ObjectId>{} : it->second;
  }
  // Dropping the entry when the drawing closes means a later drawing at the same address starts
  // with no previous set. It also means remember registers the reactor again for that drawing.
  void goodbye(Database& db) override { sets_.erase(&db); }

 private:
  // Keyed by the database's address.
  std::map<const Database*, std::vector<ObjectId>> sets_;
};

PreviousSets& previous() {
  static PreviousSets* p = new PreviousSets;  // outlives every drawing
  return *p;
}

// A main entity of the drawing, as ssget may select it: live, and no vertex, attribute or
// sequence end (those come with their parent).
bool selectable(const Database& db, ObjectId id) {
  // Null, erased and non-entity objects fail. For example, a lone ATTRIB is never selected by
  // itself.
  const Object* obj = db.object(id);
  if (!obj || obj->erased || !obj->isEntity()) return false;
  return obj->type != L"VERTEX" && obj->type != L"ATTRIB" && obj->type != L"SEQEND";
}

// Walks the entity chain from firstEntity until nextEntity gives a null id. Sets therefore keep
// drawing order.
std::vector<ObjectId> allEntities(const Database& db) {
  std::vector<ObjectId> out;
  for (ObjectId id = db.firstEntity(); id; id = db.nextEntity(id))
    if (selectable(db, id)) out.push_back(id);
  return out;
}


// Candidates of a mode before the filter; nullopt for an unknown mode or missing points.
std::optional<std::vector<ObjectId>> candidates(const Database& db, const std::wstring& mode,
                                                const std::vector<Point>& pts, bool& cancelled) {
  // Only one mode branch runs, so `out` is empty when each branch starts. The `shapes` helper
  // fills and returns this same vector.
  std::vector<ObjectId> out;
  auto shapes = [&](auto keep) {
    for (ObjectId id : allEntities(db))
      if (keep(shapeOf(db, id))) out.push_back(id);
    return out;
  };
  // "X" ignores any points it is given.
  if (mode == L"X") return allEntities(db);
  if (mode == L"L") {
    // If the last entity is, say, a SEQEND, the result is empty rather than the entity before it.
    ObjectId last = db.lastEntity();
    if (last && selectable(db, last)) out.push_back(last);
    return out;
  }
  if (mode == L"P") {
    // The previous set is checked again because its entities may have been erased since it was
    // remembered.
    for (ObjectId id : previous().of(db))
      if (selectable(db, id)) out.push_back(id);
    return out;
  }
  // No pick-first set gives an empty result, which select reports as Empty.
  if (mode == L"I") {
    if (SetPtr s = firstSet())
      for (ObjectId id : s->names)
        if (selectable(db, id)) out.push_back(id);
    return out;
  }
  if (mode == L"W" || mode == L"C") {
    // "W" and "C" need exactly two corners. One or three points give nullopt, which becomes
    // BadMode.
    if (pts.size() != 2) return std::nullopt;
    Rect r = rectOf(pts[0], pts[1]);
    if (mode == L"W") return shapes([&](const Shape& s) { return inside(s, r); });
    return shapes([&](const Shape& s) { return crosses(s, r); });
  }
  if (mode == L"WP" || mode == L"CP") {
    // A polygon needs at least three points; a fence (below) needs at least two.
    if (pts.size() < 3) return std::nullopt;
    if (mode == L"WP") return shapes([&](const Shape& s) { return insidePolygon(s, pts); });
    return shapes([&](const Shape& s) { return crossesPolygon(s, pts); });
  }
  if (mode == L"F") {
    if (pts.size() < 2) return std::nullopt;
    return shapes([&](const Shape& s) { return crossesFence(s, pts); });
  }
  // An empty mode with one point picks at that point. With no points the picker is asked. Any
  // other point count is refused, and so is a point given with ":S" or ":E".
  if (mode.empty() || mode == L":S" || mode == L":E" || mode == L":S:E" || mode == L":E:S") {
    if (mode.empty() && pts.size() == 1) {  // a pick at a given point
      if (auto id = entityAt(db, pts[0])) out.push_back(*id);
      return out;
    }
    if (!pts.empty()) return std::nullopt;
    // With no picker installed the result is empty, which select reports as Empty, not Cancelled.
    if (!picker()) return out;
    // The request's flag is set when the mode contains ":S". That covers ":S", ":S:E" and ":E:S".
    auto picked = picker()(PickRequest{mode.find(L":S") != std::wstring::npos});
    // A picker returning nullopt means the user cancelled. select checks `cancelled` only after it
    // has checked the mode.
    if (!picked) {
      cancelled = true;
      return out;
    }
    for (ObjectId id : *picked)
      if (selectable(db, id)) out.push_back(id);
    return out;
  }
  // Unknown modes end up here and become BadMode.
  return std::nullopt;
}

// The mode without its "_" prefix, upper-cased.
std::wstring normalizedMode(std::wstring mode) {
  // Only one leading underscore is stripped. For example, "_wp" becomes "WP", but "__W" becomes
  // "_W", which is unknown.
  if (!mode.empty() && mode[0] == L'_') mode.erase(0, 1);
  return upper(mode);
}

}  // namespace

// The entity nearest to p within the pick distance; the latest drawn wins a tie.
std::optional<ObjectId> entityAt(const Database& db, const Point& p) {
  // bestD starts at the pick distance, and `<=` lets a later entity at an equal distance replace
  // an earlier one. Shapes for which distanceTo gives no value are skipped.
  std::optional<ObjectId> best;
  double bestD = pickDistance(db);
  for (ObjectId id : allEntities(db)) {
    auto d = distanceTo(shapeOf(db, id), p);
    if (d && *d <= bestD) {
      best = id;
      bestD = *d;
    }
  }
  return best;
}

SetPtr newSet(std::vector<ObjectId> names) {
  // Ids start at 1 and only grow, so an id is never given to two sets in one run.
  static std::int64_t nextId = 1;
  auto set = std::make_shared<lisp::PickSet>();
  set->id = nextId++;
  set->names = std::move(names);
  // forget the table's dead entries now and then, so it never grows with the sets LISP dropped
  if (table().size() > 64 && set->id % 64 == 0)
    std::erase_if(table(), [](const auto& e) { return e.second.set.expired(); });
  // Stored unheld, so whoever holds the returned pointer decides how long the set lives.
  table()[set->id] = Entry{set, nullptr};
  return set;
}

// Gives null both for an id never issued and for a set that has since died.
SetPtr find(std::int64_t id) {
  auto it = table().find(id);
  return it == table().end() ? nullptr : it->second.set.lock();
}

// Replaces the entry with one that also owns the set. A null set is ignored.
void hold(const SetPtr& set) {
  if (set) table()[set->id] = Entry{set, set};
}

// Fails for an unknown id or a dead set. Otherwise it drops only the module's strong reference, so
// the set lives on while LISP or pick-first still holds it.
bool release(std::int64_t id) {
  auto it = table().find(id);
  if (it == table().end() || it->second.set.expired()) return false;
  it->second.held.reset();
  return true;
}

void setPicker(Picker p) { picker() = std::move(p); }

SetPtr pickFirst() { return firstSet(); }
void setPickFirst(SetPtr set) { firstSet() = std::move(set); }

// PICKBOX, at least 1. For example, PICKBOX 0 gives a pick distance of 1.
double pickDistance(const Database& db) { return std::max(1, db.vars().getInt(L"PICKBOX")); }

// The order of the checks decides the status. No drawing gives Empty, then a bad filter, then a
// bad mode, then a cancel. Duplicates are dropped keeping the first occurrence: candidates 5, 7, 5
// become 5, 7. Only a non-empty result is remembered as the previous selection and becomes a set.
SelectStatus select(const SelectArgs& args, SetPtr& out) {
  Database* db = currentDatabase();
  if (!db) return SelectStatus::Empty;
  std::optional<Filter> filter = Filter::parse(args.filter);
  if (!filter) return SelectStatus::BadFilter;
  bool cancelled = false;
  auto found = candidates(*db, normalizedMode(args.mode), args.points, cancelled);
  if (!found) return SelectStatus::BadMode;
  if (cancelled) return SelectStatus::Cancelled;
  std::vector<ObjectId> names;
  for (ObjectId id : *found)
    if (filter->matches(*db, id) && std::find(names.begin(), names.end(), id) == names.end()) names.push_back(id);
  if (names.empty()) return SelectStatus::Empty;
  previous().remember(*db, names);
  out = newSet(std::move(names));
  return SelectStatus::Ok;
}

}  // namespace host::selection

// ---- the module interface

namespace {

using host::selection::SetPtr;

// The first element of an ads_name is the set's id. A null name gives null.
SetPtr setOf(const ads_name ss) { return ss ? host::selection::find(ss[0]) : nullptr; }

// Slot 0 holds the set id and slot 1 is zeroed.
void nameOf(const SetPtr& set, ads_name out) {
  out[0] = set->id;
  out[1] = 0;
}

// The points a module passes: a window's two ads_points, or a resbuf chain of points.
std::vector<host::Point> chainPoints(const void* pt) {
  // Keeps only the point entries of the chain and skips the rest. A 2D point gets z 0.
  std::vector<host::Point> out;
  for (auto rb = static_cast<const resbuf*>(pt); rb; rb = rb->rbnext)
    if (rb->restype == RTPOINT || rb->restype == RT3DPOINT)
      out.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], rb->restype == RT3DPOINT ? rb->resval.rpoint[2] : 0});
  return out;
}

// Reads three reals from the ads_point.
host::Point pointOf(const void* pt) {
  auto p = static_cast<const ads_real*>(pt);
  return {p[0], p[1], p[2]};
}

}  // namespace

int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss) {
  using namespace host::selection;
  if (!ss) return RTERROR;
  SelectArgs args;
  args.mode = str ? str : L"";
  args.filter = filter;
  // The mode is normalized here only to decide how pt1 is read. args.mode keeps the caller's text,
  // and select normalizes it again.
  std::wstring mode = host::upper(args.mode);
  if (!mode.empty() && mode[0] == L'_') mode.erase(0, 1);
  // For polygon and fence modes, pt1 is a resbuf chain and pt2 is ignored. For other modes, each
  // non-null pointer is one point.
  if (mode == L"WP" || mode == L"CP" || mode == L"F") {
    args.points = chainPoints(pt1);
  } else {
    if (pt1) args.points.push_back(pointOf(pt1));
    if (pt2) args.points.push_back(pointOf(pt2));
  }
  SetPtr set;
  switch (select(args, set)) {
    case SelectStatus::Ok:
      // Holding the set keeps it alive after this function's pointer goes away, until the module
      // calls acedSSFree.
      hold(set);
      nameOf(set, ss);
      return RTNORM;
    case SelectStatus::Cancelled:
      return RTCAN;
    // Empty, BadFilter and BadMode all come back as RTERROR.
    default:
      return RTERROR;
  }
}

int acedSSFree(const ads_name ss) { return ss && host::selection::release(ss[0]) ? RTNORM : RTERROR; }

int acedSSLength(const ads_name ss, std::int32_t* len) {
  SetPtr set = setOf(ss);
  if (!set || !len) return RTERROR;
  *len = static_cast<std::int32_t>(set->names.size());
  return RTNORM;
}

// An index outside 0 to length-1 gives RTERROR, unlike ssname, which returns nil.
int acedSSName(const ads_name ss, std::int32_t i, ads_name entres) {
  SetPtr set = setOf(ss);
  if (!set || !entres || i < 0 || static_cast<std::size_t>(i) >= set->names.size()) return RTERROR;
  entres[0] = set->names[i];
  entres[1] = 0;
  return RTNORM;
}

// A null ename returns the set unchanged, or a new empty set. A null ss makes a new held set. A
// name that does not match a live set gives RTERROR. An entity already in the set is not added
// again.
int acedSSAdd(const ads_name ename, const ads_name ss, ads_name result) {
  if (!result) return RTERROR;
  host::Database* db = host::currentDatabase();
  if (ename) {
    const host::Object* obj = db ? db->object(ename[0]) : nullptr;
    if (!obj || !obj->isEntity()) return RTERROR;
  }
  SetPtr set = ss ? setOf(ss) : nullptr;
  if (ss && !set) return RTERROR;
  if (!set) {
    set = host::selection::newSet();
    host::selection::hold(set);
  }
  if (ename && std::find(set->names.begin(), set->names.end(), ename[0]) == set->names.end())
    set->names.push_back(ename[0]);
  nameOf(set, result);
  return RTNORM;
}

// Removing an entity that is not in the set is an error.
int acedSSDel(const ads_name ename, const ads_name ss) {
  SetPtr set = setOf(ss);
  if (!set || !ename) return RTERROR;
  auto it = std::find(set->names.begin(), set->names.end(), ename[0]);
  if (it == set->names.end()) return RTERROR;
  set->names.erase(it);
  return RTNORM;
}

int acedSSMemb(const ads_name ename, const ads_name ss) {
  SetPtr set = setOf(ss);
  if (!set || !ename) return RTERROR;
  return std::find(set->names.begin(), set->names.end(), ename[0]) != set->names.end() ? RTNORM : RTERROR;
}

// A null pset clears pick-first. An unknown name leaves pick-first as it was and gives RTERROR.
// The second argument is ignored.
int acedSSSetFirst(const ads_name pset, const ads_name) {
  SetPtr set = pset ? setOf(pset) : nullptr;
  if (pset && !set) return RTERROR;
  host::selection::setPickFirst(set);
  return RTNORM;
}

// The pick set comes back as a new RTPICKS resbuf with the set id in rlname[0]. Both outputs stay
// null when there is nothing to return.
int acedSSGetFirst(resbuf** gset, resbuf** pset) {
  if (gset) *gset = nullptr;  // no grips here: the host has no view to show them in
  if (pset) {
    *pset = nullptr;
    if (SetPtr set = host::selection::pickFirst()) {
      *pset = acutNewRb(RTPICKS);
      (*pset)->resval.rlname[0] = set->id;
    }
  }
  return RTNORM;
}
