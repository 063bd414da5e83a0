// What an area label shows: the polyline's area and perimeter in square metres, 坪 and metres,
// formatted with the label's precision, each text keeping the prefix its old value had.
#pragma once

#include <string>

namespace areawatch {

// 1 m² is 0.3025 坪.
constexpr double kPingPerSquareMetre = 0.3025;

struct Measures {
  double squareMetres = 0;
  double metres = 0;
};

// From drawing units by the "insunits" code: 4 millimetres, 6 metres, anything else centimetres.
Measures inMetres(double area, double length, int insunits);

// Fills a pattern such as "%%.%df㎡" with the precision in place of every "%d", then with the
// values. A negative precision counts as 0.
std::wstring formatted(const std::wstring& pattern, int precision, double first, double second = 0);

// The new text of a label attribute: the prefix and the number when the old text begins with the
// prefix, the number alone otherwise.
std::wstring withPrefix(const std::wstring& oldText, const std::wstring& prefix, const std::wstring& number);

}  // namespace areawatch
