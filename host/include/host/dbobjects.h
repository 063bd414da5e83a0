// The drawing's objects as classes: object ids, opening an object by id, the run-time class of
// every kind (isA, isKindOf, cast), the curve queries, regions built from closed curves with their
// area properties, and the database with its reactors. An opened object is a view of the
// database: what it answers is the drawing's state when asked.
#pragma once

#include <cstdint>
#include <vector>

#include "host/ads.h"
#include "host/rxapp.h"

namespace host {
class Database;
}

namespace Acad {
enum ErrorStatus {
  eOk = 0,
  eNotImplementedYet = 1,
  eNotApplicable = 2,
  eInvalidInput = 3,
  eNullObjectId = 5,
  eWrongObjectType = 7,
  eNotOpenForWrite = 9,
  eWasErased = 12,
  eInvalidAdsName = 17,
  eDegenerateGeometry = 32,
  eUnknownHandle = 36,
  eNotInDatabase = 41,
};
}  // namespace Acad

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
}  // namespace AcDb

struct AcGePoint3d {
  double x = 0, y = 0, z = 0;
};
struct AcGeVector3d {
  double x = 0, y = 0, z = 0;
};
struct AcGePoint2d {
  double x = 0, y = 0;
};
struct AcGeVector2d {
  double x = 0, y = 0;
};

using AcDbVoidPtrArray = std::vector<void*>;

// A run-time class: its name ("AcDbPolyline") and the class it derives from.
class AcRxClass {
 public:
  AcRxClass(const ACHAR* name, const AcRxClass* parent) : name_(name), parent_(parent) {}
  const ACHAR* name() const { return name_; }
  const AcRxClass* myParent() const { return parent_; }
  bool isDerivedFrom(const AcRxClass* other) const;

 private:
  const ACHAR* name_;
  const AcRxClass* parent_;
};

class AcDbDatabase;

// Names one object of one drawing; null when it names none.
class AcDbObjectId {
 public:
  AcDbObjectId() = default;
  AcDbObjectId(host::Database* db, std::int64_t id) : db_(db), id_(id) {}
  bool isNull() const { return id_ == 0; }
  std::int64_t asOldId() const { return id_; }
  AcDbDatabase* database() const;
  host::Database* drawing() const { return db_; }
  bool operator==(const AcDbObjectId& o) const { return id_ == o.id_ && db_ == o.db_; }

 private:
  host::Database* db_ = nullptr;
  std::int64_t id_ = 0;
};

#define KC_DECLARE_CLASS(Name)                                                       \
  static AcRxClass* desc();                                                          \
  static Name* cast(const AcRxObject* o) {                                           \
    auto* obj = dynamic_cast<const AcDbObject*>(o);                                  \
    return obj && obj->isKindOf(desc()) ? const_cast<Name*>(static_cast<const Name*>(obj)) : nullptr; \
  }

class AcDbObject : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcDbObject* cast(const AcRxObject* o) { return const_cast<AcDbObject*>(dynamic_cast<const AcDbObject*>(o)); }
  AcRxClass* isA() const { return class_; }
  bool isKindOf(const AcRxClass* c) const { return class_ && class_->isDerivedFrom(c); }
  AcDbObjectId objectId() const { return id_; }
  AcDbDatabase* database() const { return id_.database(); }
  bool isErased() const;
  // Closes an object opened with acdbOpenObject: it is freed. A region not in the drawing is
  // deleted instead.
  Acad::ErrorStatus close();

  // The host's: set up by the factory that opens objects.
  void bind(AcDbObjectId id, AcRxClass* c) { id_ = id; class_ = c; }

 protected:
  AcDbObjectId id_;
  AcRxClass* class_ = nullptr;
};

class AcDbEntity : public AcDbObject {
 public:
  KC_DECLARE_CLASS(AcDbEntity)
};

class AcDbCurve : public AcDbEntity {
 public:
  KC_DECLARE_CLASS(AcDbCurve)
  bool isClosed() const;
  Acad::ErrorStatus getStartParam(double& param) const;
  Acad::ErrorStatus getEndParam(double& param) const;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
  Acad::ErrorStatus getArea(double& area) const;
};

