// The vl- list functions programs lean on: vl-list*, vl-list-length, the predicate searches and
// filters (vl-member-if, vl-remove-if, vl-some, vl-every) and vl-sort-i. As with the classic list
// functions, none of them changes its argument.
#include "objects.h"

namespace lisp {

namespace {

using Args = std::span<const Value>;

// (vl-list* a b ... tail): a list whose last argument is its tail.
Value listStar(Args a) {
  arity(a, 1);
  return Value::makeList(a.first(a.size() - 1), a.back());
}

// The length of a proper list; nil for a dotted one.
Value listLength(Args a) {
  arity(a, 1, 1);
  listArg(a[0]);
  std::int32_t n = 0;
  Value p = a[0];
  for (; p.isCons(); p = p.cdr()) ++n;
  return p.isNil() ? Value::integer(n) : Value();
}

// Calls the predicate on one item.
bool holds(Interpreter& in, const Value& pred, const Value& item) {
  return truthy(in.apply(pred, std::span<const Value>(&item, 1)));
}

// vl-member-if and vl-member-if-not: the tail of the list from the first item that satisfies
// (or fails) the predicate.
Value memberIf(Interpreter& in, Args a, bool want) {
  arity(a, 2, 2);
  listItems(a[1]);
  for (Value p = a[1]; p.isCons(); p = p.cdr())
    if (holds(in, a[0], p.car()) == want) return p;
  return {};
}

// vl-remove-if and vl-remove-if-not: the items for which the predicate does not answer `drop`.
Value removeIf(Interpreter& in, Args a, bool drop) {
  arity(a, 2, 2);
  std::vector<Value> kept;
  for (const Value& x : listItems(a[1]))
    if (holds(in, a[0], x) != drop) kept.push_back(x);
  return Value::makeList(kept);
}

// Applies the predicate to the lists' items side by side, up to the shortest list. vl-some gives
// the first non-nil answer; vl-every gives T unless one answer is nil.
Value someOrEvery(Interpreter& in, Args a, bool every) {
  arity(a, 2);
  std::vector<std::vector<Value>> lists;
  for (std::size_t i = 1; i < a.size(); ++i) lists.push_back(listItems(a[i]));
  std::size_t n = SIZE_MAX;
  for (const auto& l : lists) n = std::min(n, l.size());
  std::vector<Value> args(lists.size());
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < lists.size(); ++k) args[k] = lists[k][i];
    Value r = in.apply(a[0], args);
    if (every && r.isNil()) return {};
    if (!every && !r.isNil()) return r;
  }
  return every ? Value::t() : Value();
}

// (vl-sort-i list less?): the indices of the items in sorted order.
Value sortIndices(Interpreter& in, Args a) {
  arity(a, 2, 2);
  std::vector<Value> list = listItems(a[0]);
  std::vector<Value> out;
  for (std::size_t i : sortOrder(list.size(), [&](std::size_t x, std::size_t y) {
         Value pair[] = {list[x], list[y]};
         return truthy(in.apply(a[1], pair));
       }))
    out.push_back(Value::integer(static_cast<std::int32_t>(i)));
  return Value::makeList(out);
}

}  // namespace

void registerVlLists() {
  auto def = Interpreter::defineBuiltin;
  def(L"vl-list*", [](Interpreter&, Args a) { return listStar(a); });
  def(L"vl-list-length", [](Interpreter&, Args a) { return listLength(a); });
  def(L"vl-member-if", [](Interpreter& in, Args a) { return memberIf(in, a, true); });
  def(L"vl-member-if-not", [](Interpreter& in, Args a) { return memberIf(in, a, false); });
  def(L"vl-remove-if", [](Interpreter& in, Args a) { return removeIf(in, a, true); });
  def(L"vl-remove-if-not", [](Interpreter& in, Args a) { return removeIf(in, a, false); });
  def(L"vl-some", [](Interpreter& in, Args a) { return someOrEvery(in, a, false); });
  def(L"vl-every", [](Interpreter& in, Args a) { return someOrEvery(in, a, true); });
  def(L"vl-sort-i", sortIndices);
}

}  // namespace lisp
