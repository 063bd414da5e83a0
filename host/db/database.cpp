// The drawing database: object creation with process-unique ids and per-drawing handles, the
// entmake / entmod / entdel / entget semantics over the DXF layouts of kinds.cpp, the model-space
// order, symbol tables, dictionaries and reactors. A refused change leaves the drawing as it was.
#include "db/database.h"

#include <algorithm>
#include <atomic>
#include <cwchar>

#include "db/undo.h"
#include "host/dbobjects.h"
#include "kinds.h"
#include "platform/format.h"

namespace host {
namespace {

// Ids come from one atomic counter shared by every Database in the process and start at 1, so 0
// can serve as "no object" in every lookup below, and an id is never handed out twice, even after
// drop.
std::atomic<ObjectId> gNextId{1};
// This is the drawing that currentDatabase returns; the destructor clears it when it points at the
// drawing being destroyed.
Database* gCurrent = nullptr;

// Groups the chain may carry that the database sets itself: name, kind, handle, owner, markers.
bool setByDatabase(short code) {
  // splitGroups strips these codes before fillGroups sees the list, so a caller's -1, 0, 5, 330,
  // 100 or 102 never overwrite what the database keeps; modify reads -1, 0 and 5 itself before
  // splitting.
  return code == -1 || code == 0 || code == 5 || code == 330 || code == 100 || code == 102;
}

// Splits an entmake / entmod list into the kind's own groups and the extended data (-3 on).
void splitGroups(const Groups& groups, Groups& body, Groups& xdata) {
  // xd is the first -3 group or end; the -3 group itself goes to xdata, which is why setXdata
  // starts reading at index 1, and a list without -3 gives an empty xdata.
  auto xd = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.code == -3; });
  for (auto it = groups.begin(); it != xd; ++it)
    if (!setByDatabase(it->code)) body.push_back(*it);
  xdata.assign(xd, groups.end());
}

// Only the first group with the code is looked at; if that group holds a non-text value the result
// is null, even when a later group with the same code holds text.
const std::wstring* textOf(const Groups& groups, short code) {
  for (const Group& g : groups)
    if (g.code == code) return std::get_if<std::wstring>(&g.value);
  return nullptr;
}

// True when the extended-data items have legal codes and balanced 1002 braces.
bool validItems(const Groups& items) {
  // depth counts open 1002 braces: "{", "{", "}", "}" runs 1, 2, 1, 0 and passes; a leading "}"
  // drops to -1 and fails at once; a lone "{" ends at 1 and fails.
  int depth = 0;
  for (const Group& g : items) {
    // 1001 is refused here because setXdata uses it as the separator between applications, so it
    // can never appear among one application's items.
    if (g.code < 1000 || g.code > 1071 || g.code == 1001 || !valueFits(g.code, g.value)) return false;
    if (g.code == 1002) {
      const auto& s = std::get<std::wstring>(g.value);
      if (s == L"{") ++depth;
      else if (s == L"}" && --depth < 0) return false;
      else if (s != L"{" && s != L"}") return false;
    }
  }
  return depth == 0;
}

// True when tblsearch and tblnext show the record: live, and not the model or paper space block.
bool listed(const Object& rec) {
  // The comparison is on the upper-cased name, so "*Model_Space" as the constructor spells it is
  // hidden as well.
  std::wstring name = upper(rec.text(2));
  return !rec.erased && name != L"*MODEL_SPACE" && name != L"*PAPER_SPACE";
}

// Each name gets a TABLE object in the constructor, and tables_ is keyed by these upper-case
// spellings, which table() relies on because it upper-cases the name it looks up.
const wchar_t* const kTables[] = {L"APPID", L"BLOCK", L"DIMSTYLE", L"LAYER", L"LTYPE", L"STYLE", L"UCS", L"VIEW"};

}  // namespace

// ---- objects

bool Object::isEntity() const {
  // An object with no kind counts as no entity.
  return kind && (kind->category == Category::Entity || kind->category == Category::SubEntity ||
                  kind->category == Category::SeqEnd);
}

// Only the fixed groups are searched, not the repeating records, and the first group with the code
// wins.
const Value* Object::find(short code) const {
  for (const Group& g : fixed)
    if (g.code == code) return &g.value;
  return nullptr;
}

// A missing or non-text group gives an empty string, which callers treat as an absent name or
// layer.
std::wstring Object::text(short code) const {
  const Value* v = find(code);
  const auto* s = v ? std::get_if<std::wstring>(v) : nullptr;
  return s ? *s : std::wstring();
}

// Upper-case hex without leading zeros, e.g. 255 gives "FF"; idOfHandle reads either case back.
std::wstring handleText(std::uint64_t handle) {
  return plat::format(L"%llX", static_cast<unsigned long long>(handle));
}

