// The input functions' common core, for the LISP functions (getint, getpoint...) and the host
// functions modules call (acedGetInt, acedGetPoint...): one prompt read from the command line,
// checked against what it asks for and initget's settings, asked again until it fits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/values.h"

namespace host::input {

enum class Want { String, Real, Int, Dist, Angle, Orient, Point, Corner, Kword };

// initget's bits.
constexpr int kNoNull = 1, kNoZero = 2, kNoNegative = 4, kFlat = 64, kArbitrary = 128;

struct Got {
  enum Kind { Value, Keyword, None, Cancel } kind = Cancel;
  double number = 0;  // Real, Int, Dist, Angle (radians), Orient
  Point point{0, 0, 0};  // Point, Corner
  std::wstring text;  // String; the keyword (its global name when the list has them)
  ObjectId entity = 0;  // getEntity: the entity found at the point, 0 for none
};

// Settings for the next input call only: the bits and the keyword list.
void initGet(int bits, std::wstring_view keywords);
// Asks until an answer fits. `spaces`: getstring's cr flag.
Got get(Want want, std::wstring_view prompt, const std::optional<Point>& base, bool spaces = false);
// A point that picks an entity (entsel, acedEntSel): the point as given, and the entity nearest
// it within the pick distance.
Got getEntity(std::wstring_view prompt);
// The keyword or arbitrary text the last input call returned, for acedGetInput.
const std::wstring& lastKeyword();
// Forgets initget's settings and the last keyword (a new session).
void reset();

}  // namespace host::input
