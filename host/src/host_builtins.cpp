// The LISP functions the host itself adds to the engine: system variables, entity access, module
// loading, commands, and the host's own rtos formatting and file search path.
#include <cwchar>
#include <optional>

#include "db/database.h"
#include "host/acdb.h"
#include "host/adsdlg.h"
#include "host/bridge.h"
#include "host/modules.h"
#include "host/session.h"
#include "editor/host_commands.h"
#include "tiles/dialogs.h"
#include "platform/files.h"
#include "platform/registry.h"

namespace host {

// Each of these registers its own group of LISP builtins; defineHostBuiltins calls them all after
// registering its own functions.
void defineCoordinateBuiltins();
void defineEnvironmentBuiltins();
void defineUnitBuiltins();
namespace selection {
void defineSelectionBuiltins();
void defineOsnapBuiltin();
}  // namespace selection
void defineInputBuiltins();

// The host's profile: its support path, where start-up files and modules are found.
constexpr const wchar_t* kProfileKey = L"Software\\KcHost\\Profile";

// Reads the SupportPath string of the current user's profile key, splits it on ';', strips
// trailing '\' and '/' and drops empty entries. For example, "C:\a\;;D:\b" gives "C:\a" and
// "D:\b". A missing key or value gives an empty list.
std::vector<std::wstring> supportPath() {
  std::vector<std::wstring> folders;
  auto key = plat::reg::Key::open(plat::reg::Root::CurrentUser, kProfileKey);
  if (!key) return folders;
  auto value = key->query(L"SupportPath");
  if (!value || !value->text()) return folders;
  std::wstring text = *value->text();
  std::size_t start = 0;
  // The condition uses <= so that the piece after a final ';' is still visited (and dropped when
  // empty). The loop ends once start passes the end of the text.
  while (start <= text.size()) {
    std::size_t end = text.find(L';', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring folder = text.substr(start, end - start);
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    if (!folder.empty()) folders.push_back(folder);
    start = end + 1;
  }
  return folders;
}

namespace {

using lisp::Error;
using lisp::Value;
using Args = std::span<const Value>;


// The caller must have checked the arity already, since index i is not range-checked here.
const std::wstring& stringArg(Args args, std::size_t i) {
  if (!args[i].isString()) throw Error(L"bad argument type: stringp " + lisp::prin1String(args[i]));
  return args[i].asString();
}

std::int64_t enameArg(Args args, std::size_t i) {
  if (!args[i].isEname()) throw Error(L"bad argument type: lentityp " + lisp::prin1String(args[i]));
  return args[i].asEname();
}

// Turns an entity chain the database handed over into LISP, freeing it.
Value takeGroups(resbuf* chain) {
  // A null chain means the database found nothing. It is answered with nil and there is nothing to
  // free.
  if (!chain) return Value::nil();
  Value list = bridge::groupsToList(chain);
  acutRelRb(chain);
  return list;
}

// Only the first element of the name carries the entity; it is read only when status is RTNORM.
Value nameOrNil(int status, const ads_name name) {
  return status == RTNORM ? Value::ename(name[0]) : Value::nil();
}

// One node as a LISP value, freeing its string.
Value takeVar(resbuf& rb) {
  // Cutting rbnext makes chainToValue convert this node alone. The node itself is a local, so only
  // a string it holds is released.
  rb.rbnext = nullptr;
  const resbuf* node = &rb;
  Value v = bridge::chainToValue(node);
  if (acutRbValueKind(rb.restype) == RbValueKind::String) std::free(rb.resval.rstring);
  return v;
}

// Any status other than RTNORM, such as for a name acedGetVar does not know, yields nil rather
// than an error.
Value getvar(lisp::Interpreter&, Args args) {
  lisp::arity(args, 1, 1);
  resbuf rb{};
  if (acedGetVar(stringArg(args, 0).c_str(), &rb) != RTNORM) return Value::nil();
  return takeVar(rb);
}

Value setvar(lisp::Interpreter&, Args args) {
  lisp::arity(args, 2, 2);
  const std::wstring& name = stringArg(args, 0);
  // The chain is released whatever the status. A rejected value raises an error instead of
  // returning nil, and success returns the value as it was given.
  resbuf* chain = bridge::valueToChain(args[1]);
  int status = acedSetVar(name.c_str(), chain);
  acutRelRb(chain);
  if (status != RTNORM)
    throw Error(L"AutoCAD variable setting rejected: " + lisp::prin1String(args[0]) + L" " +
                lisp::prin1String(args[1]));
  return args[1];
}

// One group of the database as entget shows it, the same as through a result-buffer chain:
// (code . value), a point as (code x y z), a reference as an entity name.
Value groupPair(const Group& g) {
  // A group holding none of these alternatives keeps the default-constructed Value.
  Value v;
  if (auto s = std::get_if<std::wstring>(&g.value)) v = Value::string(*s);
  else if (auto r = std::get_if<double>(&g.value)) v = Value::real(*r);
  else if (auto p = std::get_if<Point>(&g.value))
    v = Value::makeList({Value::real((*p)[0]), Value::real((*p)[1]), Value::real((*p)[2])});
  else if (auto h = std::get_if<short>(&g.value)) v = Value::integer(*h);
  else if (auto l = std::get_if<std::int32_t>(&g.value)) v = Value::integer(*l);
  else if (auto q = std::get_if<std::int64_t>(&g.value)) v = Value::real(static_cast<double>(*q));
  else if (auto ref = std::get_if<Ref>(&g.value)) v = Value::ename(ref->id);
  else if (auto bytes = std::get_if<std::string>(&g.value)) {
    // Each byte becomes two uppercase hex digits, high half first: a byte of 200 gives 200>>4 = 12
    // ("C") then 200&15 = 8 ("8"), so "C8".
    static constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";
    std::wstring hex;
    for (unsigned char c : *bytes) {
      hex += kHexDigits[c >> 4];
      hex += kHexDigits[c & 15];
    }
    v = Value::string(hex);
  }
  return Value::cons(Value::integer(g.code), v);
}

Value entget(lisp::Interpreter&, Args args) {
  lisp::arity(args, 1, 2);
  ads_name ent{enameArg(args, 0), 0};
  // With one argument the groups are read straight from the database. With no current database, or
  // when view fails, the answer is nil.
  if (args.size() == 1) {
    // Straight from the database: programs call entget in their tightest loops.
    Database* db = currentDatabase();
    Groups groups;
    if (!db || !db->view(ent[0], nullptr, groups)) return Value::nil();
    Value list;
    // Consing from the last group backwards leaves the list in the database's group order.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) list = Value::cons(groupPair(*it), std::move(list));
    return list;
  }
  // With an application list the chain goes through acdbEntGetX, and the application chain is
  // released afterwards.
  resbuf* apps = bridge::argumentsToChain(args[1].listToVector());
  Value list = takeGroups(acdbEntGetX(ent, apps));
  acutRelRb(apps);
  return list;
}

// entmod and entmake: the list as an entity chain, handed to the database.
Value withGroups(Args args, int (*apply)(const resbuf*)) {
  lisp::arity(args, 1, 1);
  // Nil is not a cons, so an empty list is refused here with a listp error.
  if (!args[0].isCons()) throw Error(L"bad argument type: listp " + lisp::prin1String(args[0]));
  resbuf* chain = bridge::listToGroups(args[0]);
  int status = apply(chain);
  acutRelRb(chain);
  // The chain is always released. Success returns the caller's own list, not the stored entity.
  return status == RTNORM ? args[0] : Value::nil();
}

Value entnext(lisp::Interpreter&, Args args) {
  lisp::arity(args, 0, 1);
  ads_name next;
  // Passing a null name asks for the first entity.
  if (args.empty()) return nameOrNil(acdbEntNext(nullptr, next), next);
  ads_name ent{enameArg(args, 0), 0};
  return nameOrNil(acdbEntNext(ent, next), next);
}

Value entlast(lisp::Interpreter&, Args args) {
  lisp::arity(args, 0, 0);
  ads_name last;
  return nameOrNil(acdbEntLast(last), last);
}

Value entdel(lisp::Interpreter&, Args args) {
  lisp::arity(args, 1, 1);
  ads_name ent{enameArg(args, 0), 0};
  return acdbEntDel(ent) == RTNORM ? args[0] : Value::nil();
}

Value handent(lisp::Interpreter&, Args args) {
  lisp::arity(args, 1, 1);
  ads_name ent;
  return nameOrNil(acdbHandEnt(stringArg(args, 0).c_str(), ent), ent);
}

Value tblsearch(lisp::Interpreter&, Args args) {
  lisp::arity(args, 2, 3);
  // setnext holds only when a third argument is present and is not nil; rewind below follows the
  // same rule.
  bool setnext = args.size() == 3 && !args[2].isNil();
  return takeGroups(acdbTblSearch(stringArg(args, 0).c_str(), stringArg(args, 1).c_str(), setnext));
}

Value tblnext(lisp::Interpreter&, Args args) {
  lisp::arity(args, 1, 2);
  bool rewind = args.size() == 2 && !args[1].isNil();
  return takeGroups(acdbTblNext(stringArg(args, 0).c_str(), rewind));
}

Value arxload(lisp::Interpreter&, Args args) {
  lisp::arity(args, 1, 2);
  const std::wstring& name = stringArg(args, 0);
  // When loading fails, a second argument, if given, is returned instead of raising the error.
  if (Session::active()->loadModule(name)) return args[0];
  if (args.size() == 2) return args[1];
  throw Error(L"ARXLOAD failed");
}

Value arxunload(lisp::Interpreter&, Args args) {
  lisp::arity(args, 1, 2);
  const std::wstring& name = stringArg(args, 0);
  if (Session::active()->unloadModule(name)) return args[0];
  if (args.size() == 2) return args[1];
  throw Error(L"ARXUNLOAD failed");
}

Value arx(lisp::Interpreter&, Args args) {
  lisp::arity(args, 0, 0);
  std::vector<Value> names;
  // Names are listed in the order modules().loaded() yields them.
  for (auto& m : Session::active()->modules().loaded()) names.push_back(Value::string(m->name));
  return Value::makeList(names);
}

// (command "NAME" answers... ["NAME" answers...]): host commands, module commands and c:
// functions, as typed at the Command prompt.
Value command(lisp::Interpreter& in, Args args) {
  // The status from runCommands is dropped here; failures reach LISP as errors thrown by
  // runCommands.
  runCommands(in, args);
  return Value::nil();
}

std::wstring hostRtos(double value, std::optional<int> mode, std::optional<int> precision) {
  ACHAR text[128];
  // A missing mode or precision is passed on as -1. If acdbRToS fails, formatting falls back to
  // mode 2 with precision 4 unless one was given.
  if (acdbRToS(value, mode.value_or(-1), precision.value_or(-1), text) != RTNORM)
    return lisp::Interpreter::formatNumber(value, 2, precision.value_or(4));
  return text;
}

std::optional<std::wstring> findOnSupportPath(std::wstring_view name) {
  // A name that resolves as given wins. A name with '\', '/' or ':' is not searched any further.
  if (plat::resolve(name)) return plat::fullPath(name);
  bool hasPath = name.find_first_of(L"\\/:") != std::wstring_view::npos;
  if (hasPath) return std::nullopt;
  for (const std::wstring& folder : supportPath()) {
    std::wstring candidate = folder + L"\\" + std::wstring(name);
    if (plat::resolve(candidate)) return plat::fullPath(candidate);
  }
  return std::nullopt;
}

}  // namespace

void defineHostBuiltins() {
  // Tile builtins are registered first, then the host's own, then the other groups. The rtos and
  // file-search hooks are installed last.
  tiles::defineTileBuiltins();
  using I = lisp::Interpreter;
  I::defineBuiltin(L"getvar", getvar);
  I::defineBuiltin(L"setvar", setvar);
  I::defineBuiltin(L"entget", entget);
  I::defineBuiltin(L"entmod", [](I&, Args a) { return withGroups(a, acdbEntMod); });
  I::defineBuiltin(L"entmake", [](I&, Args a) { return withGroups(a, acdbEntMake); });
  I::defineBuiltin(L"entnext", entnext);
  I::defineBuiltin(L"entlast", entlast);
  I::defineBuiltin(L"entdel", entdel);
  I::defineBuiltin(L"handent", handent);
  I::defineBuiltin(L"tblsearch", tblsearch);
  I::defineBuiltin(L"tblnext", tblnext);
  I::defineBuiltin(L"arxload", arxload);
  I::defineBuiltin(L"arxunload", arxunload);
  I::defineBuiltin(L"arx", arx);
  I::defineBuiltin(L"command", command);
  defineCoordinateBuiltins();
  defineEnvironmentBuiltins();
  defineUnitBuiltins();
  selection::defineSelectionBuiltins();
  selection::defineOsnapBuiltin();
  defineInputBuiltins();
  I::setRtos(hostRtos);
  I::setFileFinder(findOnSupportPath);
}

}  // namespace host

int acedFindFile(const ACHAR* fname, ACHAR* result, std::size_t size) {
  if (!result || size == 0) return RTERROR;
  // result is emptied before fname is checked, so a caller sees an empty string on every failure
  // past this point.
  result[0] = L'\0';
  if (!fname) return RTERROR;
  auto path = lisp::Interpreter::findFile(fname);
  // The path must fit with its terminator: a 10-character path needs size of at least 11.
  if (!path || path->size() >= size) return RTERROR;
  std::wcscpy(result, path->c_str());
  return RTNORM;
}

int acedTextBox(const resbuf* ent, ads_point pt1, ads_point pt2) {
  double height = 0;
  std::size_t characters = 0;
  bool isText = false;
  // Scanning the whole chain means the last occurrence of codes 0, 40 and 1 wins.
  for (const resbuf* rb = ent; rb; rb = rb->rbnext) {
    if (rb->restype == 0 && rb->resval.rstring) isText = std::wcscmp(rb->resval.rstring, L"TEXT") == 0;
    if (rb->restype == 40) height = rb->resval.rreal;
    if (rb->restype == 1 && rb->resval.rstring) characters = std::wcslen(rb->resval.rstring);
  }
  // The entity must be TEXT with a height above zero; a NaN height fails the test too.
  if (!isText || !(height > 0)) return RTERROR;
  // The database keeps no font metrics: a character is taken as 0.8 of the height wide, as the
  // host's selection measures text.
  pt1[0] = pt1[1] = pt1[2] = 0;
  // A height of 2.5 and the string "ABCD" give a box from the origin to (8, 2.5, 0). With no code
  // 1 the width is zero.
  pt2[0] = 0.8 * height * static_cast<double>(characters);
  pt2[1] = height;
  pt2[2] = 0;
  return RTNORM;
}