Database* currentDatabase() { return gCurrent; }
void setCurrentDatabase(Database* db) { gCurrent = db; }

// ---- a new drawing

Database::Database() : vars_(*this) {
  const Kind& tableKind = *findKind(L"TABLE");
  for (const wchar_t* name : kTables) {
    // Table objects have owner 0 and are reachable only through tables_.
    Object& t = create(tableKind, 0);
    fillGroups(tableKind, {{2, std::wstring(name)}}, t, vars_);
    tables_[name].id = t.id;
  }
  // The name group is put first, then addRecord picks the record kind by the table name.
  auto add = [&](const wchar_t* table, const wchar_t* name, Groups more = {}) {
    more.insert(more.begin(), {2, std::wstring(name)});
    addRecord(table, more);
  };
  add(L"LTYPE", L"ByBlock");
  add(L"LTYPE", L"ByLayer");
  add(L"LTYPE", L"Continuous", {{3, std::wstring(L"Solid line")}});
  add(L"LAYER", L"0");
  add(L"STYLE", L"Standard", {{3, std::wstring(L"arial.ttf")}});
  add(L"APPID", L"ACAD");
  add(L"DIMSTYLE", L"ISO-25");
  add(L"DIMSTYLE", L"Standard");
  // Block records go through makeBlock, which opens and at once closes an empty definition.
  add(L"BLOCK", L"*Model_Space");
  add(L"BLOCK", L"*Paper_Space");
  // modelSpace_ is the owner makeEntity uses for every entity made outside a block definition.
  modelSpace_ = record(L"BLOCK", L"*Model_Space");

  // the named object dictionary with the layouts and the standard multiline style
  const Kind& dict = *findKind(L"DICTIONARY");
  // The named object dictionary has owner 0 and belongs to no table; namedObjects_ is the only way
  // to reach it.
  Object& nod = create(dict, 0);
  fillGroups(dict, {}, nod, vars_);
  namedObjects_ = nod.id;
  // With no (0 . kind) group addObject makes a plain DICTIONARY under each key.
  for (const wchar_t* name : {L"ACAD_GROUP", L"ACAD_LAYOUT", L"ACAD_MLINESTYLE"})
    addObject(namedObjects_, name, {});
  // Prepends the (0 . kind) group that addObject reads to choose the kind.
  auto object = [](const wchar_t* kind, Groups groups) {
    groups.insert(groups.begin(), {0, std::wstring(kind)});
    return groups;
  };
  ObjectId layouts = dictionaryEntry(namedObjects_, L"ACAD_LAYOUT");
  addObject(layouts, L"Model", object(L"LAYOUT", {{1, std::wstring(L"Model")}}));
  addObject(layouts, L"Layout1", object(L"LAYOUT", {{1, std::wstring(L"Layout1")}, {71, short(1)}}));
  // This MLINESTYLE entry is the one fill looks up by style name to set a multiline's 340
  // reference.
  addObject(dictionaryEntry(namedObjects_, L"ACAD_MLINESTYLE"), L"Standard",
            object(L"MLINESTYLE", {{2, std::wstring(L"Standard")}, {49, 0.5}, {49, -0.5}}));
  // the journal starts with the finished template: a new drawing has nothing to undo
  undo_ = std::make_unique<UndoJournal>(*this);
  // undo_ is still null through everything above, so create and the table changes record nothing
  // in a journal.
  api_ = std::make_unique<AcDbDatabase>(*this);
}

Database::~Database() {
  // Reactors hear goodbye while the drawing is still whole; notify works on a copy of the list, so
  // a reactor may unregister from within goodbye.
  notify([&](DatabaseReactor* r) { r->goodbye(*this); });
  if (gCurrent == this) gCurrent = nullptr;
}

// The object enters objects_ and byHandle_ before it is filled or committed, so each caller must
// drop it when filling fails. The handle counter advances even for objects later dropped, so a
// handle is not reused by create.
Object& Database::create(const Kind& kind, ObjectId owner) {
  auto obj = std::make_unique<Object>();
  obj->id = gNextId++;
  obj->handle = nextHandle_++;
  obj->type = kind.name;
  obj->kind = &kind;
  obj->owner = owner;
  Object& ref = *obj;
  lastCreated_ = ref.id;
  byHandle_[ref.handle] = ref.id;
  objects_[ref.id] = std::move(obj);
  if (undo_) undo_->objectMade(ref.id);
  return ref;
}

// Forgets an object that was never committed to the drawing.
void Database::drop(ObjectId id) {
  // An unknown id is ignored; the journal is told so it stops tracking an object that never joined
  // the drawing.
  auto it = objects_.find(id);
  if (it == objects_.end()) return;
  byHandle_.erase(it->second->handle);
  objects_.erase(it);
  if (undo_) undo_->objectDropped(id);
}

