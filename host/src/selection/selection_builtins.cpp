// The selection-set functions of LISP: ssget with its modes, points and filter list, and ssname,
// sslength, ssadd, ssdel, ssmemb, sssetfirst and ssgetfirst. A set is a PICKSET value; ssadd and
// ssdel change it in place, so every variable holding it sees the change.
#include <algorithm>

#include "db/database.h"
#include "host/bridge.h"
#include "host/acdb.h"
#include "lisp/interpreter.h"
#include "host/selection.h"

namespace host::selection {

namespace {

using lisp::Error;
using lisp::Value;
using Args = std::span<const Value>;


lisp::PickSet& setArg(const Value& v) {
  if (!v.isPickSet()) throw Error(L"bad argument type: lselsetp " + lisp::prin1String(v));
  return v.asPickSet();
}

ObjectId enameArg(const Value& v) {
  if (!v.isEname()) throw Error(L"bad argument type: lentityp " + lisp::prin1String(v));
  return v.asEname();
}

// True for a list of two or three numbers.
std::optional<Point> asPoint(const Value& v) {
  if (!v.isCons()) return std::nullopt;
  auto items = v.listToVector();
  if (items.size() < 2 || items.size() > 3) return std::nullopt;
  for (const Value& x : items)
    if (!x.isNumber()) return std::nullopt;
  return Point{items[0].asNumber(), items[1].asNumber(), items.size() == 3 ? items[2].asNumber() : 0};
}

// True for a filter list: a list of (code . value) pairs.
bool isFilter(const Value& v) {
  if (!v.isCons()) return false;
  for (const Value& item : v.listToVector())
    if (!item.isCons() || !item.car().isInt()) return false;
  return true;
}

Point pointArg(const Value& v) {
  auto p = asPoint(v);
  if (!p) throw Error(L"bad point argument");
  return *p;
}

// (ssget [mode] [pt1 [pt2] | points] [filter]): "W" and "C" take two corners, "WP", "CP" and "F"
// a list of points, the user's pick an optional point; a filter list may follow any of them.
Value ssget(lisp::Interpreter&, Args a) {
  lisp::arity(a, 0, 4);
  SelectArgs args;
  std::size_t i = 0;
  if (i < a.size() && a[i].isString()) args.mode = a[i++].asString();
  std::wstring mode = upper(args.mode);
  if (!mode.empty() && mode[0] == L'_') mode.erase(0, 1);
  if (mode == L"W" || mode == L"C") {
    for (int k = 0; k < 2 && i < a.size(); ++k) args.points.push_back(pointArg(a[i++]));
  } else if (mode == L"WP" || mode == L"CP" || mode == L"F") {
    if (i < a.size()) {
      if (!a[i].isCons()) throw Error(L"bad point argument");
      for (const Value& p : a[i++].listToVector()) args.points.push_back(pointArg(p));
    }
  } else if (mode.empty() && i < a.size() && asPoint(a[i])) {
    args.points.push_back(*asPoint(a[i++]));
  }
  Value filter;
  if (i < a.size()) filter = a[i++];
  if (i < a.size()) throw Error(L"too many arguments");
  if (!filter.isNil() && !isFilter(filter)) throw Error(L"bad SSGET list");
  resbuf* chain = filter.isNil() ? nullptr : bridge::listToGroups(filter);
  args.filter = chain;
  SetPtr set;
  SelectStatus status = select(args, set);
  acutRelRb(chain);
  switch (status) {
    case SelectStatus::Ok: return Value::pickSet(set);
    case SelectStatus::BadFilter: throw Error(L"bad SSGET list");
    case SelectStatus::BadMode: throw Error(L"bad SSGET list value");
    default: return {};
  }
}

Value ssname(lisp::Interpreter&, Args a) {
  lisp::arity(a, 2, 2);
  lisp::PickSet& set = setArg(a[0]);
  double index;
  if (a[1].isInt() || a[1].isReal())
    index = a[1].asNumber();
  else
    throw Error(L"bad argument type: fixnump: " + lisp::prin1String(a[1]));
  if (index < 0 || index >= static_cast<double>(set.names.size())) return {};
  return Value::ename(set.names[static_cast<std::size_t>(index)]);
}

Value sslength(lisp::Interpreter&, Args a) {
  lisp::arity(a, 1, 1);
  return Value::integer(static_cast<std::int32_t>(setArg(a[0]).names.size()));
}

// (ssadd [ename [ss]]): a new empty set, a new set of one entity, or the entity added to ss.
Value ssadd(lisp::Interpreter&, Args a) {
  lisp::arity(a, 0, 2);
  if (a.empty()) return Value::pickSet(newSet());
  ObjectId id = enameArg(a[0]);
  Database* db = currentDatabase();
  const Object* obj = db ? db->object(id) : nullptr;
  if (!obj || !obj->isEntity()) return {};
  if (a.size() == 1 || a[1].isNil()) return Value::pickSet(newSet({id}));
  lisp::PickSet& set = setArg(a[1]);
  if (std::find(set.names.begin(), set.names.end(), id) == set.names.end()) set.names.push_back(id);
  return a[1];
}

Value ssdel(lisp::Interpreter&, Args a) {
  lisp::arity(a, 2, 2);
  ObjectId id = enameArg(a[0]);
  lisp::PickSet& set = setArg(a[1]);
  auto it = std::find(set.names.begin(), set.names.end(), id);
  if (it == set.names.end()) return {};
  set.names.erase(it);
  return a[1];
}

Value ssmemb(lisp::Interpreter&, Args a) {
  lisp::arity(a, 2, 2);
  ObjectId id = enameArg(a[0]);
  lisp::PickSet& set = setArg(a[1]);
  return std::find(set.names.begin(), set.names.end(), id) != set.names.end() ? a[0] : Value();
}

// (sssetfirst gripset [pickset]): the pick-first set becomes pickset; grips are not shown here.
Value sssetfirst(lisp::Interpreter&, Args a) {
  lisp::arity(a, 1, 2);
  if (!a[0].isNil()) setArg(a[0]);
  Value pick = a.size() == 2 ? a[1] : Value();
  if (!pick.isNil()) setArg(pick);
  setPickFirst(pick.isNil() ? nullptr : find(pick.asPickSet().id));
  return Value::makeList({a[0], pick});
}

Value ssgetfirst(lisp::Interpreter&, Args a) {
  lisp::arity(a, 0, 0);
  SetPtr set = pickFirst();
  return Value::makeList({Value(), set ? Value::pickSet(set) : Value()});
}

}  // namespace

void defineSelectionBuiltins() {
  using I = lisp::Interpreter;
  I::defineBuiltin(L"ssget", ssget);
  I::defineBuiltin(L"ssname", ssname);
  I::defineBuiltin(L"sslength", sslength);
  I::defineBuiltin(L"ssadd", ssadd);
  I::defineBuiltin(L"ssdel", ssdel);
  I::defineBuiltin(L"ssmemb", ssmemb);
  I::defineBuiltin(L"sssetfirst", sssetfirst);
  I::defineBuiltin(L"ssgetfirst", ssgetfirst);
}

}  // namespace host::selection
