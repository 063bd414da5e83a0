// Slide files (".SLD") and slide libraries (".SLB") as the host reads them: the header of a
// slide, the records that follow it, and a library's directory. Everything works on bytes held in
// memory and never reads past them: a truncated slide yields what it holds and no more.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host::slides {

// "AutoCAD Slide" CR LF ^Z NUL: the first 17 bytes of every slide.
inline constexpr std::string_view kSignature{"AutoCAD Slide\r\n\x1a\0", 17};
inline constexpr std::size_t kHeaderSize = 31;  // where the records begin
inline constexpr std::size_t kLibraryHeaderSize = 32;  // where a library's directory begins
inline constexpr std::size_t kLibraryEntrySize = 36;
inline constexpr std::size_t kLibraryNameSize = 32;

struct Header {
  int highX = 0, highY = 0;  // the highest dot in X and Y
  double aspect = 0;  // width over height of the screen the slide was made on
};

// The header of the slide starting at `offset`; nullopt when the bytes are too few or the
// signature is not there.
std::optional<Header> readHeader(std::string_view bytes, std::size_t offset = 0);

struct Point {
  int x = 0, y = 0;
};

// What the records of a slide draw, in slide dots, in the order they come.
struct RecordSink {
  std::function<void(Point from, Point to)> vector;
  std::function<void(int colour)> colour;
};

// Reads the records of the slide starting at `offset` (its header is skipped) until the end
// record or the end of the bytes. Solid fills are given as their outline. Returns the number of
// records read.
std::size_t readRecords(std::string_view bytes, std::size_t offset, const RecordSink& sink);

// The offset of a slide in a library, by name compared without regard to ASCII case; nullopt
// when the directory does not list it or gives it the offset 0.
std::optional<std::uint32_t> libraryOffset(std::string_view library, std::string_view name);

// A slide specification: "library(slide)" or a plain slide name.
struct Specification {
  std::wstring library;  // empty for a plain slide
  std::wstring slide;
};
Specification parseSpecification(std::wstring_view text);

}  // namespace host::slides

namespace host::slides {

// A slide found as the host finds slides: "library(slide)" in "library.SLB" (the slide name cut
// to 33 characters), a plain name in "name.SLD", each on the support path. The bytes of the whole
// file and where the slide starts in them; nullopt when the file or the slide is not there.
struct SlideBytes {
  std::string bytes;
  std::size_t offset = 0;
};
std::optional<SlideBytes> findSlide(std::wstring_view specification);

}  // namespace host::slides