// Returns erased objects too; live below is the variant that hides them.
const Object* Database::object(ObjectId id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.get();
}

Object* Database::live(ObjectId id) {
  auto it = objects_.find(id);
  return it == objects_.end() || it->second->erased ? nullptr : it->second.get();
}

// At most 16 hex digits, so the value fits in 64 bits; "1F" gives 31. Empty text or any non-hex
// character gives 0. Erased objects stay in byHandle_, so their handles still resolve.
ObjectId Database::idOfHandle(std::wstring_view hex) const {
  if (hex.empty() || hex.size() > 16) return 0;
  std::uint64_t h = 0;
  for (wchar_t c : hex) {
    int d = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10
          : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
    if (d < 0) return 0;
    h = h * 16 + d;
  }
  auto it = byHandle_.find(h);
  return it == byHandle_.end() ? 0 : it->second;
}

// ---- reactors

void Database::addReactor(DatabaseReactor* reactor) {
  // Null and already registered reactors are ignored, so each reactor hears an event once.
  if (reactor && std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end())
    reactors_.push_back(reactor);
}

void Database::removeReactor(DatabaseReactor* reactor) {
  // An unregistered reactor is ignored.
  reactors_.erase(std::remove(reactors_.begin(), reactors_.end(), reactor), reactors_.end());
}

// Calls every reactor, on a copy of the list so that a reactor may remove itself.
template <typename F>
void Database::notify(F f) {
  // A reactor removed by an earlier one in the same round is skipped by the check below; one added
  // during the round is not called until the next event.
  std::vector<DatabaseReactor*> copy = reactors_;
  for (DatabaseReactor* r : copy)
    if (std::find(reactors_.begin(), reactors_.end(), r) != reactors_.end()) f(r);
}

// Hands the journal the value before a system variable changes, which revert later puts back with
// setReadOnly.
void Database::varChanging(const std::wstring& name, const Value& before) {
  if (undo_) undo_->varChanging(name, before);
}

void Database::notifySysVarChanged(const std::wstring& name) {
  notify([&](DatabaseReactor* r) { r->sysVarChanged(*this, name); });
}

// ---- entity order

// The block record whose entity list holds the entity (a sub-entity's is its parent's).
ObjectId Database::blockOf(const Object& obj) const {
  // Climbs the owner chain past sub-entities and SEQEND to the top-level entity and returns its
  // owner: a VERTEX owned by a POLYLINE owned by the model space record gives the model space
  // record. A broken chain gives 0.
  const Object* o = &obj;
  while (o && o->kind && o->kind->category != Category::Entity) o = object(o->owner);
  return o ? o->owner : 0;
}

ObjectId Database::firstEntity() const {
  // Only the model space list is read; erased entries are skipped.
  for (ObjectId id : object(modelSpace_)->entities)
    if (!object(id)->erased) return id;
  return 0;
}

// Walks the list of whichever block holds the entity, so after a POLYLINE it returns its vertices
// and SEQEND in turn. Unknown ids and non-entities give 0.
ObjectId Database::nextEntity(ObjectId id) const {
  const Object* obj = object(id);
  if (!obj || !obj->isEntity()) return 0;
  const Object* block = object(blockOf(*obj));
  if (!block) return 0;
  const auto& order = block->entities;
  auto known = positions_.find(id);
  // positions_ is only a hint: it is used when it still points at this id, otherwise the list is
  // searched.
  auto it = known != positions_.end() && known->second < order.size() && order[known->second] == id
                ? order.begin() + known->second
                : std::find(order.begin(), order.end(), id);  // the list was put back by an undo
  if (it == order.end()) return 0;
  for (++it; it != order.end(); ++it)
    if (!object(*it)->erased) return *it;
  return 0;
}

// Sub-entities and SEQEND are skipped, so after a complex entity this returns its parent.
ObjectId Database::lastEntity() const {
  const auto& order = object(modelSpace_)->entities;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Object* obj = object(*it);
    if (!obj->erased && obj->kind->category == Category::Entity) return *it;
  }
  return 0;
}

// ---- making and changing

// True when every group that names a symbol-table record names an existing one. Layers are
// not checked: an unknown layer is created.
bool Database::checkReferences(const Object& obj) const {
  // Only head and foot groups are checked, and a named group that holds a non-text value is passed
  // over.
  auto check = [&](const std::vector<GroupDef>& defs) {
    for (const GroupDef& def : defs) {
      if (!def.table || sameName(def.table, L"LAYER")) continue;
      const Value* v = obj.find(def.code);
      const auto* name = v ? std::get_if<std::wstring>(v) : nullptr;
      if (name && !record(def.table, *name)) return false;
    }
    return true;
  };
  return check(obj.kind->head) && check(obj.kind->foot);
}

