// The vl- string functions beside the classic ones: character positions, common prefixes, and
// strings as lists of character codes. Positions are 0-based and count wide characters.
#include <unicode/uchar.h>

#include "objects.h"

namespace lisp {

namespace {

using Args = std::span<const Value>;

// An optional 0-based position argument; nil and a missing argument give `absent`.
std::size_t positionArg(Args a, std::size_t i, std::size_t absent) {
  if (a.size() <= i || a[i].isNil()) return absent;
  std::int32_t n = intArg(a[i]);
  if (n < 0) throw Error(L"bad argument value: non-negative: " + prin1String(a[i]));
  return static_cast<std::size_t>(n);
}

// (vl-string-position code string [start [from-end]]): where the character first occurs from
// start onwards, or with from-end the last occurrence at or before start (the end by default).
Value position(Args a) {
  arity(a, 2, 4);
  std::int32_t code = intArg(a[0]);
  const std::wstring& s = strArg(a[1]);
  bool fromEnd = a.size() == 4 && truthy(a[3]);
  std::size_t start = positionArg(a, 2, fromEnd ? std::wstring::npos : 0);
  std::size_t at = fromEnd ? s.rfind(static_cast<wchar_t>(code), start) : s.find(static_cast<wchar_t>(code), start);
  return at == std::wstring::npos ? Value() : Value::integer(static_cast<std::int32_t>(at));
}

// (vl-string-mismatch a b [pos-a pos-b ignore-case]): the length of the common prefix of a
// from pos-a and b from pos-b.
Value mismatch(Args a) {
  arity(a, 2, 5);
  const std::wstring& x = strArg(a[0]);
  const std::wstring& y = strArg(a[1]);
  std::size_t i = positionArg(a, 2, 0), j = positionArg(a, 3, 0);
  bool ignoreCase = a.size() == 5 && truthy(a[4]);
  auto same = [&](wchar_t c, wchar_t d) { return ignoreCase ? u_toupper(c) == u_toupper(d) : c == d; };
  std::int32_t n = 0;
  while (i + n < x.size() && j + n < y.size() && same(x[i + n], y[j + n])) ++n;
  return Value::integer(n);
}

Value stringToList(Args a) {
  arity(a, 1, 1);
  std::vector<Value> codes;
  for (wchar_t c : strArg(a[0])) codes.push_back(Value::integer(c));
  return Value::makeList(codes);
}

// (vl-list->string codes): a code of 0 ends nothing; each must be a character code.
Value listToString(Args a) {
  arity(a, 1, 1);
  std::wstring s;
  for (const Value& c : listItems(a[0])) {
    std::int32_t code = intArg(c);
    if (code < 0 || code > 0xFFFF) throw Error(L"bad argument value: " + prin1String(c));
    s += static_cast<wchar_t>(code);
  }
  return Value::string(std::move(s));
}

Value elt(Args a) {
  arity(a, 2, 2);
  const std::wstring& s = strArg(a[0]);
  std::int32_t i = intArg(a[1]);
  if (i < 0 || static_cast<std::size_t>(i) >= s.size())
    throw Error(L"bad argument value: string position out of range " + prin1String(a[1]));
  return Value::integer(s[i]);
}

}  // namespace

void registerVlStrings() {
  auto def = Interpreter::defineBuiltin;
  def(L"vl-string-position", [](Interpreter&, Args a) { return position(a); });
  def(L"vl-string-mismatch", [](Interpreter&, Args a) { return mismatch(a); });
  def(L"vl-string->list", [](Interpreter&, Args a) { return stringToList(a); });
  def(L"vl-list->string", [](Interpreter&, Args a) { return listToString(a); });
  def(L"vl-string-elt", [](Interpreter&, Args a) { return elt(a); });
}

}  // namespace lisp
