// The object classes over the database: each DXF kind has its run-time class (a POLYLINE is an
// AcDb2dPolyline, or an AcDb3dPolyline with its 3D flag), an opened object is a view by id, the
// curve queries measure with db/curves.h, and the database relays its notifications to the
// modules' reactors with the object opened for notification.
#include <algorithm>
#include <map>
#include <memory>

#include "db/curves.h"
#include "db/database.h"
#include "host/dbobjects.h"

// The walk starts at this class itself, so a class counts as derived from itself. It stops after
// the root class, whose parent is null.
bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  for (const AcRxClass* c = this; c; c = c->parent_)
    if (c == other) return true;
  return false;
}

// Each descriptor is a function-local static built on the first call. The parent's desc() runs
// first, so the whole parent chain exists before the child points into it. L## #Name turns the
// class name into a wide string literal.
#define KC_DEFINE_CLASS(Name, Parent)        \
  AcRxClass* Name::desc() {                  \
    static AcRxClass c(L## #Name, Parent::desc()); \
    return &c;                               \
  }

// AcDbObject is the root: its null parent ends every isDerivedFrom walk.
AcRxClass* AcDbObject::desc() {
  static AcRxClass c(L"AcDbObject", nullptr);
  return &c;
}
KC_DEFINE_CLASS(AcDbEntity, AcDbObject)
KC_DEFINE_CLASS(AcDbCurve, AcDbEntity)
KC_DEFINE_CLASS(AcDbLine, AcDbCurve)
KC_DEFINE_CLASS(AcDbCircle, AcDbCurve)
KC_DEFINE_CLASS(AcDbArc, AcDbCurve)
KC_DEFINE_CLASS(AcDbPolyline, AcDbCurve)
KC_DEFINE_CLASS(AcDb2dPolyline, AcDbCurve)
KC_DEFINE_CLASS(AcDb3dPolyline, AcDbCurve)
KC_DEFINE_CLASS(AcDbBlockReference, AcDbEntity)
KC_DEFINE_CLASS(AcDbText, AcDbEntity)
KC_DEFINE_CLASS(AcDbAttribute, AcDbText)
KC_DEFINE_CLASS(AcDbRegion, AcDbEntity)

#undef KC_DEFINE_CLASS

namespace {

using host::Database;
using host::Object;

// Classes of the kinds that have no class of their own here: named as the host names them.
AcRxClass* plainClass(const std::wstring& kind, bool entity) {
  // Keeps one class per kind for the life of the process, so repeated opens of a kind get the same
  // pointer. Pointer comparison in isDerivedFrom depends on that. The parent is fixed by whichever
  // call first asks for the kind.
  static std::map<std::wstring, std::unique_ptr<AcRxClass>> classes;
  static const std::map<std::wstring, const wchar_t*> names = {
      {L"POINT", L"AcDbPoint"}, {L"VERTEX", L"AcDb2dVertex"}, {L"SEQEND", L"AcDbSequenceEnd"},
      {L"MLINE", L"AcDbMline"}, {L"LAYER", L"AcDbLayerTableRecord"},
      {L"STYLE", L"AcDbTextStyleTableRecord"}, {L"LTYPE", L"AcDbLinetypeTableRecord"},
      {L"APPID", L"AcDbRegAppTableRecord"}, {L"UCS", L"AcDbUCSTableRecord"},
      {L"VIEW", L"AcDbViewTableRecord"}, {L"DIMSTYLE", L"AcDbDimStyleTableRecord"},
      {L"BLOCK", L"AcDbBlockTableRecord"}, {L"DICTIONARY", L"AcDbDictionary"},
      {L"MLINESTYLE", L"AcDbMlineStyle"}, {L"TABLE", L"AcDbSymbolTable"}, {L"LAYOUT", L"AcDbLayout"}};
  // operator[] inserts an empty slot the first time a kind is asked for; the slot is filled just
  // below.
  auto& slot = classes[kind];
  if (!slot) {
    auto it = names.find(kind);
    // A kind missing from the table still gets its own class object, named AcDbObject. An unlisted
    // entity kind therefore has a class named AcDbObject whose parent is AcDbEntity.
    slot = std::make_unique<AcRxClass>(it == names.end() ? L"AcDbObject" : it->second,
                                       entity ? AcDbEntity::desc() : AcDbObject::desc());
  }
  return slot.get();
}

// The object is bound to an empty id here; open() rebinds it to the database and id afterwards.
template <typename T>
std::unique_ptr<AcDbObject> make(AcRxClass* c) {
  auto obj = std::make_unique<T>();
  obj->bind({}, c);
  return obj;
}

// A new object of the C++ class that the kind's run-time class needs.
std::unique_ptr<AcDbObject> objectFor(const Object& o) {
  // Kinds with a C++ class of their own are matched by exact DXF name. Every other kind falls
  // through to the plain classes at the end.
  const std::wstring& k = o.type;
  if (k == L"LINE") return make<AcDbLine>(AcDbLine::desc());
  if (k == L"CIRCLE") return make<AcDbCircle>(AcDbCircle::desc());
  if (k == L"ARC") return make<AcDbArc>(AcDbArc::desc());
  if (k == L"LWPOLYLINE") return make<AcDbPolyline>(AcDbPolyline::desc());
  // The 3D flag is bit 8 of group 70, read only when that group holds a short. Flags 9 give 9 & 8
  // = 8, so an AcDb3dPolyline. Flags 1, or a missing group 70, give an AcDb2dPolyline.
  if (k == L"POLYLINE") {
    const host::Value* flags = o.find(70);
    bool threeD = flags && std::holds_alternative<short>(*flags) && (std::get<short>(*flags) & 8);
    if (threeD) return make<AcDb3dPolyline>(AcDb3dPolyline::desc());
    return make<AcDb2dPolyline>(AcDb2dPolyline::desc());
  }
  if (k == L"INSERT") return make<AcDbBlockReference>(AcDbBlockReference::desc());
  if (k == L"TEXT") return make<AcDbText>(AcDbText::desc());
  if (k == L"ATTRIB") return make<AcDbAttribute>(AcDbAttribute::desc());
  if (k == L"REGION") return make<AcDbRegion>(AcDbRegion::desc());
  if (o.isEntity()) return make<AcDbEntity>(plainClass(k, true));
  return make<AcDbObject>(plainClass(k, false));
}

// Returns null only for an id the database does not know. Erased objects are still opened, because
// Database::object includes them.
std::unique_ptr<AcDbObject> open(Database& db, host::ObjectId id) {
  const Object* o = db.object(id);
  if (!o) return nullptr;
  auto obj = objectFor(*o);
  obj->bind({&db, id}, obj->isA());
  return obj;
}

// An unbound id has no drawing and gives nullopt. So do erased and non-curve entities, through
// host::curveOf.
std::optional<host::Curve> curveOf(const AcDbObjectId& id) {
  return id.drawing() ? host::curveOf(*id.drawing(), id.asOldId()) : std::nullopt;
}

}  // namespace

// ---- ids and objects

AcDbDatabase* AcDbObjectId::database() const { return db_ ? db_->api() : nullptr; }

// An unbound object, or one whose id the drawing does not know, counts as erased.
bool AcDbObject::isErased() const {
  const Object* o = id_.drawing() ? id_.drawing()->object(id_.asOldId()) : nullptr;
  return !o || o->erased;
}

// The object is only a view of the database, so closing writes nothing back; it just frees the
// heap object. The pointer must not be used afterwards.
Acad::ErrorStatus AcDbObject::close() {
  delete this;
  return Acad::eOk;
}

// The open mode is ignored. Each call builds a fresh view that the caller releases with close().
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, const AcDbObjectId& id, AcDb::OpenMode,
                                     bool openErased) {
  // Cleared first so that every failure return leaves the caller with null.
  obj = nullptr;
  if (id.isNull() || !id.drawing()) return Acad::eNullObjectId;
  auto opened = open(*id.drawing(), id.asOldId());
  if (!opened) return Acad::eNullObjectId;
  // On this return the unique_ptr frees the view, so nothing leaks when an erased object is
  // refused.
  if (opened->isErased() && !openErased) return Acad::eWasErased;
  obj = opened.release();
  return Acad::eOk;
}