// Called only once a make or modify is accepted, so a refused change never leaves a new layer
// behind; the new LAYER record goes through addRecord and so into the journal.
void Database::ensureLayer(const Object& obj) {
  if (!obj.isEntity()) return;
  std::wstring layer = obj.text(8);
  if (!record(L"LAYER", layer)) addRecord(L"LAYER", {{2, layer}});
}

// Expects -3, then for each application a 1001 name followed by its items. Each application must
// be registered in APPID. An empty item list removes that application's data. The name is stored
// as the APPID record spells it. A failure can leave obj half changed, which is why callers pass a
// fresh object they drop or a copy they discard.
bool Database::setXdata(Object& obj, const Groups& xdata) const {
  std::size_t i = 1;  // past the -3 group
  while (i < xdata.size()) {
    const auto* app = xdata[i].code == 1001 ? std::get_if<std::wstring>(&xdata[i].value) : nullptr;
    ObjectId appId = app ? record(L"APPID", *app) : 0;
    if (!appId) return false;
    Groups items;
    for (++i; i < xdata.size() && xdata[i].code != 1001; ++i) items.push_back(xdata[i]);
    if (!validItems(items)) return false;
    std::wstring name = object(appId)->text(2);
    auto it = std::find_if(obj.xdata.begin(), obj.xdata.end(),
                           [&](const XdataApp& x) { return sameName(x.app, name); });
    if (items.empty()) {
      if (it != obj.xdata.end()) obj.xdata.erase(it);
    } else if (it != obj.xdata.end()) {
      it->items = std::move(items);
    } else {
      obj.xdata.push_back({name, std::move(items)});
    }
  }
  return true;
}

// Fills an object's groups and extended data and checks what they name. The layer an entity
// names is left to the caller to create once the change is accepted.
bool Database::fill(Object& obj, const Groups& body, const Groups& xdata) {
  // fillGroups runs first so the reference and extended-data checks see the filled values.
  if (!fillGroups(*obj.kind, body, obj, vars_) || !checkReferences(obj) || !setXdata(obj, xdata))
    return false;
  // An entity whose layer group ends up empty is refused.
  if (obj.isEntity() && obj.text(8).empty()) return false;
  if (obj.type == L"MLINE") {
    // a multiline refers to its style object, found by the style name
    ObjectId style = dictionaryEntry(dictionaryEntry(namedObjects_, L"ACAD_MLINESTYLE"), obj.text(2));
    // The kind's layout must have put a 340 group in the fixed groups; without it the multiline is
    // refused.
    auto ref = std::find_if(obj.fixed.begin(), obj.fixed.end(), [](const Group& g) { return g.code == 340; });
    if (!style || ref == obj.fixed.end()) return false;
    ref->value = Ref{style};
  }
  return true;
}

void Database::commit(const std::vector<ObjectId>& made, ObjectId blockRecord) {
  // The block record is journaled before its list grows, so an undo puts the old list back.
  if (undo_) undo_->objectChanging(*objects_.at(blockRecord));
  auto& order = objects_.at(blockRecord)->entities;
  // Records each new entity's index as the nextEntity hint: with 5 entries and 3 made, they get 5,
  // 6 and 7.
  for (std::size_t i = 0; i < made.size(); ++i) positions_[made[i]] = order.size() + i;
  order.insert(order.end(), made.begin(), made.end());
  // Every object, sub-entities included, is announced, and only after all are in the list.
  for (ObjectId id : made) notify([&](DatabaseReactor* r) { r->objectAppended(*this, id); });
}

void Database::abandon(Pending& pending) {
  // Drops every object in pending.made and clears the pending owner, so nothing stays open.
  for (ObjectId id : pending.made) drop(id);
  pending = {};
}

int Database::make(const Groups& groups, ObjectId* made) {
  const std::wstring* type = textOf(groups, 0);
  const Kind* kind = type ? findKind(*type) : nullptr;
  if (!kind) return RTERROR;
  Groups body, xdata;
  splitGroups(groups, body, xdata);
  // a complex entity takes only its sub-entities until its SEQEND
  bool continuesComplex = kind->category == Category::SubEntity || kind->category == Category::SeqEnd;
  // A top-level entity, block entry or record while a complex is open discards the unfinished
  // complex: POLYLINE, VERTEX, then LINE drops the polyline and vertex and makes the LINE.
  if (complex_.owner && !continuesComplex) abandon(complex_);
  // A sub-entity or SEQEND with no open complex is refused.
  if (!complex_.owner && continuesComplex) return RTERROR;
  switch (kind->category) {
    case Category::Entity:
    case Category::SubEntity:
    case Category::SeqEnd:
      return makeEntity(*kind, body, xdata, made);
    case Category::BlockBegin:
    case Category::BlockEnd:
      // Block entries take no extended data.
      return xdata.empty() ? makeBlock(*kind, body, made) : RTERROR;
    case Category::Record:
      return makeRecord(*kind, body, xdata, made);
    case Category::Object:
      // Non-graphical objects are made only through addObject.
      return RTERROR;
  }
  return RTERROR;
}

