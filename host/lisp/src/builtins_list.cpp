// List functions: accessors, construction, search, comparison and sorting. No function here
// modifies a list; each builds what it returns from fresh cells and shares the rest.
#include <cmath>

#include "objects.h"

namespace lisp {

namespace {

using Args = std::span<const Value>;

// Goes through listItems, so a dotted list such as (1 . 2) raises "listp" for the whole argument
// instead of being cut at its last cons.
std::vector<Value> items(const Value& v) { return listItems(v); }

// Builds car/cdr accessor chains such as cadr: the letters between c and r, applied right first.
BuiltinFn accessor(std::wstring path) {
  // The letters are read from the last one back: for cadr the path "ad" takes the cdr first and
  // then the car, so (cadr '(1 2 3)) reaches (2 3) and returns 2.
  return [path](Interpreter&, Args a) {
    arity(a, 1, 1);
    Value v = a[0];
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      // The error names the whole argument a[0], not the part reached so far; any value that
      // isList accepts, nil included, is walked on.
      if (!v.isList()) badType(L"consp", a[0]);
      v = *it == L'a' ? v.car() : v.cdr();
    }
    return v;
  };
}

// Every path of a's and d's of the given length.
void addAccessors(std::wstring path, std::size_t len) {
  // Each call branches into an a path and a d path, so length n defines 2^n names; lengths 1 to 4
  // give car and cdr through cddddr, 2 + 4 + 8 + 16 = 30 built-ins.
  if (path.size() == len) {
    Interpreter::defineBuiltin(L"c" + path + L"r", accessor(path));
    return;
  }
  addAccessors(path + L"a", len);
  addAccessors(path + L"d", len);
}

// A copy of the tree with every item equal to `from` replaced by `to`.
Value substitute(Interpreter& in, const Value& to, const Value& from, const Value& tree) {
  // The whole tree is tested before its parts, so a subtree equal to `from` is replaced whole and
  // not entered; zero fuzz still matches 1 with 1.0.
  if (equalValues(in, tree, from, 0)) return to;
  if (!tree.isCons()) return tree;
  DepthGuard guard(in);
  std::vector<Value> out;
  Value p = tree;
  // Only the cars are substituted; the loop stops at the first non-cons tail and passes it to
  // makeList as it is, so a dotted tail is kept but never compared with `from`.
  for (; p.isCons(); p = p.cdr()) out.push_back(substitute(in, to, from, p.car()));
  return Value::makeList(out, p);
}

// Sorts positions rather than Values, so `less` takes two indexes into `list` and the result holds
// the original Values in their sorted order.
Value sortedList(const std::vector<Value>& list, const std::function<bool(std::size_t, std::size_t)>& less) {
  std::vector<Value> out;
  for (std::size_t i : sortOrder(list.size(), less)) out.push_back(list[i]);
  return Value::makeList(out);
}

Value append(Args a) {
  std::vector<Value> all;
  for (const Value& v : a)
    for (const Value& x : items(v)) all.push_back(x);
  return Value::makeList(all);
}

Value length(Args a) {
  arity(a, 1, 1);
  return Value::integer(static_cast<std::int32_t>(items(a[0]).size()));
}

// A negative n gives nil, and so does an n at or past the length: (nth 3 '(a b c)) takes three
// cdrs to nil, which is not a cons.
Value nth(Args a) {
  arity(a, 2, 2);
  std::int32_t n = intArg(a[0]);
  listArg(a[1]);
  Value p = a[1];
  for (; n > 0 && p.isCons(); --n) p = p.cdr();
  return n < 0 || !p.isCons() ? Value() : p.car();
}

Value last(Args a) {
  arity(a, 1, 1);
  listArg(a[0]);
  Value p = a[0];
  while (p.cdr().isCons()) p = p.cdr();
  return p.isCons() && !p.cdr().isNil() ? p.cdr() : p.car();
}

// Returns the tail that starts at the first equal item, not the item: (member 2 '(1 2 3)) gives (2
// 3).
Value member(Interpreter& in, Args a) {
  arity(a, 2, 2);
  listArg(a[1]);
  for (const Value* p = &a[1]; p->isCons(); p = &p->object<Cons>().cdr)
    if (equalValues(in, a[0], p->object<Cons>().car, 0)) return *p;
  return {};
}

// Items that are not conses are skipped rather than raising; the key is compared with each pair's
// car and the whole pair is returned, so (assoc 8 '((0 . "LINE") (8 . "0"))) gives (8 . "0").
Value assoc(Interpreter& in, Args a) {
  arity(a, 2, 2);
  listArg(a[1]);
  // walked by reference: assoc on entget lists is the inner loop of most programs
  for (const Value* p = &a[1]; p->isCons(); p = &p->object<Cons>().cdr) {
    const Value& item = p->object<Cons>().car;
    if (item.isCons() && equalValues(in, a[0], item.object<Cons>().car, 0)) return item;
  }
  return {};
}

// Gives the 0-based index of the first equal item, or nil when there is none.
Value position(Interpreter& in, Args a) {
  arity(a, 2, 2);
  std::int32_t i = 0;
  for (const Value& x : items(a[1])) {
    if (equalValues(in, a[0], x, 0)) return Value::integer(i);
    ++i;
  }
  return {};
}

// Drops every item equal to a[0], not just the first, and builds a new list even when nothing
// matches.
Value remove(Interpreter& in, Args a) {
  arity(a, 2, 2);
  std::vector<Value> out;
  for (const Value& x : items(a[1]))
    if (!equalValues(in, a[0], x, 0)) out.push_back(x);
  return Value::makeList(out);
}

Value vlSort(Interpreter& in, Args a) {
  arity(a, 2, 2);
  std::vector<Value> list = items(a[0]);
  return sortedList(list, [&](std::size_t x, std::size_t y) {
    Value pair[] = {list[x], list[y]};
    // sortOrder calls this as less(right, left), so an item moves ahead of an earlier one only
    // when the user's function is true for that pair.
    return truthy(in.apply(a[1], pair));
  });
}

Value strlsort(Args a) {
  arity(a, 1, 1);
  std::vector<Value> list = items(a[0]);
  // Every item is checked before sorting, so one non-string raises and nothing is sorted; strings
  // order by wide character code, so "B" sorts before "a".
  for (const Value& s : list) strArg(s);
  return sortedList(list, [&](std::size_t x, std::size_t y) { return list[x].asString() < list[y].asString(); });
}

}  // namespace

