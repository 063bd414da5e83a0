// The evaluator's own functions: eval, apply, mapcar, set, type, boundp, the vl-catch-all
// family, exit and quit.
#include "objects.h"

namespace lisp {

namespace {

using Args = std::span<const Value>;

// Maps each kind to the symbol the type function returns. nil has no type and yields nil.
Value typeOf(const Value& v) {
  switch (v.kind()) {
    case Kind::Nil: return {};
    case Kind::Int: return Value::symbol(L"INT");
    case Kind::Real: return Value::symbol(L"REAL");
    case Kind::String: return Value::symbol(L"STR");
    case Kind::Symbol: return Value::symbol(L"SYM");
    case Kind::Cons: return Value::symbol(L"LIST");
    case Kind::Ename: return Value::symbol(L"ENAME");
    case Kind::File: return Value::symbol(L"FILE");
    case Kind::Subr: return Value::symbol(L"SUBR");
    case Kind::Native: return Value::symbol(L"EXRXSUBR");
    case Kind::UserFn: return Value::symbol(L"USUBR");
    case Kind::CatchError: return Value::symbol(L"VL-CATCH-ALL-APPLY-ERROR");
    case Kind::PickSet: return Value::symbol(L"PICKSET");
  }
  return {};
}

// Walks all lists in step and stops as soon as any of them runs out, so '(1 2 3) with '(10 20)
// under + gives (11 22). One or more lists are allowed.
Value mapcar(Interpreter& in, Args a) {
  arity(a, 2);
  std::vector<Value> lists(a.begin() + 1, a.end());
  // Every list argument is checked before the first call, so a bad argument fails before the
  // function runs on any items.
  for (const Value& l : lists) listArg(l);
  std::vector<Value> out, args(lists.size());
  for (;;) {
    for (std::size_t i = 0; i < lists.size(); ++i) {
      if (!lists[i].isCons()) return Value::makeList(out);
      args[i] = lists[i].car();
      lists[i] = lists[i].cdr();
    }
    // The args vector is reused for each call, and its slots are overwritten on the next round.
    out.push_back(in.apply(a[0], args));
  }
}

Value applyFn(Interpreter& in, Args a) {
  arity(a, 2, 2);
  listArg(a[1]);
  // listToVector drops a dotted tail, so only proper items become arguments.
  std::vector<Value> args = a[1].listToVector();
  return in.apply(a[0], args);
}

// Calls a function, turning a LISP error into an error object instead of raising it.
Value catchAllApply(Interpreter& in, Args a) {
  arity(a, 2, 2);
  listArg(a[1]);
  std::vector<Value> args = a[1].listToVector();
  // While catchDepth is above zero, *error* stays silent. It is decremented on both the normal and
  // error paths so nested and later calls see the right count.
  ++in.catchDepth;
  try {
    Value r = in.apply(a[0], args);
    --in.catchDepth;
    return r;
  } catch (const Error& e) {
    --in.catchDepth;
    // The error object keeps only the message text, which vl-catch-all-error-message later
    // returns.
    return Value::fromObject(Kind::CatchError, std::make_shared<CatchError>(CatchError{e.message()}));
  }
}

}  // namespace

void registerCore() {
  auto def = Interpreter::defineBuiltin;
  auto notFn = [](Interpreter&, Args a) {
    arity(a, 1, 1);
    return Value::boolean(a[0].isNil());
  };
  def(L"not", notFn);
  def(L"null", notFn);
  def(L"type", [](Interpreter&, Args a) {
    arity(a, 1, 1);
    return typeOf(a[0]);
  });
  def(L"boundp", [](Interpreter& in, Args a) {
    arity(a, 1, 1);
    // nil is accepted as a symbol whose value is nil, before symArg would reject it.
    if (a[0].isNil()) return Value();  // nil is a symbol whose value is nil
    symArg(a[0]);
    return Value::boolean(!in.symbolValue(a[0]).isNil());
  });
  def(L"set", [](Interpreter& in, Args a) {
    arity(a, 2, 2);
    symArg(a[0]);
    in.setSymbol(a[0], a[1]);
    return a[1];
  });
  def(L"eval", [](Interpreter& in, Args a) {
    arity(a, 1, 1);
    return in.eval(a[0]);
  });
  def(L"apply", applyFn);
  def(L"mapcar", mapcar);
  def(L"vl-catch-all-apply", catchAllApply);
  def(L"vl-catch-all-error-p", [](Interpreter&, Args a) {
    arity(a, 1, 1);
    return Value::boolean(a[0].kind() == Kind::CatchError);
  });
  def(L"vl-catch-all-error-message", [](Interpreter&, Args a) {
    arity(a, 1, 1);
    if (a[0].kind() != Kind::CatchError) badType(L"vl-catch-all-apply-error-p", a[0]);
    return Value::string(a[0].object<CatchError>().message);
  });
  // exit and quit raise an ordinary Error, so runTopLevel reports "quit / exit abort" and passes
  // it to *error* like any other fault.
  auto quit = [](Interpreter&, Args a) -> Value {
    arity(a, 0, 0);
    throw Error(L"quit / exit abort");
  };
  def(L"exit", quit);
  def(L"quit", quit);
  def(L"ver", [](Interpreter&, Args a) {
    arity(a, 0, 0);
    return Value::string(L"Visual LISP 2025 (en)");
  });
  def(L"vl-symbol-name", [](Interpreter&, Args a) {
    arity(a, 1, 1);
    symArg(a[0]);
    return Value::string(a[0].symbolName());
  });
  def(L"vl-symbol-value", [](Interpreter& in, Args a) {
    arity(a, 1, 1);
    symArg(a[0]);
    return in.symbolValue(a[0]);
  });
}

}  // namespace lisp