// kind.owner names the table. The name group must be present, non-empty and not already used by a
// live record. The record is owned by the table object.
int Database::makeRecord(const Kind& kind, const Groups& body, const Groups& xdata, ObjectId* made) {
  Table* t = table(kind.owner);
  const std::wstring* name = textOf(body, 2);
  if (!name || name->empty() || record(kind.owner, *name)) return RTERROR;
  Object& rec = create(kind, t->id);
  if (!fill(rec, body, xdata)) {
    drop(rec.id);
    return RTERROR;
  }
  // The table's list is journaled before the push so revert can restore it.
  if (undo_) undo_->tableChanging(upper(kind.owner), t->records);
  t->records.push_back(rec.id);
  if (made) *made = rec.id;
  ObjectId id = rec.id;
  notify([&](DatabaseReactor* r) { r->objectAppended(*this, id); });
  return RTNORM;
}

int Database::makeEntity(const Kind& kind, const Groups& body, const Groups& xdata, ObjectId* made) {
  // An open block definition takes new entities; otherwise they go to model space.
  ObjectId owner = block_.owner ? block_.owner : modelSpace_;
  if (kind.category != Category::Entity) {
    const Object* parent = object(complex_.owner);
    // A sub-entity must belong to the open parent's kind; a mismatch discards the whole pending
    // complex. SEQEND is taken under any parent.
    if (kind.category == Category::SubEntity && !sameName(parent->type, kind.owner)) {
      abandon(complex_);
      return RTERROR;
    }
    owner = complex_.owner;
  }
  Object& obj = create(kind, owner);
  if (!fill(obj, body, xdata)) {
    drop(obj.id);
    // A failed sub-entity or SEQEND throws away the whole unfinished complex.
    if (kind.category != Category::Entity) abandon(complex_);
    return RTERROR;
  }
  ensureLayer(obj);
  if (made) *made = obj.id;
  if (kind.category == Category::Entity) {
    const Value* follows = obj.find(66);
    // POLYLINE always opens a complex; INSERT opens one only with 66 equal to 1.
    bool opensComplex = kind.name == L"POLYLINE" ||
                        (kind.name == L"INSERT" && follows && std::get<short>(*follows) == 1);
    // The parent waits in complex_.made with its sub-entities; nothing is committed or announced
    // until SEQEND.
    if (opensComplex) complex_ = {obj.id, {obj.id}};
    else commit({obj.id}, owner);
    return RTNORM;
  }
  complex_.made.push_back(obj.id);
  if (kind.category == Category::SeqEnd) {
    // entmake of SEQEND reports the parent as the object made.
    if (made) *made = complex_.owner;
    std::vector<ObjectId> all = std::move(complex_.made);
    // The block comes from the parent, so a complex begun inside a block definition lands in it.
    // complex_ is cleared before commit, so reactors called from commit see no open complex.
    ObjectId block = blockOf(*object(complex_.owner));
    complex_ = {};
    commit(all, block);
  }
  return RTNORM;
}

// BLOCK starts a definition that the following entities fill; ENDBLK adds it to the table.
int Database::makeBlock(const Kind& kind, const Groups& body, ObjectId* made) {
  // A second BLOCK while a definition is open is refused, as is a missing, empty or used name. The
  // record is owned by the BLOCK table but joins its list only at ENDBLK.
  if (kind.category == Category::BlockBegin) {
    const std::wstring* name = textOf(body, 2);
    if (block_.owner || !name || name->empty() || record(L"BLOCK", *name)) return RTERROR;
    Object& rec = create(kind, table(L"BLOCK")->id);
    if (!fill(rec, body, {})) {
      drop(rec.id);
      return RTERROR;
    }
    block_ = {rec.id, {rec.id}};
    if (made) *made = rec.id;
    return RTNORM;
  }
  // ENDBLK without an open BLOCK is refused; ENDBLK's own groups are not used.
  if (!block_.owner) return RTERROR;
  ObjectId id = block_.owner;
  block_ = {};
  if (undo_) undo_->tableChanging(L"BLOCK", table(L"BLOCK")->records);
  table(L"BLOCK")->records.push_back(id);
  if (made) *made = id;
  notify([&](DatabaseReactor* r) { r->objectAppended(*this, id); });
  return RTNORM;
}

