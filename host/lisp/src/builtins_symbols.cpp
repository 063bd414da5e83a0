// Functions about symbols themselves: atoms-family, vl-symbolp, trace and untrace, and
// vl-load-com, which has nothing to load here (there is no ActiveX) and answers as the real one.
#include <algorithm>

#include "objects.h"

namespace lisp {

namespace {

using Args = std::span<const Value>;

// Every symbol with a value in this document: built-ins first, then the namespace's own.
std::vector<Value> allBound(Interpreter& in) {
  std::vector<Value> out;
  for (const auto& [symbol, value] : builtinTable()) out.push_back(Value::symbol(symbol->name));
  for (const Value& s : in.ns().boundSymbols())
    if (!builtinTable().count(s.symbolPtr())) out.push_back(s);
  std::sort(out.begin(), out.end(), [](const Value& x, const Value& y) { return x.symbolName() < y.symbolName(); });
  return out;
}

// (atoms-family format [names]): format 0 gives symbols, 1 their names. With a list of names,
// one item per name: the symbol (or name) when it has a value, else nil.
Value atomsFamily(Interpreter& in, Args a) {
  arity(a, 1, 2);
  std::int32_t format = intArg(a[0]);
  if (format != 0 && format != 1) throw Error(L"bad argument value: " + prin1String(a[0]));
  auto shown = [&](const Value& s) { return format == 0 ? s : Value::string(s.symbolName()); };
  std::vector<Value> out;
  if (a.size() == 2 && !a[1].isNil()) {
    for (const Value& name : listItems(a[1])) {
      Value s = Value::symbol(strArg(name));
      out.push_back(!s.isNil() && !in.symbolValue(s).isNil() ? shown(s) : Value());
    }
  } else {
    for (const Value& s : allBound(in)) out.push_back(shown(s));
  }
  return Value::makeList(out);
}

// trace and untrace take their names unevaluated, (trace area-of), and mark or unmark them; the
// last name is the value.
Value setTrace(const Value& names, bool on) {
  Value last;
  for (const Value& s : listItems(names)) {
    symArg(s);
    if (on)
      tracedSymbols().insert(s.symbolPtr());
    else
      tracedSymbols().erase(s.symbolPtr());
    last = s;
  }
  return last;
}

}  // namespace

void registerSymbols() {
  auto def = Interpreter::defineBuiltin;
  def(L"atoms-family", atomsFamily);
  def(L"vl-symbolp", [](Interpreter&, Args a) {
    arity(a, 1, 1);
    return Value::boolean(a[0].isSymbol());
  });
  defineSpecial(L"trace", [](Interpreter&, const Value& names) { return setTrace(names, true); });
  defineSpecial(L"untrace", [](Interpreter&, const Value& names) { return setTrace(names, false); });
  def(L"vl-load-com", [](Interpreter&, Args a) {
    arity(a, 0, 0);
    return Value();
  });
}

}  // namespace lisp
