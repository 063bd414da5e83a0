// Angles and lengths as text: acdbAngToS formats an angle in one of the five angular unit formats
// (0 degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, 4 surveyor's units), acdbAngToF and
// acdbDisToF read such text back. -1 takes AUNITS or AUPREC of the current drawing. Reading
// accepts what formatting writes and the plain forms a user types; anything else fails whole.
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <numbers>
#include <optional>
#include <string>

#include "db/database.h"

namespace {

constexpr double kPi = std::numbers::pi;

double normalized(double angle) {
  // fmod keeps the sign of its first argument, so -pi/2 stays -pi/2 and then gains 2 pi to become
  // 3 pi/2; results lie in [0, 2 pi).
  double r = std::fmod(angle, 2 * kPi);
  return r < 0 ? r + 2 * kPi : r;
}

std::wstring fixed(double value, int prec) {
  wchar_t buf[64];
  // Writes prec digits after the point, so 1.5 with prec 2 becomes "1.50".
  std::swprintf(buf, 64, L"%.*f", prec, value);
  return buf;
}

// Degrees as 45d30'15", as far as the precision reaches: 0 whole degrees, 1-2 minutes, 3-4
// seconds, 5-8 seconds with decimals.
std::wstring degreesMinutesSeconds(double degrees, int prec) {
  if (prec == 0) return fixed(std::round(degrees), 0) + L"d";
  if (prec <= 2) {
    // Whole minutes are counted before they are split, so a fraction that rounds up to 60' carries
    // into the degrees. For example, 45.5 degrees is 2730 minutes, which gives "45d30'".
    long long minutes = std::llround(degrees * 60);
    return std::to_wstring(minutes / 60) + L"d" + std::to_wstring(minutes % 60) + L"'";
  }
  // Precision 3 or 4 gives whole seconds; 5 to 8 give prec - 4 decimals of a second.
  int decimals = prec <= 4 ? 0 : prec - 4;
  double scale = std::pow(10.0, decimals);
  // 45.5041667 degrees at prec 4: units 163815, d 45, rest 1815, m 30, s 15, giving 45d30'15".
  long long units = std::llround(degrees * 3600 * scale);  // seconds times scale
  long long d = units / (3600 * static_cast<long long>(scale));
  long long rest = units - d * 3600 * static_cast<long long>(scale);
  long long m = rest / (60 * static_cast<long long>(scale));
  double s = (rest - m * 60 * static_cast<long long>(scale)) / scale;
  return std::to_wstring(d) + L"d" + std::to_wstring(m) + L"'" + fixed(s, decimals) + L"\"";
}

// Surveyor's units: the bearing from north or south towards east or west, "N 45d0'0\" E".
std::wstring bearing(double angle, int prec) {
  double deg = angle * 180 / kPi;
  // Angles within 1e-10 degrees of a compass point give only its letter, with no angle.
  if (std::fabs(deg) < 1e-10 || std::fabs(deg - 360) < 1e-10) return L"E";
  if (std::fabs(deg - 90) < 1e-10) return L"N";
  if (std::fabs(deg - 180) < 1e-10) return L"W";
  if (std::fabs(deg - 270) < 1e-10) return L"S";
  const wchar_t* ns = deg < 180 ? L"N" : L"S";
  const wchar_t* ew = deg < 90 || deg > 270 ? L"E" : L"W";
  // The offset is measured from the north or south axis. At 135 degrees: N, W, off 45. At 300
  // degrees: S, E, off 30.
  double off = deg < 180 ? std::fabs(90 - deg) : std::fabs(270 - deg);
  return std::wstring(ns) + L" " + degreesMinutesSeconds(off, prec) + L" " + ew;
}

// Reads a number at `at`, advancing; nullopt when none starts there.
std::optional<double> number(const std::wstring& s, std::size_t& at) {
  const wchar_t* start = s.c_str() + at;
  wchar_t* end = nullptr;
  // wcstod skips leading whitespace and takes a sign and an exponent, so at moves past all of
  // these.
  double v = std::wcstod(start, &end);
  if (end == start) return std::nullopt;
  at += end - start;
  return v;
}

// Degrees from "45", "45.5", "45d", "45d30'", "45d30'15.5\"".
std::optional<double> parseDegrees(const std::wstring& s) {
  std::size_t at = 0;
  auto d = number(s, at);
  if (!d) return std::nullopt;
  if (at == s.size()) return d;
  // After the degrees, the text may only continue with d or D, or the degree sign.
  if (std::towlower(s[at]) != L'd' && s[at] != L'°') return std::nullopt;
  // The sign of the degrees also applies to the minutes and seconds, so "-45d30'" is -45 - 0.5 =
  // -45.5.
  double sign = s[0] == L'-' ? -1 : 1;
  double total = *d;
  ++at;
  if (at < s.size()) {
    auto m = number(s, at);
    // The first number after d must be minutes and must close with ', so "45d15\"" fails instead
    // of being read as seconds.
    if (!m || at >= s.size() || s[at] != L'\'') return std::nullopt;
    total += sign * *m / 60;
    ++at;
  }
  if (at < s.size()) {
    auto sec = number(s, at);
    if (!sec || at >= s.size() || s[at] != L'"') return std::nullopt;
    total += sign * *sec / 3600;
    ++at;
  }
  if (at != s.size()) return std::nullopt;
  return total;
}

std::wstring trimmed(const ACHAR* text) {
  std::wstring s = text;
  // Only spaces and tabs are stripped; an all-blank text becomes empty.
  std::size_t b = s.find_first_not_of(L" \t"), e = s.find_last_not_of(L" \t");
  return b == std::wstring::npos ? L"" : s.substr(b, e - b + 1);
}

// An angle in radians read in the unit format.
std::optional<double> parseAngle(const std::wstring& s, int unit) {
  if (s.empty()) return std::nullopt;
  auto withSuffix = [&](wchar_t suffix, double toRadians) -> std::optional<double> {
    std::wstring body = s;
    // One trailing suffix letter is optional, and the rest must be a single number: in grads,
    // "100g" and "100" both give pi/2.
    if (static_cast<wchar_t>(std::towlower(body.back())) == suffix) body.pop_back();
    std::size_t at = 0;
    auto v = number(body, at);
    if (!v || at != body.size()) return std::nullopt;
    return *v * toRadians;
  };
  switch (unit) {
    case 2: return withSuffix(L'g', kPi / 200);
    case 3: return withSuffix(L'r', 1);
    case 4: {
      wchar_t first = static_cast<wchar_t>(std::towupper(s[0]));
      if (s.size() == 1 && std::wstring_view(L"NESW").find(first) != std::wstring_view::npos)
        return (first == L'E' ? 0 : first == L'N' ? 90 : first == L'W' ? 180 : 270) * kPi / 180;
      // Text that does not start with N or S falls through to plain degrees, so "45" is still read
      // in surveyor's units.
      if (first != L'N' && first != L'S') break;
      wchar_t last = static_cast<wchar_t>(std::towupper(s.back()));
      if (last != L'E' && last != L'W') return std::nullopt;
      auto off = parseDegrees(trimmed(s.substr(1, s.size() - 2).c_str()));
      if (!off) return std::nullopt;
      double base = first == L'N' ? 90 : 270;
      bool towardsEast = last == L'E';
      // "N 30d E": base 90, minus 30, gives 60 degrees. "S 30d W": base 270, minus 30, gives 240
      // degrees.
      double deg = first == L'N' ? (towardsEast ? base - *off : base + *off) : (towardsEast ? base + *off : base - *off);
      return deg * kPi / 180;
    }
    default:
      break;
  }
  auto deg = parseDegrees(s);
  return deg ? std::optional<double>(*deg * kPi / 180) : std::nullopt;
}

// A length from "12.5", "1.25E+01", "3'", "3'-4\"", "3'4-1/2\"", "4 1/2", "-1/2"; feet are 12
// units. Decimal and scientific formats take only numbers.
std::optional<double> parseLength(const std::wstring& s, int unit) {
  std::size_t at = 0;
  auto plain = number(s, at);
  // Any unit accepts a bare number first; units 1 and 2 accept nothing else.
  if (plain && at == s.size()) return plain;
  if (unit == 1 || unit == 2) return std::nullopt;
  double sign = 1;
  std::size_t i = 0;
  if (i < s.size() && s[i] == L'-') {
    sign = -1;
    ++i;
  }
  // The sign is taken once and applies to the whole sum: "-3'6\"" is -(36 + 6) = -42.
  std::wstring rest = s.substr(i);
  double total = 0;
  std::size_t quote = rest.find(L'\'');
  if (quote != std::wstring::npos) {
    std::size_t k = 0;
    std::wstring feet = rest.substr(0, quote);
    auto f = number(feet, k);
    if (!f || k != feet.size()) return std::nullopt;
    total += *f * 12;
    rest = rest.substr(quote + 1);
    // An optional dash may follow the feet: "3'-4\"" is 36 + 4 = 40.
    if (!rest.empty() && rest[0] == L'-') rest = rest.substr(1);
  }
  if (!rest.empty() && rest.back() == L'"') rest.pop_back();
  // inches: whole, whole-num/den, whole num/den, num/den, or decimal
  if (!rest.empty()) {
    std::size_t slash = rest.find(L'/');
    if (slash == std::wstring::npos) {
      std::size_t k = 0;
      auto in = number(rest, k);
      if (!in || k != rest.size()) return std::nullopt;
      total += *in;
    } else {
      // The last space or dash before the slash separates whole inches from the fraction. In
      // "3'4-1/2\"", the inches text "4-1/2" gives 4 + 0.5, for a total of 40.5.
      std::size_t sep = rest.find_last_of(L" -", slash);
      double whole = 0;
      if (sep != std::wstring::npos) {
        std::wstring w = rest.substr(0, sep);
        std::size_t k = 0;
        auto wv = number(w, k);
        if (!wv || k != w.size()) return std::nullopt;
        whole = *wv;
      }
      std::wstring frac = rest.substr(sep == std::wstring::npos ? 0 : sep + 1);
      std::size_t fs = frac.find(L'/');
      std::wstring num = frac.substr(0, fs), den = frac.substr(fs + 1);
      std::size_t k1 = 0, k2 = 0;
      auto n = number(num, k1), d = number(den, k2);
      if (!n || !d || k1 != num.size() || k2 != den.size() || *d == 0) return std::nullopt;
      total += whole + *n / *d;
    }
  } else if (quote == std::wstring::npos) {
    // Nothing left to read as inches is allowed only after feet: "3'" is 36, but an empty text or
    // a lone "-" fails.
    return std::nullopt;
  }
  return sign * total;
}

int angularUnits(int unit) {
  host::Database* db = host::currentDatabase();
  // With -1 and no current drawing, degrees (0) are used.
  return unit == -1 ? (db ? db->vars().getInt(L"AUNITS") : 0) : unit;
}

}  // namespace

