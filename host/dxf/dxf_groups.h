// The group layer of an ASCII DXF file: pairs of lines, a group code and its value, gathered into
// sections. It checks only the structure (codes are integers, every section ends, the file does
// not stop inside a pair or a section) and keeps each value's bytes and line number; decoding the
// text and making sense of the groups is the reader's job. Plain C++: the fuzzer builds it alone.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dxf {

struct RawGroup {
  int code = 0;
  std::string_view value;  // bytes of the file, without the line end
  std::size_t line = 0;  // of the value
};

struct Section {
  std::string name;  // "HEADER", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS", ...
  std::vector<RawGroup> groups;  // between (2 . name) and ENDSEC
};

struct File {
  std::vector<Section> sections;
  std::string version;  // $ACADVER, empty when the header has none
  std::string codePage;  // $DWGCODEPAGE, e.g. "ANSI_950"
};

class Error : public std::runtime_error {
 public:
  Error(std::size_t line, const std::string& message)
      : std::runtime_error(message), line_(line) {}
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

// Splits the bytes into sections; throws Error naming the line of the first fault. The bytes
// must outlive the result.
File parse(std::string_view bytes);

// A text value with its escapes resolved: \U+XXXX (a UTF-16 unit) and the caret codes ("^J" a
// line feed, "^ " a caret). Anything else is kept as it is.
std::wstring unescape(std::wstring text);

// A group code's value type, as the DXF reference lays out the code ranges.
enum class ValueType { String, Real, Int16, Int32, Int64, Bool, Handle, Binary };
ValueType valueTypeOf(int code);

}  // namespace dxf
