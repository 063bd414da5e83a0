// Values crossing the LISP bridge: the result-buffer form of every kind of LISP value, and back.
#include "host/bridge.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lisp/interpreter.h"
#include "platform/codepage.h"

namespace {

using lisp::Value;

// The type codes of a chain, in order.
std::vector<int> types(const resbuf* chain) {
  std::vector<int> codes;
  // Follows rbnext until it reaches null, so a null chain yields an empty vector and a whole chain
  // can be checked with one EXPECT_EQ.
  for (; chain; chain = chain->rbnext) codes.push_back(chain->restype);
  return codes;
}

// Evaluates the source in a fresh namespace and interpreter, so no case sees another's bindings; a
// quoted form such as '(1 2) yields the list itself.
Value read(const wchar_t* source) {
  lisp::Namespace ns;
  lisp::Interpreter in(ns);
  return in.evalString(source);
}

// Integers that fit a short (down to -32768) become RTSHORT and 70000 becomes RTLONG. A list of
// two or three numbers becomes one point node even when the numbers are mixed, as in (1 2.0 3). A
// list of four numbers becomes an RTLB...RTLE group. A dotted pair puts RTDOTE before its cdr.
TEST(Bridge, ValuesTakeTheHostsResultBufferTypes) {
  struct Case {
    const wchar_t* value;
    std::vector<int> chain;
  } cases[] = {
      {L"5", {RTSHORT}},
      {L"-32768", {RTSHORT}},
      {L"70000", {RTLONG}},
      {L"1.5", {RTREAL}},
      {L"\"字\"", {RTSTR}},
      {L"nil", {RTNIL}},
      {L"T", {RTT}},
      {L"'(1 2)", {RTPOINT}},
      {L"'(1 2.0 3)", {RT3DPOINT}},
      {L"'(1 2 3 4)", {RTLB, RTSHORT, RTSHORT, RTSHORT, RTSHORT, RTLE}},
      {L"'(\"a\" 2)", {RTLB, RTSTR, RTSHORT, RTLE}},
      {L"'(1 . 2)", {RTLB, RTSHORT, RTDOTE, RTSHORT, RTLE}},
      {L"'((1 2) (\"x\"))", {RTLB, RTPOINT, RTLB, RTSTR, RTLE, RTLE}},
      {L"'((\"a\" . \"x\") (1 (2 (\"b\"))) . 3)",
       {RTLB, RTLB, RTSTR, RTDOTE, RTSTR, RTLE, RTLB, RTSHORT, RTLB, RTSHORT, RTLB, RTSTR, RTLE, RTLE,
        RTLE, RTDOTE, RTSHORT, RTLE}},
      {L"'(nil (nil) \"c\")", {RTLB, RTNIL, RTLB, RTNIL, RTLE, RTSTR, RTLE}},
  };
  for (const Case& c : cases) {
    resbuf* chain = host::bridge::valueToChain(read(c.value));
    EXPECT_EQ(types(chain), c.chain) << plat::utf8(c.value);
    // Cases with a point skip the round trip: '(1 2) would print as (1.0 2.0) after crossing back,
    // so it would not match its source.
    bool hasPoint = std::ranges::count(c.chain, RTPOINT) + std::ranges::count(c.chain, RT3DPOINT) > 0;
    if (!hasPoint) {  // points come back as reals
      EXPECT_EQ(lisp::prin1String(host::bridge::chainToValue(chain)), lisp::prin1String(read(c.value)))
          << plat::utf8(c.value);
    }
    // The chain is freed only after chainToValue has read it.
    acutRelRb(chain);
  }
}

// Depth costs heap, not stack: a list nested far deeper than any stack could recurse crosses
// both ways.
TEST(Bridge, DeeplyNestedListsCrossWithoutRecursion) {
  constexpr int kDepth = 200000;
  Value deep = Value::string(L"core");
  // Each pass wraps the previous value in a one-element list, so after i passes the string lies i
  // lists down.
  for (int i = 0; i < kDepth; ++i) deep = Value::makeList({deep});
  resbuf* chain = host::bridge::valueToChain(deep);
  std::size_t nodes = types(chain).size();
  // Each level adds one RTLB and one RTLE around the single RTSTR of "core": 200000 levels give
  // 400001 nodes.
  EXPECT_EQ(nodes, 2u * kDepth + 1);
  Value back = host::bridge::chainToValue(chain);
  acutRelRb(chain);
  // One car per level unwraps it again; the ASSERT stops at the first level that is not a cons and
  // reports its index.
  for (int i = 0; i < kDepth; ++i) {
    ASSERT_TRUE(back.isCons()) << i;
    back = back.car();
  }
  EXPECT_EQ(back.asString(), L"core");
}

// Either terminator ends the argument list, and neither leaves a node of its own in the chain.
TEST(Bridge, BuiltListsEndAtZeroOrRtnone) {
  resbuf* byZero = acutBuildList(RTSTR, L"a", RTSHORT, 2, 0);
  resbuf* byNone = acutBuildList(RTSTR, L"a", RTSHORT, 2, RTNONE);
  EXPECT_EQ(types(byZero), (std::vector<int>{RTSTR, RTSHORT}));
  EXPECT_EQ(types(byNone), (std::vector<int>{RTSTR, RTSHORT}));
  acutRelRb(byZero);
  acutRelRb(byNone);
}

TEST(Bridge, PointsComeBackAsListsOfReals) {
  resbuf* chain = host::bridge::valueToChain(read(L"'(1 2 3)"));
  EXPECT_EQ(lisp::prin1String(host::bridge::chainToValue(chain)), L"(1.0 2.0 3.0)");
  acutRelRb(chain);
}

// A chain that is exactly one RTLB...RTLE group becomes that group, here a dotted pair. A flat
// chain becomes the list of its items, and two groups become a list of both. A null chain reads as
// nil.
TEST(Bridge, AReturnedListIsOneGroupOrTheItemsOfTheChain) {
  resbuf* group = acutBuildList(RTLB, RTSTR, L"a", RTDOTE, RTSHORT, 1, RTLE, 0);
  EXPECT_EQ(lisp::prin1String(host::bridge::chainToList(group)), L"(\"a\" . 1)");
  resbuf* items = acutBuildList(RTSTR, L"a", RTSHORT, 1, RTLB, RTT, RTLE, 0);
  EXPECT_EQ(lisp::prin1String(host::bridge::chainToList(items)), L"(\"a\" 1 (T))");
  resbuf* twoGroups = acutBuildList(RTLB, RTSHORT, 1, RTLE, RTLB, RTSHORT, 2, RTLE, 0);
  EXPECT_EQ(lisp::prin1String(host::bridge::chainToList(twoGroups)), L"((1) (2))");
  EXPECT_EQ(lisp::prin1String(host::bridge::chainToList(nullptr)), L"nil");
  acutRelRb(group);
  acutRelRb(items);
  acutRelRb(twoGroups);
}

TEST(Bridge, EntityChainsAreListsOfGroupPairs) {
  const wchar_t* text =
      L"'((0 . \"TEXT\") (8 . \"層\") (10 1.0 2.0 0.0) (40 . 2.5) (62 . 3) (-3 (\"KORA\" (1000 . \"x\") (1070 . 7))))";
  resbuf* chain = host::bridge::listToGroups(read(text));
  // The -3 entry becomes the -3 marker followed by a 1001 node carrying the application name
  // "KORA", then that application's 1000 and 1070 groups.
  EXPECT_EQ(types(chain), (std::vector<int>{0, 8, 10, 40, 62, -3, 1001, 1000, 1070}));
  EXPECT_EQ(lisp::prin1String(host::bridge::groupsToList(chain)), lisp::prin1String(read(text)));
  acutRelRb(chain);
}

TEST(Bridge, MalformedEntityListsAreLispErrors) {
  // Each case is malformed in its own way: a point code with a string, a string as a group code, a
  // bare atom, a real code with a string, and extended data whose entry does not start with an
  // application name. Each must throw lisp::Error rather than return a chain.
  for (const wchar_t* text : {L"'((10 . \"x\"))", L"'((\"a\" . 1))", L"'(5)", L"'((40 . \"2.5\"))", L"'((-3 (5)))"})
    EXPECT_THROW(host::bridge::listToGroups(read(text)), lisp::Error) << plat::utf8(text);
}

}  // namespace
