// The LISP input functions: getstring, getreal, getint, getdist, getangle, getorient, getpoint,
// getcorner, getkword and initget, which read the command line, and alert. A value comes back
// as AutoLISP gives it, a keyword as its string, Enter as nil (getstring: ""), and a cancel
// ends the program with "Function cancelled".
#include "host/session.h"
#include "input.h"
#include "lisp/interpreter.h"
#include "platform/msgbox.h"

namespace host {

namespace {

using input::Got;
using input::Want;
using lisp::Error;
using lisp::Value;
using Args = std::span<const Value>;

void badType(const wchar_t* predicate, const Value& v) {
  throw Error(std::wstring(L"bad argument type: ") + predicate + L" " + lisp::prin1String(v));
}

// A list of two or three numbers as a point.
Point pointArg(const Value& v) {
  auto items = v.listToVector();
  if (!v.isCons() || items.size() < 2 || items.size() > 3) badType(L"2D/3D point:", v);
  Point p{0, 0, 0};
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].isNumber()) badType(L"2D/3D point:", v);
    p[i] = items[i].asNumber();
  }
  return p;
}

// The optional base point and prompt of getpoint, getdist, getangle and getorient, in either order.
struct Asking {
  std::optional<Point> base;
  std::wstring prompt;
};

Asking pointAndPrompt(Args args) {
  if (args.size() > 2) throw Error(L"too many arguments");
  Asking a;
  for (const Value& arg : args) {
    if (arg.isString()) a.prompt = arg.asString();
    else if (!arg.isNil()) a.base = pointArg(arg);
  }
  return a;
}

std::wstring promptOnly(Args args) {
  if (args.size() > 1) throw Error(L"too many arguments");
  if (args.empty() || args[0].isNil()) return L"";
  if (!args[0].isString()) badType(L"stringp", args[0]);
  return args[0].asString();
}

Value pointValue(const Point& p) { return Value::makeList({Value::real(p[0]), Value::real(p[1]), Value::real(p[2])}); }

// What LISP gets for an answer: the value made by `value`, a keyword's string, nil for Enter.
template <class F>
Value result(const Got& got, F value) {
  switch (got.kind) {
    case Got::Value: return value(got);
    case Got::Keyword: return Value::string(got.text);
    case Got::None: return Value::nil();
    default: throw Error(L"Function cancelled");
  }
}

Value real(const Got& got) { return Value::real(got.number); }

Value getstring(lisp::Interpreter&, Args args) {
  if (args.size() > 2) throw Error(L"too many arguments");
  bool spaces = false;
  std::wstring prompt;
  if (!args.empty() && args[0].isString()) {
    if (args.size() > 1) badType(L"stringp", args[1]);
    prompt = args[0].asString();
  } else if (!args.empty()) {
    spaces = !args[0].isNil();
    if (args.size() > 1) {
      if (!args[1].isString()) badType(L"stringp", args[1]);
      prompt = args[1].asString();
    }
  }
  return result(input::get(Want::String, prompt, std::nullopt, spaces), [](const Got& g) { return Value::string(g.text); });
}

Value getreal(lisp::Interpreter&, Args args) { return result(input::get(Want::Real, promptOnly(args), std::nullopt), real); }

Value getint(lisp::Interpreter&, Args args) {
  return result(input::get(Want::Int, promptOnly(args), std::nullopt),
                [](const Got& g) { return Value::integer(static_cast<std::int32_t>(g.number)); });
}

Value getkword(lisp::Interpreter&, Args args) {
  return result(input::get(Want::Kword, promptOnly(args), std::nullopt), [](const Got& g) { return Value::string(g.text); });
}

Value measure(Want want, Args args) {
  Asking a = pointAndPrompt(args);
  return result(input::get(want, a.prompt, a.base), real);
}

Value getpoint(lisp::Interpreter&, Args args) {
  Asking a = pointAndPrompt(args);
  return result(input::get(Want::Point, a.prompt, a.base), [](const Got& g) { return pointValue(g.point); });
}

Value getcorner(lisp::Interpreter&, Args args) {
  if (args.empty()) throw Error(L"too few arguments");
  Asking a = pointAndPrompt(args);
  if (!a.base) badType(L"2D/3D point:", args[0]);
  return result(input::get(Want::Corner, a.prompt, a.base), [](const Got& g) { return pointValue(g.point); });
}

// (entsel [prompt]): the entity the person points at, with the point: (ename (x y z)); nil for
// Enter or a point that finds nothing.
Value entsel(lisp::Interpreter&, Args args) {
  std::wstring prompt = promptOnly(args);
  Got got = input::getEntity(prompt.empty() ? L"\n選取物件: " : prompt);
  if (got.kind == Got::Cancel) throw Error(L"Function cancelled");
  if (got.kind != Got::Value || !got.entity) return Value::nil();
  return Value::makeList({Value::ename(got.entity), pointValue(got.point)});
}

// (initget [bits] [keywords]): for the next input function only.
Value initget(lisp::Interpreter&, Args args) {
  if (args.size() > 2) throw Error(L"too many arguments");
  int bits = 0;
  std::wstring keywords;
  for (const Value& arg : args) {
    if (arg.isInt()) bits = arg.asInt();
    else if (arg.isString()) keywords = arg.asString();
    else if (!arg.isNil()) badType(L"stringp", arg);
  }
  input::initGet(bits, keywords);
  return Value::nil();
}

// (alert text): a message box with OK, owned by the host's main window.
Value alert(lisp::Interpreter&, Args args) {
  if (args.size() != 1) throw Error(args.empty() ? L"too few arguments" : L"too many arguments");
  if (!args[0].isString()) badType(L"stringp", args[0]);
  plat::messageBox(Session::active()->mainWindow(), args[0].asString(), L"AutoCAD 訊息", plat::MB_OK | plat::MB_ICONWARNING);
  return Value::nil();
}

}  // namespace

void defineInputBuiltins() {
  using I = lisp::Interpreter;
  I::defineBuiltin(L"getstring", getstring);
  I::defineBuiltin(L"getreal", getreal);
  I::defineBuiltin(L"getint", getint);
  I::defineBuiltin(L"getkword", getkword);
  I::defineBuiltin(L"getdist", [](I&, Args a) { return measure(Want::Dist, a); });
  I::defineBuiltin(L"getangle", [](I&, Args a) { return measure(Want::Angle, a); });
  I::defineBuiltin(L"getorient", [](I&, Args a) { return measure(Want::Orient, a); });
  I::defineBuiltin(L"getpoint", getpoint);
  I::defineBuiltin(L"getcorner", getcorner);
  I::defineBuiltin(L"initget", initget);
  I::defineBuiltin(L"entsel", entsel);
  I::defineBuiltin(L"alert", alert);
}

}  // namespace host
