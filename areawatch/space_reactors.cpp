// The label update. A polyline and its label name each other by handle in their "K_Area"
// extended data; the label is found through its handle, never by a scan. The label's attributes
// follow it in the drawing in a fixed order (see objectModified); the walk stops quietly where
// they end, keeping what it already rewrote.
#include "space_reactors.h"

#include <cwctype>
#include <memory>
#include <string>

#include "host/acdb.h"
#include "label_values.h"

namespace areawatch {
namespace {

struct RelRb {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using Chain = std::unique_ptr<resbuf, RelRb>;

const ACHAR* kApp = L"K_Area";

std::wstring upperOf(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

resbuf* find(resbuf* chain, int code) {
  for (; chain; chain = chain->rbnext)
    if (chain->restype == code) return chain;
  return nullptr;
}

// The entity's groups with its "K_Area" extended data; null when it has no such data.
Chain linkedData(const ads_name ent) {
  Chain apps(acutBuildList(RTSTR, kApp, 0));
  Chain data(acdbEntGetX(ent, apps.get()));
  return data && find(data.get(), -3) ? std::move(data) : nullptr;
}

int precision() {
  resbuf* v = nullptr;
  int p = acedGetSym(L"C_ArPrec", &v) == RTNORM && v && v->restype == RTSHORT ? v->resval.rint : 2;
  acutRelRb(v);
  return p;
}

double saleFactor() {
  resbuf* v = nullptr;
  double f = acedGetSym(L"C_ArSaleFactor", &v) == RTNORM && v && v->restype == RTREAL ? v->resval.rreal : 1.3;
  acutRelRb(v);
  return f;
}

int insunits() {
  resbuf v{};
  return acedGetVar(L"insunits", &v) == RTNORM && v.restype == RTSHORT ? v.resval.rint : 0;
}

// Walks the label's attributes, one step at a time, and rewrites them.
class AttributeWalk {
 public:
  explicit AttributeWalk(const ads_name label) {
    at_[0] = label[0];
    at_[1] = label[1];
  }
  // Steps to the next entity; false past the end or at anything but an attribute.
  bool next() {
    ads_name following;
    if (acdbEntNext(at_, following) != RTNORM) return false;
    at_[0] = following[0];
    at_[1] = following[1];
    data_.reset(acdbEntGet(at_));
    resbuf* type = data_ ? find(data_.get(), 0) : nullptr;
    return type && type->resval.rstring && std::wcscmp(type->resval.rstring, L"ATTRIB") == 0;
  }
  // The attribute's tag, upper-cased; nullopt without one.
  bool tagIs(const wchar_t* tag) const {
    resbuf* t = find(data_.get(), 2);
    return t && t->resval.rstring && upperOf(t->resval.rstring) == tag;
  }
  bool hasTag() const { return find(data_.get(), 2) != nullptr; }
  // Writes the number, with the prefix the old value had; false when it has no value.
  bool write(const std::wstring& prefix, const std::wstring& number) {
    resbuf* value = find(data_.get(), 1);
    if (!value || !value->resval.rstring) return false;
    std::wstring text = withPrefix(value->resval.rstring, prefix, number);
    std::free(value->resval.rstring);
    value->resval.rstring = static_cast<ACHAR*>(std::malloc((text.size() + 1) * sizeof(ACHAR)));
    std::wmemcpy(value->resval.rstring, text.c_str(), text.size() + 1);
    acdbEntMod(data_.get());
    return true;
  }

 private:
  ads_name at_;
  Chain data_;
};

void rewriteLabel(const ads_name label, const Measures& m, int p, double factor) {
  double ping = m.squareMetres * kPingPerSquareMetre;
  AttributeWalk walk(label);
  for (int i = 0; i < 3; ++i)
    if (!walk.next()) return;
  if (!walk.next() || !walk.write(L"面積=", formatted(L"%%.%df㎡ (%%.%df坪)", p, m.squareMetres, ping))) return;
  if (!walk.next() || !walk.hasTag()) return;
  if (walk.tagIs(L"AREA-M")) {
    if (!walk.write(L"面積=", formatted(L"%%.%df㎡", p, m.squareMetres))) return;
    if (!walk.next() || !walk.write(L"面積=", formatted(L"%%.%df坪", p, ping))) return;
  }
  if (!walk.next() || !walk.hasTag()) return;
  if (walk.tagIs(L"SALE-P") && !walk.write(L"銷坪=", formatted(L"%%.%df坪", p, ping * factor))) return;
  if (!walk.next() || !walk.hasTag()) return;
  if (walk.tagIs(L"PERIMETER")) walk.write(L"周長=", formatted(L"%%.%dfm", p, m.metres));
}

}  // namespace

void SpaceDatabaseReactor::objectModified(const AcDbDatabase*, const AcDbObject* obj) {
  if (!obj || !obj->isA() || !std::wcsstr(obj->isA()->name(), L"Polyline")) return;
  int p = precision();
  double factor = saleFactor();
  ads_name polyline;
  if (acdbGetAdsName(polyline, obj->objectId()) != Acad::eOk) return;
  Chain data = linkedData(polyline);
  if (!data) return;
  resbuf* type = find(data.get(), 0);
  if (!type || !type->resval.rstring || upperOf(type->resval.rstring).find(L"POLYLINE") == std::wstring::npos) return;
  std::wstring ownHandle, labelHandle;
  for (resbuf* rb = data.get(); rb; rb = rb->rbnext) {
    if (rb->restype == 5 && rb->resval.rstring) ownHandle = rb->resval.rstring;
    if (rb->restype == 1005 && rb->resval.rstring) labelHandle = rb->resval.rstring;
  }
  if (labelHandle.empty()) return;
  ads_name label;
  if (acdbHandEnt(labelHandle.c_str(), label) != RTNORM) return;
  Chain labelData = linkedData(label);
  resbuf* back = labelData ? find(labelData.get(), 1005) : nullptr;
  if (!back || !back->resval.rstring || upperOf(back->resval.rstring) != upperOf(ownHandle)) return;

  auto* curve = AcDbCurve::cast(obj);
  double area = 0, end = 0, length = 0;
  if (!curve || curve->getArea(area) != Acad::eOk || curve->getEndParam(end) != Acad::eOk ||
      curve->getDistAtParam(end, length) != Acad::eOk)
    return;
  rewriteLabel(label, inMetres(area, length, insunits()), p, factor);
  acdbEntUpd(label);
}

// ---- documents

void AsdkDocReactor::documentCreated(AcApDocument* doc) { list_.select(doc); }
void AsdkDocReactor::documentToBeActivated(AcApDocument* doc) { list_.select(doc); }
void AsdkDocReactor::documentToBeDestroyed(AcApDocument* doc) { list_.drop(doc); }

SpaceDocList::SpaceDocList() : docReactor_(*this) {
  if (acDocManagerPtr()) acDocManagerPtr()->addReactor(&docReactor_);
  if (acDocManagerPtr() && acDocManagerPtr()->curDocument()) select(acDocManagerPtr()->curDocument());
}

SpaceDocList::~SpaceDocList() {
  if (acDocManagerPtr()) acDocManagerPtr()->removeReactor(&docReactor_);
  while (head_) {
    SpaceDocRecord* r = head_;
    head_ = r->next;
    if (r->reactor) {
      if (AcDbDatabase* db = r->document ? r->document->database() : nullptr) db->removeReactor(r->reactor);
      delete r->reactor;
    }
    delete r;
  }
}

SpaceDocRecord* SpaceDocList::select(AcApDocument* doc) {
  SpaceDocRecord** link = &head_;
  for (; *link; link = &(*link)->next)
    if ((*link)->document == doc) return current_ = *link;
  *link = new SpaceDocRecord{doc};
  return current_ = *link;
}

// The record goes; its database reactor goes with the destroyed database, which tells it
// nothing more, and is freed here.
void SpaceDocList::drop(AcApDocument* doc) {
  for (SpaceDocRecord** link = &head_; *link; link = &(*link)->next) {
    if ((*link)->document != doc) continue;
    SpaceDocRecord* r = *link;
    *link = r->next;
    if (r->reactor) {
      if (AcDbDatabase* db = doc ? doc->database() : nullptr) db->removeReactor(r->reactor);
      delete r->reactor;
    }
    if (current_ == r) current_ = head_;
    delete r;
    return;
  }
}

void SpaceDocList::attachToWorkingDatabase() {
  if (!current_ || current_->reactor) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return;
  current_->reactor = new SpaceDatabaseReactor;
  db->addReactor(current_->reactor);
}

}  // namespace areawatch
