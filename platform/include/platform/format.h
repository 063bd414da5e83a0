// printf-style formatting into strings that grow to fit, so a text is always whole and always
// terminated; where a stored field has a fixed size, the caller compares the length with it.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace plat {

// Wide formatting; vswprintf reports only "did not fit", so the buffer grows until it does.
// A format that fails at any size (an encoding error) gives an empty text.
inline std::wstring vformat(const wchar_t* format, va_list args) {
  std::vector<wchar_t> buf(128);
  for (;;) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vswprintf(buf.data(), buf.size(), format, copy);
    va_end(copy);
    if (n >= 0) return std::wstring(buf.data(), n);
    if (buf.size() >= (1u << 22)) return {};
    buf.resize(buf.size() * 4);
  }
}

inline std::wstring format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring text = vformat(format, args);
  va_end(args);
  return text;
}

// Narrow formatting; vsnprintf tells the length it needs.
inline std::string format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (n > 0) {
    text.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(n));
  }
  va_end(args);
  return text;
}

// The shortest "%g" text that reads back as exactly the value (at most 17 digits).
inline std::wstring shortestReal(double value) {
  for (int digits = 6; digits < 17; ++digits) {
    std::wstring text = format(L"%.*g", digits, value);
    if (std::wcstod(text.c_str(), nullptr) == value) return text;
  }
  return format(L"%.17g", value);
}

}  // namespace plat
