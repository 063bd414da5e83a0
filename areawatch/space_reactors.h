// kcAreaWatch's reactors: a database reactor on every open drawing that rewrites a polyline's
// linked area label when the polyline changes, and the document reactor that keeps the list of
// open documents and their database reactors.
#pragma once

#include "host/dbobjects.h"
#include "host/docman.h"

namespace areawatch {

class SpaceDatabaseReactor : public AcDbDatabaseReactor {
 public:
  void objectModified(const AcDbDatabase* db, const AcDbObject* obj) override;
};

struct SpaceDocRecord {
  AcApDocument* document = nullptr;
  SpaceDocRecord* next = nullptr;
  SpaceDatabaseReactor* reactor = nullptr;
};

class SpaceDocList;

class AsdkDocReactor : public AcApDocManagerReactor {
 public:
  explicit AsdkDocReactor(SpaceDocList& list) : list_(list) {}
  void documentCreated(AcApDocument* doc) override;
  void documentToBeDestroyed(AcApDocument* doc) override;
  void documentToBeActivated(AcApDocument* doc) override;

 private:
  SpaceDocList& list_;
};

class SpaceDocList {
 public:
  SpaceDocList();  // with its document reactor added to the document manager
  ~SpaceDocList();  // every database reactor removed and freed, the document reactor too

  // Finds the document's record or appends one; it becomes the current record.
  SpaceDocRecord* select(AcApDocument* doc);
  void drop(AcApDocument* doc);
  // At a drawing load: the current record's database gets its reactor, once.
  void attachToWorkingDatabase();

  SpaceDocRecord* current() const { return current_; }
  SpaceDocRecord* first() const { return head_; }

 private:
  SpaceDocRecord* head_ = nullptr;
  SpaceDocRecord* current_ = nullptr;
  AsdkDocReactor docReactor_;
};

}  // namespace areawatch