int Database::modify(const Groups& groups) {
  // The -1 group must hold a reference to a live object; erased objects cannot be changed.
  auto named = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.code == -1; });
  const Ref* name = named == groups.end() ? nullptr : std::get_if<Ref>(&named->value);
  Object* obj = name ? live(name->id) : nullptr;
  if (!obj || !obj->kind) return RTERROR;
  const std::wstring* type = textOf(groups, 0);
  const std::wstring* handle = textOf(groups, 5);
  // Type and handle are optional, but when given they must match the object.
  if ((type && !sameName(*type, obj->type)) || (handle && !sameName(*handle, handleText(obj->handle))))
    return RTERROR;
  Groups body, xdata;
  splitGroups(groups, body, xdata);
  // Work happens on a copy, so any refusal below leaves the stored object untouched.
  Object changed = *obj;
  if (!fill(changed, body, xdata)) return RTERROR;
  if (obj->kind->category == Category::Record || obj->kind->category == Category::BlockBegin) {
    ObjectId same = record(obj->kind->owner, changed.text(2));
    // Renaming a record or block to an empty name, or to a name another live record holds, is
    // refused.
    if (changed.text(2).empty() || (same && same != obj->id)) return RTERROR;
  }
  ensureLayer(changed);
  // The old state is journaled before the copy replaces it.
  if (undo_) undo_->objectChanging(*obj);
  *obj = std::move(changed);
  ObjectId id = obj->id;
  notify([&](DatabaseReactor* r) { r->objectModified(*this, id); });
  return RTNORM;
}

int Database::toggleErase(ObjectId id) {
  auto it = objects_.find(id);
  // Only top-level entities can be erased or restored; sub-entities follow their parent.
  if (it == objects_.end() || !it->second->kind || it->second->kind->category != Category::Entity)
    return RTERROR;
  Object& obj = *it->second;
  const Object* block = object(blockOf(obj));
  const auto& order = block->entities;
  auto pos = std::find(order.begin(), order.end(), id);
  if (pos == order.end()) return RTERROR;  // not yet committed
  bool erased = !obj.erased;
  // the sub-entities follow their parent in the order
  std::vector<Object*> changing{&obj};
  // Every following entry owned by the entity is flipped with it: a POLYLINE with two VERTEX
  // entries and its SEQEND flips four objects, each journaled, while reactors hear only about the
  // parent.
  for (++pos; pos != order.end() && object(*pos)->owner == id; ++pos) changing.push_back(objects_.at(*pos).get());
  for (Object* o : changing) {
    if (undo_) undo_->objectChanging(*o);
    o->erased = erased;
  }
  notify([&](DatabaseReactor* r) { r->objectErased(*this, id, erased); });
  return RTNORM;
}

// Unknown or erased ids give false.
bool Database::view(ObjectId id, const std::vector<std::wstring>* apps, Groups& out) const {
  const Object* obj = object(id);
  if (!obj || obj->erased) return false;
  out.clear();
  out.push_back({-1, Ref{id}});
  out.push_back({0, obj->type});
  // Entities list the owner before the handle; other objects list the handle first.
  Group owner{330, Ref{obj->owner}}, handle{5, handleText(obj->handle)};
  if (obj->isEntity()) {
    out.push_back(owner);
    out.push_back(handle);
  } else {
    out.push_back(handle);
    out.push_back(owner);
  }
  // Repeating records go in at recordsAt: with recordsAt 3 the output is fixed[0..2], the records,
  // then the rest of fixed.
  out.insert(out.end(), obj->fixed.begin(), obj->fixed.begin() + obj->recordsAt);
  out.insert(out.end(), obj->records.begin(), obj->records.end());
  out.insert(out.end(), obj->fixed.begin() + obj->recordsAt, obj->fixed.end());
  // Extended data is added only when an application list is given.
  if (!apps) return true;
  bool started = false;
  for (const XdataApp& x : obj->xdata) {
    std::wstring name = upper(x.app);
    bool wanted = std::any_of(apps->begin(), apps->end(), [&](const std::wstring& pattern) {
      // Both the name and the pattern are upper-cased, so matching ignores case. The -3 group is
      // added once, and only if some application matches.
      return acutWcMatch(name.c_str(), upper(pattern).c_str()) == RTNORM;
    });
    if (!wanted) continue;
    if (!started) out.push_back({-3, {}});
    started = true;
    out.push_back({1001, x.app});
    out.insert(out.end(), x.items.begin(), x.items.end());
  }
  return true;
}

// ---- symbol tables

Database::Table* Database::table(std::wstring_view name) {
  // Table names are upper-cased, so any spelling finds the table.
  auto it = tables_.find(upper(name));
  return it == tables_.end() ? nullptr : &it->second;
}

const Database::Table* Database::table(std::wstring_view name) const {
  auto it = tables_.find(upper(name));
  return it == tables_.end() ? nullptr : &it->second;
}

