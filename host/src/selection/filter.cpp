// Filter lists parsed into a small tree of tests and evaluated over an entity's entget groups.
// Text compares without regard to case, as names do in the drawing; a group an entity does not
// show takes the value the host would show for it (colour and linetype BYLAYER, model space).
#include "filter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/wildcard.h"

namespace host::selection {

// Which fields a node uses depends on op: a Test uses group and relation, an Xdata node uses apps,
// the groupings use kids. The root is an All over the top-level items.
struct Filter::Node {
  enum class Op { All, Any, OneOf, Not, Test, Xdata } op = Op::All;
  Group group;
  std::wstring relation = L"=";
  std::vector<std::wstring> apps;
  std::vector<Node> kids;
};

namespace {

using Node = Filter::Node;

// A filter item before parsing; an entity type group arrives with code 0.
struct Item {
  short code;
  host::Value value;
};

std::wstring textOf(const host::Value& v) {
  auto s = std::get_if<std::wstring>(&v);
  // Any value that is not text reads as empty.
  return s ? *s : std::wstring();
}

// True for a relational operator, or up to three of them separated by commas (for points).
bool validRelation(const std::wstring& op) {
  static const std::wstring known[] = {L"*", L"=", L"!=", L"/=", L"<>", L"<", L"<=", L">", L">=", L"&", L"&="};
  std::size_t start = 0, pieces = 0;
  for (;;) {
    std::size_t comma = op.find(L',', start);
    std::wstring piece = op.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    // Worked: "<,>,*" is three known pieces and passes; "<,<,<,<" fails on its fourth piece, and a
    // trailing comma leaves an empty piece that fails.
    if (std::find(std::begin(known), std::end(known), piece) == std::end(known) || ++pieces > 3) return false;
    if (comma == std::wstring::npos) return true;
    start = comma + 1;
  }
}

// Parses items from i up to the closing operator (empty: the end of the list).
bool parseSeq(const std::vector<Item>& items, std::size_t& i, const std::wstring& closing, std::vector<Node>& out) {
  while (i < items.size()) {
    const Item& it = items[i];
    if (it.code == -4) {
      std::wstring op = upper(textOf(it.value));
      // The operator was upper-cased, so "and>" closes "<AND" as well.
      if (!closing.empty() && op == closing) {
        ++i;
        return true;
      }
      static const std::pair<const wchar_t*, Node::Op> groupings[] = {
          {L"<AND", Node::Op::All}, {L"<OR", Node::Op::Any}, {L"<XOR", Node::Op::OneOf}, {L"<NOT", Node::Op::Not}};
      bool grouping = false;
      for (auto [open, kind] : groupings) {
        if (op != open) continue;
        grouping = true;
        Node n;
        n.op = kind;
        ++i;
        // The closing token is the opening one turned round: "<OR" is closed by "OR>".
        if (!parseSeq(items, i, op.substr(1) + L">", n.kids)) return false;
        // Children are counted as nodes, so a nested grouping counts as one test: NOT takes
        // exactly one, XOR exactly two, AND and OR at least one.
        if (kind == Node::Op::Not && n.kids.size() != 1) return false;
        if (kind == Node::Op::OneOf && n.kids.size() != 2) return false;
        if (n.kids.empty()) return false;
        out.push_back(std::move(n));
      }
      if (grouping) continue;
      if (!validRelation(op)) return false;  // an unknown operator or a stray closing
      // a relational operator for the next group
      if (i + 1 >= items.size() || items[i + 1].code == -4 || items[i + 1].code == -3) return false;
      Node n;
      n.op = Node::Op::Test;
      n.relation = op;
      n.group = {items[i + 1].code, items[i + 1].value};
      i += 2;
      out.push_back(std::move(n));
      continue;
    }
    if (it.code == -3) {
      Node n;
      n.op = Node::Op::Xdata;
      // The -3 item is followed by the application names (1001 groups) it must find; the first
      // other item ends the list.
      for (++i; i < items.size() && items[i].code == 1001; ++i) n.apps.push_back(textOf(items[i].value));
      out.push_back(std::move(n));
      continue;
    }
    // A plain group is an equality test with the default relation "=".
    Node n;
    n.op = Node::Op::Test;
    n.group = {it.code, it.value};
    ++i;
    out.push_back(std::move(n));
  }
  // Running out of items is success only at the top level; inside a grouping it means the grouping
  // was never closed.
  return closing.empty();
}

std::optional<double> numberOf(const host::Value& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto s = std::get_if<short>(&v)) return *s;
  if (auto l = std::get_if<std::int32_t>(&v)) return *l;
  if (auto q = std::get_if<std::int64_t>(&v)) return static_cast<double>(*q);
  return std::nullopt;
}

// One relational operator on two numbers; nullopt for an operator numbers do not have.
std::optional<bool> relate(const std::wstring& op, double x, double y) {
  if (op == L"*") return true;
  if (op == L"=") return x == y;
  if (op == L"!=" || op == L"/=" || op == L"<>") return x != y;
  if (op == L"<") return x < y;
  if (op == L"<=") return x <= y;
  if (op == L">") return x > y;
  if (op == L">=") return x >= y;
  // The bit operators truncate both sides to integers. Worked: x = 5, y = 4 passes both & and &=;
  // x = 5, y = 6 passes & but fails &=.
  auto ix = static_cast<std::int64_t>(x), iy = static_cast<std::int64_t>(y);
  if (op == L"&") return (ix & iy) != 0;
  if (op == L"&=") return (ix & iy) == iy;
  return std::nullopt;
}

// The operators of a point test, one per coordinate: "<,>,*" or one operator for all three.
std::vector<std::wstring> pointOperators(const std::wstring& relation) {
  std::vector<std::wstring> ops;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = relation.find(L',', start);
    ops.push_back(relation.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  while (ops.size() < 3) ops.push_back(ops.size() == 1 ? ops[0] : L"*");
  return ops;
}

bool testValue(const Node& n, const host::Value& have) {
  const host::Value& want = n.group.value;
  if (n.relation == L"*") return true;
  // The filter's value decides how to compare; an entity value of another kind never matches.
  if (auto w = std::get_if<std::wstring>(&want)) {
    auto h = std::get_if<std::wstring>(&have);
    if (!h) return false;
    // Both sides are upper-cased so the wildcard match ignores case; operators other than equality
    // and inequality fail on text.
    bool match = wildcardMatch(upper(*h), upper(*w));
    if (n.relation == L"=") return match;
    if (n.relation == L"!=" || n.relation == L"/=" || n.relation == L"<>") return !match;
    return false;
  }
  if (auto w = std::get_if<Point>(&want)) {
    auto h = std::get_if<Point>(&have);
    if (!h) return false;
    auto ops = pointOperators(n.relation);
    for (int k = 0; k < 3; ++k) {
      // Coordinate k of the entity's point is compared with coordinate k of the filter's.
      auto r = relate(ops[k], (*h)[k], (*w)[k]);
      if (!r || !*r) return false;
    }
    return true;
  }
  if (auto w = numberOf(want)) {
    auto h = numberOf(have);
    if (!h) return false;
    // Integers and reals compare as numbers, so a short colour matches a real in the filter.
    return relate(n.relation, *h, *w).value_or(false);
  }
  if (auto w = std::get_if<Ref>(&want)) {
    auto h = std::get_if<Ref>(&have);
    // For a reference "=" means the same object and every other operator means a different one.
    return h && (n.relation == L"=" ? *h == *w : !(*h == *w));
  }
  return false;
}

// What the host shows for a group an entity does not carry.
std::optional<host::Value> implied(short code) {
  switch (code) {
    case 62: return host::Value(short(256));
    case 6: return host::Value(std::wstring(L"BYLAYER"));
    case 67: return host::Value(short(0));
    default: return std::nullopt;
  }
}

bool evaluate(const Node& n, const Database& db, ObjectId id, const Groups& groups) {
  switch (n.op) {
    case Node::Op::All:
      for (const Node& k : n.kids)
        if (!evaluate(k, db, id, groups)) return false;
      return true;
    case Node::Op::Any:
      for (const Node& k : n.kids)
        if (evaluate(k, db, id, groups)) return true;
      return false;
    case Node::Op::OneOf:
      // True when exactly one of the two tests passes.
      return evaluate(n.kids[0], db, id, groups) != evaluate(n.kids[1], db, id, groups);
    case Node::Op::Not:
      return !evaluate(n.kids[0], db, id, groups);
    case Node::Op::Xdata: {
      const Object* obj = db.object(id);
      for (const std::wstring& pattern : n.apps) {
        bool found = false;
        // Each application pattern must match, with wildcards and regardless of case, the name of
        // at least one application in the entity's extended data.
        for (const XdataApp& x : obj->xdata) found = found || wildcardMatch(upper(x.app), upper(pattern));
        if (!found) return false;
      }
      return true;
    }
    case Node::Op::Test: {
      bool seen = false;
      // An entity may carry a code more than once (several 10 points); the test passes if any one
      // of them passes.
      for (const Group& g : groups) {
        if (g.code != n.group.code) continue;
        seen = true;
        if (testValue(n, g.value)) return true;
      }
      // The implied value is tested only when the entity shows no group of that code at all.
      if (!seen)
        if (auto v = implied(n.group.code)) return testValue(n, *v);
      return false;
    }
  }
  return false;
}

}  // namespace

std::optional<Filter> Filter::parse(const resbuf* chain) {
  std::vector<Item> items;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    short code = rb->restype == RTDXF0 ? 0 : rb->restype;
    host::Value v;
    // A -3 item carries no value to convert; any other item whose value cannot be converted makes
    // the filter unusable.
    if (code != -3 && !valueFromResbuf(rb, v)) return std::nullopt;
    items.push_back({code, v});
  }
  auto root = std::make_shared<Node>();
  std::size_t i = 0;
  // An empty chain leaves the root with no children, and an All with no children is true.
  if (!parseSeq(items, i, L"", root->kids)) return std::nullopt;
  Filter f;
  f.root_ = std::move(root);
  return f;
}

bool Filter::matches(const Database& db, ObjectId id) const {
  Groups groups;
  // An entity that cannot be viewed never matches.
  if (!db.view(id, nullptr, groups)) return false;
  return evaluate(*root_, db, id, groups);
}

}  // namespace host::selection
