// Slide files and slide libraries, read from bytes in memory. Numbers are little-endian; every
// read is checked against the end of the bytes, so damaged or cut files end the reading quietly.
#include "host/slides.h"

#include <cctype>

namespace host::slides {

namespace {

// A cursor over the bytes that refuses to read past their end.
class Bytes {
 public:
  Bytes(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}
  // Written as a subtraction, so a cursor already past the end, or a large n, cannot overflow.
  bool has(std::size_t n) const { return at_ <= bytes_.size() && bytes_.size() - at_ >= n; }
  // No check is made here; callers must call has first.
  std::uint8_t byte() { return static_cast<std::uint8_t>(bytes_[at_++]); }
  std::int8_t signedByte() { return static_cast<std::int8_t>(byte()); }
  std::uint16_t word() {
    std::uint16_t low = byte();
    // Little-endian: the low byte comes first.
    return static_cast<std::uint16_t>(low | (byte() << 8));
  }
  std::int16_t signedWord() { return static_cast<std::int16_t>(word()); }
  std::uint32_t dword() {
    std::uint32_t low = word();
    return low | (std::uint32_t(word()) << 16);
  }
  void skip(std::size_t n) { at_ += n; }

 private:
  std::string_view bytes_;
  std::size_t at_;
};

Point plus(Point p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Reads one solid fill after its first word: its outline, or false when the bytes end first.
bool readSolidFill(Bytes& in, const RecordSink& sink) {
  // The count word and 2 skipped bytes come first. Each point is 6 bytes (2 skipped, x, y), plus 6
  // trailing bytes, so a count of 3 needs 24 more.
  if (!in.has(4)) return false;
  std::uint16_t count = in.word();
  in.skip(2);
  if (!in.has(std::size_t(count) * 6 + 6)) return false;
  Point first, previous;
  for (std::uint16_t i = 0; i < count; ++i) {
    in.skip(2);
    int x = in.signedWord();
    Point p{x, in.signedWord()};
    if (i == 0)
      first = p;
    else if (sink.vector)
      sink.vector(previous, p);
    previous = p;
  }
  // The outline is closed from the last point back to the first.
  if (count > 1 && sink.vector) sink.vector(previous, first);
  in.skip(6);
  return true;
}

}  // namespace

std::optional<Header> readHeader(std::string_view bytes, std::size_t offset) {
  Bytes in(bytes, offset);
  // Needs a whole header at offset that starts with the signature.
  if (!in.has(kHeaderSize) || bytes.substr(offset, kSignature.size()) != kSignature) return std::nullopt;
  in.skip(19);
  Header h;
  h.highX = in.word();
  h.highY = in.word();
  // The stored dword divided by ten million gives the aspect ratio.
  h.aspect = in.dword() / 10'000'000.0;
  return h;
}

// The count includes the 0xFC end marker. A record type not handled below still counts and
// consumes its two bytes.
std::size_t readRecords(std::string_view bytes, std::size_t offset, const RecordSink& sink) {
  Bytes in(bytes, offset);
  if (!in.has(kHeaderSize)) return 0;
  in.skip(kHeaderSize);
  Point current;
  std::size_t records = 0;
  while (in.has(2)) {
    std::uint8_t low = in.byte(), high = in.byte();
    // The from point becomes the current point, not the to point.
    if (high <= 0x7F) {  // a vector: the word just read is its from X
      if (!in.has(6)) break;
      Point from{static_cast<std::int16_t>(low | (high << 8)), in.signedWord()};
      int toX = in.signedWord();
      Point to{toX, in.signedWord()};
      if (sink.vector) sink.vector(from, to);
      current = from;
    } else if (high == 0xFB) {  // offset vector from the current point
      if (!in.has(3)) break;
      int dx0 = static_cast<std::int8_t>(low), dy0 = in.signedByte();
      int dx1 = in.signedByte(), dy1 = in.signedByte();
      Point to = plus(current, dx0, dy0);
      if (sink.vector) sink.vector(plus(current, dx1, dy1), to);
      current = to;
    } else if (high == 0xFC) {
      ++records;
      break;
    } else if (high == 0xFD) {
      if (!readSolidFill(in, sink)) break;
    } else if (high == 0xFE) {  // common-endpoint vector
      if (!in.has(1)) break;
      int dx = static_cast<std::int8_t>(low), dy = in.signedByte();
      Point to = plus(current, dx, dy);
      if (sink.vector) sink.vector(current, to);
      current = to;
    } else if (high == 0xFF) {
      if (sink.colour) sink.colour(low);
    }
    ++records;
  }
  return records;
}

// Entries follow the header and hold a NUL-padded name and an offset. An entry starting with NUL
// ends the directory. The first case-insensitive match wins, and an offset of 0 counts as not
// found.
std::optional<std::uint32_t> libraryOffset(std::string_view library, std::string_view name) {
  Bytes in(library, kLibraryHeaderSize);
  for (std::size_t at = kLibraryHeaderSize; in.has(kLibraryEntrySize); at += kLibraryEntrySize) {
    std::string_view entry = library.substr(at, kLibraryNameSize);
    if (entry[0] == '\0') break;
    entry = entry.substr(0, entry.find('\0'));
    in.skip(kLibraryNameSize);
    std::uint32_t offset = in.dword();
    if (sameNameIgnoringCase(entry, name)) return offset == 0 ? std::nullopt : std::optional(offset);
  }
  return std::nullopt;
}

// "shapes(door1)" gives library "shapes" and slide "door1". Text without a closing parenthesis is
// a slide name alone. "name)" gives library "name" with an empty slide.
Specification parseSpecification(std::wstring_view text) {
  if (text.empty() || text.back() != L')') return {L"", std::wstring(text)};
  std::size_t open = text.find(L'(');
  if (open == std::wstring_view::npos) return {std::wstring(text.substr(0, text.size() - 1)), L""};
  return {std::wstring(text.substr(0, open)), std::wstring(text.substr(open + 1, text.size() - open - 2))};
}

}  // namespace host::slides