std::vector<Value> listItems(const Value& v) {
  listArg(v);
  Value p = v;
  while (p.isCons()) p = p.object<Cons>().cdr;
  if (!p.isNil()) badType(L"listp", v);
  return v.listToVector();
}

// Bottom-up merge sort over indexes: runs of width 1, 2, 4 and so on are merged from v into tmp.
// For n = 5 there are three passes; in the first pass the lone last run (lo 4, mid = hi = 5) is
// only copied.
std::vector<std::size_t> sortOrder(std::size_t n, const std::function<bool(std::size_t, std::size_t)>& less) {
  std::vector<std::size_t> v(n), tmp(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = i;
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) tmp[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
      while (i < mid) tmp[k++] = v[i++];
      while (j < hi) tmp[k++] = v[j++];
    }
    // After the swap, v holds this pass's merged runs and tmp is scratch space for the next pass.
    v.swap(tmp);
  }
  return v;
}

// Numbers match within the fuzz whether integer or real, so (equal 1 1.05 0.1) is T; strings
// compare by content, and other atoms only when identical.
bool equalValues(Interpreter& in, const Value& a, const Value& b, double fuzz) {
  if (a.isNumber() && b.isNumber()) return std::fabs(a.asNumber() - b.asNumber()) <= fuzz;
  if (a.isString() && b.isString()) return a.asString() == b.asString();
  if (!a.isCons() || !b.isCons()) return a.identical(b);
  DepthGuard guard(in);
  Value x = a, y = b;
  for (; x.isCons() && y.isCons(); x = x.cdr(), y = y.cdr())
    if (!equalValues(in, x.car(), y.car(), fuzz)) return false;
  // The tails left over are compared too, so lists of unequal length differ: a cons against nil
  // falls to identical and fails.
  return equalValues(in, x, y, fuzz);
}

void registerLists() {
  auto def = Interpreter::defineBuiltin;
  for (std::size_t len = 1; len <= 4; ++len) addAccessors(L"", len);
  def(L"cons", [](Interpreter&, Args a) {
    arity(a, 2, 2);
    return Value::cons(a[0], a[1]);
  });
  def(L"list", [](Interpreter&, Args a) { return Value::makeList(a); });
  def(L"append", [](Interpreter&, Args a) { return append(a); });
  def(L"length", [](Interpreter&, Args a) { return length(a); });
  def(L"nth", [](Interpreter&, Args a) { return nth(a); });
  def(L"last", [](Interpreter&, Args a) { return last(a); });
  def(L"reverse", [](Interpreter&, Args a) {
    arity(a, 1, 1);
    std::vector<Value> v = items(a[0]);
    return Value::makeList(std::vector<Value>(v.rbegin(), v.rend()));
  });
  def(L"member", member);
  def(L"assoc", assoc);
  def(L"subst", [](Interpreter& in, Args a) {
    arity(a, 3, 3);
    return substitute(in, a[0], a[1], a[2]);
  });
  def(L"vl-position", position);
  def(L"vl-remove", remove);
  def(L"vl-sort", vlSort);
  def(L"acad_strlsort", [](Interpreter&, Args a) { return strlsort(a); });
  def(L"atom", [](Interpreter&, Args a) {
    arity(a, 1, 1);
    return Value::boolean(!a[0].isCons());
  });
  def(L"listp", [](Interpreter&, Args a) {
    arity(a, 1, 1);
    return Value::boolean(a[0].isList());
  });
  def(L"vl-consp", [](Interpreter&, Args a) {
    arity(a, 1, 1);
    return Value::boolean(a[0].isCons());
  });
  def(L"eq", [](Interpreter&, Args a) {
    arity(a, 2, 2);
    // Identity only, so two lists built separately with the same items are not eq.
    return Value::boolean(a[0].identical(a[1]));
  });
  def(L"equal", [](Interpreter& in, Args a) {
    arity(a, 2, 3);
    // The third argument is the fuzz for every pair of numbers anywhere in the two trees.
    return Value::boolean(equalValues(in, a[0], a[1], a.size() == 3 ? numArg(a[2]) : 0));
  });
}

}  // namespace lisp