// Name lookups use only the current document's database; name[0] carries the object id.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  Database* db = host::currentDatabase();
  if (!db || !name || !db->object(name[0])) return Acad::eInvalidAdsName;
  id = AcDbObjectId(db, name[0]);
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& name, const AcDbObjectId& id) {
  if (id.isNull()) return Acad::eNullObjectId;
  // The id is the first word of the name; the second word is zeroed.
  name[0] = id.asOldId();
  name[1] = 0;
  return Acad::eOk;
}

// ---- curves

bool AcDbCurve::isClosed() const {
  auto c = curveOf(id_);
  return c && c->closed;
}

// Every curve kind starts at parameter 0, but an erased or non-curve entity still fails.
Acad::ErrorStatus AcDbCurve::getStartParam(double& param) const {
  if (!curveOf(id_)) return Acad::eWasErased;
  param = 0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getEndParam(double& param) const {
  auto c = curveOf(id_);
  if (!c) return Acad::eWasErased;
  param = host::endParam(*c);
  return Acad::eOk;
}

// A parameter outside 0 to the end parameter makes distAtParam return nullopt, reported as
// eInvalidInput.
Acad::ErrorStatus AcDbCurve::getDistAtParam(double param, double& dist) const {
  auto c = curveOf(id_);
  if (!c) return Acad::eWasErased;
  auto d = host::distAtParam(*c, param);
  if (!d) return Acad::eInvalidInput;
  dist = *d;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getArea(double& area) const {
  auto c = curveOf(id_);
  if (!c) return Acad::eWasErased;
  area = host::curveArea(*c);
  return Acad::eOk;
}

// ---- regions

Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curves, AcDbVoidPtrArray& regions) {
  // Regions are held in unique_ptrs until every curve has been measured. If any curve fails, the
  // ones already made are freed and the output array is left untouched.
  std::vector<std::unique_ptr<AcDbRegion>> made;
  for (void* p : curves) {
    // A pointer that is not a curve casts to null and fails the whole call.
    auto* curve = AcDbCurve::cast(static_cast<AcRxObject*>(p));
    auto c = curve ? curveOf(curve->objectId()) : std::nullopt;
    auto props = c ? host::regionOf(*c) : std::nullopt;
    if (!props) return Acad::eInvalidInput;
    auto region = std::make_unique<AcDbRegion>();
    // The new region is bound to no database: its measures are copied in now, not read later.
    region->bind({}, AcDbRegion::desc());
    region->area_ = props->area;
    region->perimeter_ = props->perimeter;
    region->centroid_ = {props->centroid[0], props->centroid[1]};
    made.push_back(std::move(region));
  }
  // An empty input array is refused as well.
  if (made.empty()) return Acad::eInvalidInput;
  // Ownership passes to the caller as raw pointers.
  for (auto& r : made) regions.push_back(static_cast<AcRxObject*>(r.release()));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getArea(double& area) const {
  area = area_;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getPerimeter(double& perimeter) const {
  perimeter = perimeter_;
  return Acad::eOk;
}

// Each centroid coordinate is the offset's dot product with an axis, divided by that axis's
// squared length; only x and y are read. Example: centroid (3,4), origin (1,1), xAxis (2,0), yAxis
// (0,1) give dx=2, dy=3, xx=4, yy=1, so the centroid is (1,3).
Acad::ErrorStatus AcDbRegion::getAreaProp(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                          const AcGeVector3d& yAxis, double& perimeter, double& area,
                                          AcGePoint2d& centroid, double momInertia[2], double& prodInertia,
                                          double prinMoments[2], AcGeVector2d prinAxes[2],
                                          AcGePoint2d& extentsLow, AcGePoint2d& extentsHigh) const {
  // the centroid in the plane's own coordinates
  double dx = centroid_.x - origin.x, dy = centroid_.y - origin.y;
  double xx = xAxis.x * xAxis.x + xAxis.y * xAxis.y, yy = yAxis.x * yAxis.x + yAxis.y * yAxis.y;
  // A zero-length axis is refused before any output argument is written.
  if (xx == 0 || yy == 0) return Acad::eInvalidInput;
  perimeter = perimeter_;
  area = area_;
  centroid = {(dx * xAxis.x + dy * xAxis.y) / xx, (dx * yAxis.x + dy * yAxis.y) / yy};
  if (momInertia) momInertia[0] = momInertia[1] = 0;
  prodInertia = 0;
  if (prinMoments) prinMoments[0] = prinMoments[1] = 0;
  // Null array arguments are skipped.
  if (prinAxes) prinAxes[0] = {1, 0}, prinAxes[1] = {0, 1};
  extentsLow = low_;
  extentsHigh = high_;
  return Acad::eOk;
}

// ---- the database and its reactors

// Hears the database's own notifications and tells the modules' reactors.
class AcDbDatabase::Relay : public host::DatabaseReactor {
 public:
  explicit Relay(AcDbDatabase& api) : api_(api) {}
  // Kept in the order added, without duplicates (see addReactor). The pointers are not owned.
  std::vector<AcDbDatabaseReactor*> reactors;

  // One fresh view is opened per notification, shared by all reactors and freed on return; an id
  // that cannot be opened notifies nobody. The list is iterated over a copy, so a reactor may add
  // or remove reactors during its callback. The find check skips any reactor removed earlier in
  // the same round.
  template <typename F>
  void tell(Database& db, host::ObjectId id, F f) {
    auto obj = open(db, id);
    if (!obj) return;
    auto copy = reactors;
    for (AcDbDatabaseReactor* r : copy)
      if (std::find(reactors.begin(), reactors.end(), r) != reactors.end()) f(r, obj.get());
  }
  void objectAppended(Database& db, host::ObjectId id) override {
    tell(db, id, [&](AcDbDatabaseReactor* r, AcDbObject* o) { r->objectAppended(&api_, o); });
  }
  void objectModified(Database& db, host::ObjectId id) override {
    tell(db, id, [&](AcDbDatabaseReactor* r, AcDbObject* o) { r->objectModified(&api_, o); });
  }
  void objectErased(Database& db, host::ObjectId id, bool erased) override {
    tell(db, id, [&](AcDbDatabaseReactor* r, AcDbObject* o) { r->objectErased(&api_, o, erased); });
  }
  // Iterated over a copy for the same reason as tell.
  void sysVarChanged(Database&, const std::wstring& name) override {
    auto copy = reactors;
    for (AcDbDatabaseReactor* r : copy) r->headerSysVarChanged(&api_, name.c_str(), true);
  }
  void goodbye(Database&) override {
    auto copy = reactors;
    for (AcDbDatabaseReactor* r : copy) r->goodbye(&api_);
  }

 private:
  AcDbDatabase& api_;
};

// The relay joins the host database's reactors here and is removed in the destructor before it is
// deleted. That way the database never calls a freed relay.
AcDbDatabase::AcDbDatabase(host::Database& db) : db_(db), relay_(new Relay(*this)) { db_.addReactor(relay_); }

AcDbDatabase::~AcDbDatabase() {
  db_.removeReactor(relay_);
  delete relay_;
}

// Null is refused; adding a reactor that is already present succeeds without adding it twice.
Acad::ErrorStatus AcDbDatabase::addReactor(AcDbDatabaseReactor* reactor) {
  if (!reactor) return Acad::eInvalidInput;
  if (std::find(relay_->reactors.begin(), relay_->reactors.end(), reactor) == relay_->reactors.end())
    relay_->reactors.push_back(reactor);
  return Acad::eOk;
}

// Removing a reactor that is not registered reports eInvalidInput.
Acad::ErrorStatus AcDbDatabase::removeReactor(AcDbDatabaseReactor* reactor) {
  auto& list = relay_->reactors;
  auto it = std::find(list.begin(), list.end(), reactor);
  if (it == list.end()) return Acad::eInvalidInput;
  list.erase(it);
  return Acad::eOk;
}

// Null when no document has set a current database.
AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const {
  Database* db = host::currentDatabase();
  return db ? db->api() : nullptr;
}

AcDbHostApplicationServices* acdbHostApplicationServices() {
  // A single process-wide instance, built on first use.
  static AcDbHostApplicationServices services;
  return &services;
}