ObjectId Database::record(std::wstring_view tableName, std::wstring_view name) const {
  const Table* t = table(tableName);
  if (!t) return 0;
  for (ObjectId id : t->records) {
    const Object* rec = object(id);
    // Erased records are skipped, so a name whose record was erased reads as free.
    if (!rec->erased && sameName(rec->text(2), name)) return id;
  }
  return 0;
}

const std::vector<ObjectId>* Database::records(std::wstring_view tableName) const {
  const Table* t = table(tableName);
  return t ? &t->records : nullptr;
}

ObjectId Database::searchRecord(std::wstring_view tableName, std::wstring_view name) const {
  ObjectId id = record(tableName, name);
  // Also hides the model and paper space blocks, as tblsearch must.
  return id && listed(*object(id)) ? id : 0;
}

ObjectId Database::nextRecord(std::wstring_view tableName, bool rewind) {
  Table* t = table(tableName);
  if (!t) return 0;
  // Each table has one cursor shared by every caller; it stays at the end, giving 0, until a
  // rewind.
  if (rewind) t->cursor = 0;
  while (t->cursor < t->records.size()) {
    // The cursor moves past hidden records: for the BLOCK list *Model_Space, *Paper_Space, B1, a
    // rewinding call leaves the cursor at 3 and returns B1.
    ObjectId id = t->records[t->cursor++];
    if (listed(*object(id))) return id;
  }
  return 0;
}

void Database::setNextRecord(std::wstring_view tableName, ObjectId after) {
  Table* t = table(tableName);
  if (!t) return;
  auto it = std::find(t->records.begin(), t->records.end(), after);
  // The next nextRecord starts after the given record; an id not in the table leaves the cursor
  // where it was.
  if (it != t->records.end()) t->cursor = (it - t->records.begin()) + 1;
}

Groups Database::recordView(ObjectId id) const {
  const Object* rec = object(id);
  // The tblsearch layout: kind name and groups without the 100 markers, and no -1, 5 or 330.
  Groups out{{0, rec->type}};
  for (const Group& g : rec->fixed)
    if (g.code != 100) out.push_back(g);
  out.insert(out.end(), rec->records.begin(), rec->records.end());
  if (rec->type == L"BLOCK") {
    auto first = std::find_if(rec->entities.begin(), rec->entities.end(),
                              [&](ObjectId e) { return !object(e)->erased; });
    // A block adds -2 with its first non-erased entity, if it has one.
    if (first != rec->entities.end()) out.push_back({-2, Ref{*first}});
  }
  return out;
}

ObjectId Database::addRecord(std::wstring_view tableName, const Groups& groups) {
  // The record kind is found by the table name, so for each table the record kind shares the
  // table's name.
  const Kind* kind = findKind(tableName);
  if (!kind || !table(tableName)) return 0;
  ObjectId id = 0;
  if (kind->category == Category::BlockBegin) {
    // a block record without entities, as a new drawing's model and paper space
    if (makeBlock(*kind, groups, &id) != RTNORM) return 0;
    makeBlock(*findKind(L"ENDBLK"), {}, nullptr);
    return id;
  }
  return makeRecord(*kind, groups, {}, &id) == RTNORM ? id : 0;
}

bool Database::registerApp(std::wstring_view name) {
  // A name already registered succeeds without adding anything.
  if (name.empty() || name.size() > 255) return false;
  return record(L"APPID", name) || addRecord(L"APPID", {{2, std::wstring(name)}});
}

ObjectId Database::tableObject(std::wstring_view tableName) const {
  const Table* t = table(tableName);
  return t ? t->id : 0;
}

// ---- handles

void Database::moveHandlesAbove(std::uint64_t floor) {
  // Every object is renumbered, erased ones included, keeping their old handle order from
  // max(nextHandle_, floor): handles 1, 2, 5 with nextHandle_ 6 and floor 100 become 100, 101,
  // 102, and nextHandle_ becomes 103.
  std::vector<Object*> all;
  for (auto& [id, obj] : objects_) all.push_back(obj.get());
  std::sort(all.begin(), all.end(), [](const Object* a, const Object* b) { return a->handle < b->handle; });
  byHandle_.clear();
  nextHandle_ = std::max(nextHandle_, floor);
  for (Object* obj : all) {
    obj->handle = nextHandle_++;
    byHandle_[obj->handle] = obj->id;
  }
}

