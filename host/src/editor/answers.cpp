// Numbers and points as typed at the command line.
#include "answers.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <numbers>

namespace host {

std::optional<double> numberIn(const std::wstring& text) {
  std::size_t start = 0;
  while (start < text.size() && std::iswspace(text[start])) ++start;
  // Text that is empty or only whitespace has no number.
  if (start == text.size()) return std::nullopt;
  wchar_t* end = nullptr;
  double value = std::wcstod(text.c_str() + start, &end);
  // wcstod consumed nothing, so the text does not start with a number.
  if (end == text.c_str() + start) return std::nullopt;
  while (*end && std::iswspace(*end)) ++end;
  // wcstod also reads "nan", "inf" and hexadecimal numbers, which the command line does not
  if (*end || !std::isfinite(value) || text.find_first_of(L"xXnN", start) != std::wstring::npos)
    return std::nullopt;
  return value;
}

namespace {

// "x,y" or "x,y,z".
std::optional<Point> coordinatesIn(const std::wstring& text) {
  // A z left unset stays 0, so "1,2" gives (1, 2, 0).
  Point p{0, 0, 0};
  std::size_t start = 0, count = 0;
  for (; count < 3 && start <= text.size(); ++count) {
    std::size_t comma = text.find(L',', start);
    if (comma == std::wstring::npos) comma = text.size();
    auto value = numberIn(text.substr(start, comma - start));
    if (!value) return std::nullopt;
    p[count] = *value;
    start = comma + 1;
  }
  if (count < 2 || start <= text.size()) return std::nullopt;
  return p;
}

// "distance<angle", the angle in degrees.
std::optional<Point> polarIn(const std::wstring& text) {
  std::size_t less = text.find(L'<');
  if (less == std::wstring::npos) return std::nullopt;
  auto distance = numberIn(text.substr(0, less));
  auto degrees = numberIn(text.substr(less + 1));
  if (!distance || !degrees) return std::nullopt;
  // The angle is counted counterclockwise from the x axis. "2<90" gives about (0, 2, 0).
  double radians = *degrees * std::numbers::pi / 180;
  return Point{*distance * std::cos(radians), *distance * std::sin(radians), 0};
}

}  // namespace

std::optional<Point> pointIn(const std::wstring& text, const Point& from) {
  // "@" counts only as the first character. "@" followed by nothing, or only spaces and tabs,
  // means `from` itself.
  bool relative = !text.empty() && text[0] == L'@';
  std::wstring rest = relative ? text.substr(1) : text;
  if (relative && rest.find_first_not_of(L" \t") == std::wstring::npos) return from;
  // Any "<" in the text selects the polar form.
  auto p = rest.find(L'<') != std::wstring::npos ? polarIn(rest) : coordinatesIn(rest);
  if (!p || !relative) return p;
  // Relative offsets are added component by component. "@1,2" from (5,5,0) gives (6,7,0).
  return Point{from[0] + (*p)[0], from[1] + (*p)[1], from[2] + (*p)[2]};
}

Point& lastPoint() {
  // There is one shared point for the whole program, which callers update through the returned
  // reference.
  static Point last{0, 0, 0};
  return last;
}

}  // namespace host