class AcDbLine : public AcDbCurve {
 public:
  KC_DECLARE_CLASS(AcDbLine)
};
class AcDbCircle : public AcDbCurve {
 public:
  KC_DECLARE_CLASS(AcDbCircle)
};
class AcDbArc : public AcDbCurve {
 public:
  KC_DECLARE_CLASS(AcDbArc)
};
class AcDbPolyline : public AcDbCurve {
 public:
  KC_DECLARE_CLASS(AcDbPolyline)
};
class AcDb2dPolyline : public AcDbCurve {
 public:
  KC_DECLARE_CLASS(AcDb2dPolyline)
};
class AcDb3dPolyline : public AcDbCurve {
 public:
  KC_DECLARE_CLASS(AcDb3dPolyline)
};
class AcDbBlockReference : public AcDbEntity {
 public:
  KC_DECLARE_CLASS(AcDbBlockReference)
};
class AcDbText : public AcDbEntity {
 public:
  KC_DECLARE_CLASS(AcDbText)
};
class AcDbAttribute : public AcDbText {
 public:
  KC_DECLARE_CLASS(AcDbAttribute)
};

// A planar area bounded by one closed curve. Regions made by createFromCurves are not in the
// drawing; the caller deletes them.
class AcDbRegion : public AcDbEntity {
 public:
  KC_DECLARE_CLASS(AcDbRegion)
  // One region for each closed curve given; eInvalidInput (and no regions) when a curve is not
  // closed, bounds no area, or is no curve.
  static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curves, AcDbVoidPtrArray& regions);
  Acad::ErrorStatus getArea(double& area) const;
  Acad::ErrorStatus getPerimeter(double& perimeter) const;
  // The area properties in the plane given by the origin and axes; the moments are not kept.
  Acad::ErrorStatus getAreaProp(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                const AcGeVector3d& yAxis, double& perimeter, double& area,
                                AcGePoint2d& centroid, double momInertia[2], double& prodInertia,
                                double prinMoments[2], AcGeVector2d prinAxes[2],
                                AcGePoint2d& extentsLow, AcGePoint2d& extentsHigh) const;

  double area_ = 0, perimeter_ = 0;
  AcGePoint2d centroid_;
  AcGePoint2d low_, high_;
};

#undef KC_DECLARE_CLASS

// Opens the object an id names, as the class asked for. eWrongObjectType when it is of another
// class, eWasErased when erased (unless openErased), eNullObjectId for nothing.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, const AcDbObjectId& id, AcDb::OpenMode mode,
                                     bool openErased = false);
template <typename T>
Acad::ErrorStatus acdbOpenObject(T*& obj, const AcDbObjectId& id, AcDb::OpenMode mode,
                                 bool openErased = false) {
  obj = nullptr;
  AcDbObject* any = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(any, id, mode, openErased);
  if (es != Acad::eOk) return es;
  obj = T::cast(any);
  if (!obj) {
    delete any;
    return Acad::eWrongObjectType;
  }
  return Acad::eOk;
}

// Between entity names and ids, in the current document's drawing.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
Acad::ErrorStatus acdbGetAdsName(ads_name& name, const AcDbObjectId& id);

// ---- the database and its reactors

class AcDbDatabaseReactor : public AcRxObject {
 public:
  virtual void objectAppended(const AcDbDatabase* db, const AcDbObject* obj) {}
  virtual void objectUnAppended(const AcDbDatabase* db, const AcDbObject* obj) {}
  virtual void objectReAppended(const AcDbDatabase* db, const AcDbObject* obj) {}
  virtual void objectOpenedForModify(const AcDbDatabase* db, const AcDbObject* obj) {}
  virtual void objectModified(const AcDbDatabase* db, const AcDbObject* obj) {}
  virtual void objectErased(const AcDbDatabase* db, const AcDbObject* obj, bool erased = true) {}
  virtual void headerSysVarWillChange(const AcDbDatabase* db, const ACHAR* name) {}
  virtual void headerSysVarChanged(const AcDbDatabase* db, const ACHAR* name, bool success) {}
  virtual void proxyResurrectionCompleted(const AcDbDatabase* db, const ACHAR* appName) {}
  virtual void goodbye(const AcDbDatabase* db) {}
};

class AcDbDatabase : public AcRxObject {
 public:
  explicit AcDbDatabase(host::Database& db);
  ~AcDbDatabase() override;
  Acad::ErrorStatus addReactor(AcDbDatabaseReactor* reactor);
  Acad::ErrorStatus removeReactor(AcDbDatabaseReactor* reactor);
  host::Database& drawing() const { return db_; }

 private:
  class Relay;
  host::Database& db_;
  Relay* relay_;
};

class AcDbHostApplicationServices {
 public:
  AcDbDatabase* workingDatabase() const;  // the current document's
};
AcDbHostApplicationServices* acdbHostApplicationServices();
