// Answers typed at a prompt read as numbers and points, as the command line reads them.
#pragma once

#include <optional>
#include <string>

#include "db/values.h"

namespace host {

// The whole text as a finite number; nullopt when anything else is left.
std::optional<double> numberIn(const std::wstring& text);

// A typed point: "x,y" or "x,y,z", "distance<angle" (degrees), or relative to `from` with "@":
// "@dx,dy[,dz]", "@distance<angle", "@" alone for `from` itself.
std::optional<Point> pointIn(const std::wstring& text, const Point& from);

// The last point given at a prompt (the LASTPOINT of the command line); "@" starts from it.
Point& lastPoint();

}  // namespace host
