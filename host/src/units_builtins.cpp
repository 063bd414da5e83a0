// The LISP functions that turn angles and lengths into text and back in the drawing's units:
// angtos, angtof and distof (which replaces the engine's plain decimal reading).
#include "host/ads.h"
#include "lisp/interpreter.h"

namespace host {

namespace {

using lisp::Error;
using lisp::Value;
using Args = std::span<const Value>;


double numberArg(const Value& v) {
  if (!v.isNumber()) throw Error(L"bad argument type: numberp: " + lisp::prin1String(v));
  return v.asNumber();
}

// An optional integer argument; nil and a missing one give -1 (the drawing's setting).
int unitArg(Args a, std::size_t i) {
  if (a.size() <= i || a[i].isNil()) return -1;
  if (!a[i].isInt()) throw Error(L"bad argument type: fixnump: " + lisp::prin1String(a[i]));
  return a[i].asInt();
}

const std::wstring& stringArg(const Value& v) {
  if (!v.isString()) throw Error(L"bad argument type: stringp: " + lisp::prin1String(v));
  return v.asString();
}

// (angtos angle [mode [precision]]): nil for a mode or precision out of range.
Value angtos(lisp::Interpreter&, Args a) {
  lisp::arity(a, 1, 3);
  ACHAR text[128];
  if (acdbAngToS(numberArg(a[0]), unitArg(a, 1), unitArg(a, 2), text) != RTNORM) return {};
  return Value::string(text);
}

Value angtof(lisp::Interpreter&, Args a) {
  lisp::arity(a, 1, 2);
  double v;
  if (acdbAngToF(stringArg(a[0]).c_str(), unitArg(a, 1), &v) != RTNORM) return {};
  return Value::real(v);
}

Value distof(lisp::Interpreter&, Args a) {
  lisp::arity(a, 1, 2);
  double v;
  if (acdbDisToF(stringArg(a[0]).c_str(), unitArg(a, 1), &v) != RTNORM) return {};
  return Value::real(v);
}

}  // namespace

void defineUnitBuiltins() {
  lisp::Interpreter::defineBuiltin(L"angtos", angtos);
  lisp::Interpreter::defineBuiltin(L"angtof", angtof);
  lisp::Interpreter::defineBuiltin(L"distof", distof);
}

}  // namespace host