bool Database::adoptHandle(ObjectId id, std::uint64_t handle) {
  auto it = objects_.find(id);
  // Handle 0 is refused; the object's own handle succeeds without change; a handle another object
  // holds is refused.
  if (it == objects_.end() || handle == 0) return false;
  if (it->second->handle == handle) return true;
  if (byHandle_.count(handle)) return false;
  byHandle_.erase(it->second->handle);
  it->second->handle = handle;
  byHandle_[handle] = id;
  // Raises the counter past the adopted handle so create never hands it out again: adopting 0x200
  // with nextHandle_ 0x50 leaves it at 0x201.
  nextHandle_ = std::max(nextHandle_, handle + 1);
  return true;
}

// A fresh journal has nothing to undo.
void Database::forgetUndo() { undo_ = std::make_unique<UndoJournal>(*this); }

bool Database::kindTakes(std::wstring_view kindName, short code) {
  const Kind* kind = findKind(kindName);
  if (!kind) return false;
  auto has = [&](const std::vector<GroupDef>& defs) {
    // Marker groups do not count as groups the kind takes.
    return std::any_of(defs.begin(), defs.end(), [&](const GroupDef& d) { return d.code == code && !(d.flags & Marker); });
  };
  return has(kind->head) || has(kind->foot) || has(kind->record) ||
         std::find(kind->extras.begin(), kind->extras.end(), code) != kind->extras.end();
}

// ---- dictionaries

ObjectId Database::dictionaryEntry(ObjectId dictionary, std::wstring_view key) const {
  const Object* dict = object(dictionary);
  if (!dict || dict->type != L"DICTIONARY") return 0;
  // Entries alternate a 3 key and a 350 reference; an odd trailing group is ignored. A key whose
  // object is erased gives 0.
  for (std::size_t i = 0; i + 1 < dict->records.size(); i += 2)
    if (sameName(std::get<std::wstring>(dict->records[i].value), key)) {
      const Object* entry = object(std::get<Ref>(dict->records[i + 1].value).id);
      return entry && !entry->erased ? entry->id : 0;
    }
  return 0;
}

// Adds an object of the kind the (0 . kind) group names, or a dictionary without one, under the key.
ObjectId Database::addObject(ObjectId dictionary, std::wstring_view key, const Groups& groups) {
  Object* dict = live(dictionary);
  // The key must be non-empty and must not name a live entry.
  if (!dict || dict->type != L"DICTIONARY" || key.empty() || dictionaryEntry(dictionary, key)) return 0;
  const std::wstring* type = textOf(groups, 0);
  const Kind* kind = findKind(type ? *type : L"DICTIONARY");
  // Only non-graphical kinds can be added to a dictionary.
  if (!kind || kind->category != Category::Object) return 0;
  Groups body, xdata;
  splitGroups(groups, body, xdata);
  Object& obj = create(*kind, dictionary);
  if (!fill(obj, body, xdata)) {
    drop(obj.id);
    return 0;
  }
  // The dictionary is journaled before its entry pair is appended.
  if (undo_) undo_->objectChanging(*dict);
  dict->records.push_back({3, std::wstring(key)});
  dict->records.push_back({350, Ref{obj.id}});
  ObjectId id = obj.id;
  notify([&](DatabaseReactor* r) { r->objectAppended(*this, id); });
  return id;
}

// ---- undo

void Database::revert(const UndoStep& step) {
  // Unfinished complexes and block definitions are dropped first, so nothing half-made survives
  // the undo.
  abandon(complex_);
  abandon(block_);
  // what each reactor hears afterwards: erased or restored, else modified
  std::vector<std::pair<ObjectId, std::optional<bool>>> told;
  for (const auto& [id, before] : step.objects) {
    auto it = objects_.find(id);
    // An object made in the step and later dropped is no longer in objects_, so there is nothing
    // to restore.
    if (it == objects_.end()) continue;  // dropped before it joined the drawing
    Object& obj = *it->second;
    bool wasErased = obj.erased;
    // an object made in the step leaves the drawing: the lists that held it are put back below
    if (before) obj = *before;
    else obj.erased = true;
    // A change of erased state is reported as an erase or restore. Any other restored snapshot is
    // reported as a modification. An object made in the step that is already erased gets no
    // report.
    if (obj.erased != wasErased) told.emplace_back(id, obj.erased);
    else if (before) told.emplace_back(id, std::nullopt);
  }
  for (const auto& [name, records] : step.tableRecords) {
    Table& t = tables_.at(name);
    t.records = records;
    // The cursor is clamped to the restored list: 5 over 3 records becomes 3.
    t.cursor = std::min(t.cursor, t.records.size());
  }
  for (const auto& [name, value] : step.vars) vars_.setReadOnly(name, value);
  // Reactors hear only after every object, table and variable is back, so they see the finished
  // drawing.
  for (const auto& [id, erased] : told) {
    if (erased) notify([&](DatabaseReactor* r) { r->objectErased(*this, id, *erased); });
    else notify([&](DatabaseReactor* r) { r->objectModified(*this, id); });
  }
}

}  // namespace host