int acdbAngToS(ads_real angle, int unit, int prec, ACHAR* str, std::size_t size) {
  host::Database* db = host::currentDatabase();
  unit = angularUnits(unit);
  if (prec == -1) prec = db ? db->vars().getInt(L"AUPREC") : 0;
  // The range is checked only after -1 has been replaced, so a drawing's AUNITS or AUPREC outside
  // the range also fails.
  if (unit < 0 || unit > 4 || prec < 0 || prec > 8 || !std::isfinite(angle) || !str) return RTERROR;
  // The angle is reduced first, so -pi/2 formats as 270 in unit 0.
  double a = normalized(angle);
  std::wstring text;
  switch (unit) {
    case 0: text = fixed(a * 180 / kPi, prec); break;
    case 1: text = degreesMinutesSeconds(a * 180 / kPi, prec); break;
    case 2: text = fixed(a * 200 / kPi, prec) + L"g"; break;
    case 3: text = fixed(a, prec) + L"r"; break;
    default: text = bearing(a, prec); break;
  }
  // size must include the terminating null: "90" needs 3.
  if (text.size() + 1 > size) return RTERROR;
  std::wmemcpy(str, text.c_str(), text.size() + 1);
  return RTNORM;
}

int acdbAngToF(const ACHAR* str, int unit, ads_real* value) {
  unit = angularUnits(unit);
  if (!str || !value || unit < 0 || unit > 4) return RTERROR;
  auto angle = parseAngle(trimmed(str), unit);
  if (!angle) return RTERROR;
  *value = normalized(*angle);
  return RTNORM;
}

int acdbDisToF(const ACHAR* str, int unit, ads_real* value) {
  host::Database* db = host::currentDatabase();
  // With no drawing, -1 falls back to unit 2, which accepts only plain numbers.
  if (unit == -1) unit = db ? db->vars().getInt(L"LUNITS") : 2;
  if (!str || !value || unit < 1 || unit > 5) return RTERROR;
  auto length = parseLength(trimmed(str), unit);
  if (!length) return RTERROR;
  *value = *length;
  return RTNORM;
}
