// Encoding, decoding and file access of reinforcement records.
#include "records.h"

#include <cwctype>

#include "platform/files.h"

namespace section {

// Compares only the last three characters, upper-cased, with the suffix, so "floor.sbm" gives
// Slab, "beam.Scl" gives Member, and a name shorter than three characters gives None.
Kind kindOfName(std::wstring_view fileName) {
  auto endsWith = [&](std::wstring_view suffix) {
    if (fileName.size() < suffix.size()) return false;
    auto tail = fileName.substr(fileName.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
      if (wchar_t(std::towupper(tail[i])) != suffix[i]) return false;
    return true;
  };
  if (endsWith(L"SBM")) return Kind::Slab;
  if (endsWith(L"SCL")) return Kind::Member;
  return Kind::None;
}

// Any kind but Slab, None included, gets the member layout.
const Layout& layoutOf(Kind kind) {
  static const Layout slab{104, 47, 0, {0, 1, 2, 3, 4, 42, 44}};
  static const Layout member{47, 2, 33, {0, 1, 33, 34}};
  return kind == Kind::Slab ? slab : member;
}

namespace {

constexpr std::size_t kNameBytes = 10;
// Values are stored with an offset so they fit unsigned: a wide value from -0x8000 to 0x7FFF takes
// 0 to 0xFFFF, and a narrow one from -128 to 127 takes 0 to 255.
constexpr int kWideOffset = 0x8000;
constexpr int kNarrowOffset = 128;

// A linear search through the value indices that the layout lists as scaled.
bool isScaled(const Layout& layout, std::size_t valueIndex) {
  for (std::size_t i : layout.scaled)
    if (i == valueIndex) return true;
  return false;
}

}  // namespace

// Lays out the name in the first ten bytes, then each wide value as two big-endian bytes, then
// each narrow value as one byte. It returns nullopt when there are fewer values than the layout
// needs or a value falls outside its offset range, and values beyond the layout's count are
// ignored.
std::optional<std::vector<std::uint8_t>> encodeRecord(Kind kind, const Record& record,
                                                      bool tenths) {
  const Layout& layout = layoutOf(kind);
  if (record.values.size() < layout.valueCount()) return std::nullopt;
  // The zero fill ends a name shorter than ten bytes with a 0, which is where decodeRecord stops;
  // a ten-byte name has no terminator.
  std::vector<std::uint8_t> bytes(layout.recordSize, 0);
  for (std::size_t i = 0; i < kNameBytes && i < record.name.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(record.name[i] & 0xFF);
  std::size_t at = kNameBytes;
  for (std::size_t i = 0; i < layout.valueCount(); ++i) {
    int value = record.values[i];
    // With tenths, 1234 is stored as 123 and -15 as -1, so decoding gives back 1230 and -10.
    if (tenths && isScaled(layout, i)) value /= 10;  // truncates towards zero
    if (i < layout.wideValues) {
      int stored = value + kWideOffset;
      if (stored < 0 || stored > 0xFFFF) return std::nullopt;
      // Example: a wide value of -1 is stored as 0x7FFF, written as 7F FF.
      bytes[at++] = static_cast<std::uint8_t>(stored >> 8);
      bytes[at++] = static_cast<std::uint8_t>(stored & 0xFF);
    } else {
      int stored = value + kNarrowOffset;
      if (stored < 0 || stored > 0xFF) return std::nullopt;
      bytes[at++] = static_cast<std::uint8_t>(stored);
    }
  }
  return bytes;
}

// Expects bytes to span a whole record of this kind, because nothing here checks its size.
Record decodeRecord(Kind kind, std::span<const std::uint8_t> bytes, bool tenths) {
  const Layout& layout = layoutOf(kind);
  Record record;
  for (std::size_t i = 0; i < kNameBytes && bytes[i] != 0; ++i) record.name.push_back(bytes[i]);
  std::size_t at = kNameBytes;
  for (std::size_t i = 0; i < layout.valueCount(); ++i) {
    int value;
    if (i < layout.wideValues) {
      // Inverse of the encoding: bytes 7F FF give 0x7FFF - 0x8000 = -1.
      value = ((bytes[at] << 8) | bytes[at + 1]) - kWideOffset;
      at += 2;
    } else {
      // The byte is promoted to int before the subtraction, so 0 reads as -128 instead of
      // wrapping.
      value = bytes[at++] - kNarrowOffset;
    }
    if (tenths && isScaled(layout, i)) value *= 10;
    record.values.push_back(value);
  }
  return record;
}

// The record that pads a gap: its name is empty and each wide value's high byte is 0x80, so wide
// values decode as 0, while narrow bytes stay 0 and decode as -128.
std::vector<std::uint8_t> fillerRecord(Kind kind) {
  const Layout& layout = layoutOf(kind);
  std::vector<std::uint8_t> bytes(layout.recordSize, 0);
  for (std::size_t i = 0; i < layout.wideValues; ++i) bytes[kNameBytes + 2 * i] = 0x80;
  return bytes;
}

// "r+b" keeps an existing file's contents; "w+b", which creates the file, is tried only when that
// fails. Null means neither mode opened it.
std::unique_ptr<RecordFile> RecordFile::open(std::wstring_view windowsPath, Kind kind) {
  std::FILE* file = plat::openFile(windowsPath, L"r+b");
  if (!file) file = plat::openFile(windowsPath, L"w+b");
  if (!file) return nullptr;
  return std::unique_ptr<RecordFile>(new RecordFile(file, kind));
}

RecordFile::~RecordFile() { std::fclose(file_); }

// Leaves the position at the end of the file, so callers seek again before they read or write.
// Returns -1 when the seek fails.
long RecordFile::length() {
  if (std::fseek(file_, 0, SEEK_END) != 0) return -1;
  return std::ftell(file_);
}

std::optional<Record> RecordFile::read(int index, bool unitSwitch) {
  const Layout& layout = layoutOf(kind_);
  if (index < 0) return std::nullopt;
  long offset = static_cast<long>(layout.recordSize) * index;
  // At least one byte of the record must exist: with a record size of 47, index 2 starts at 94 and
  // needs a length of 95 or more.
  if (length() < offset + 1) return std::nullopt;
  // A last record cut short reads as if the missing bytes were 0.
  std::vector<std::uint8_t> bytes(layout.recordSize, 0);
  if (std::fseek(file_, offset, SEEK_SET) != 0) return std::nullopt;
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file_);
  (void)got;
  // Whether tenths apply is decided per record by scalesRecord from the switch and the index.
  return decodeRecord(kind_, bytes, scalesRecord(unitSwitch, index));
}

bool RecordFile::write(int index, const Record& record, bool unitSwitch) {
  const Layout& layout = layoutOf(kind_);
  if (index < 0) return false;
  auto bytes = encodeRecord(kind_, record, scalesRecord(unitSwitch, index));
  if (!bytes) return false;
  long size = static_cast<long>(layout.recordSize);
  long offset = size * index;
  long end = length();
  if (end < 0) return false;
  // length() has just seeked to the end, so the fillers are appended there.
  if (end < offset) {
    // Rounds the gap up to whole records: with size 47, end 47 and offset 141, (141-47-1)/47+1
    // gives 2 fillers. If the end is not a multiple of the size, the last filler runs past offset,
    // and the record written below overwrites that part.
    long fillers = (offset - end - 1) / size + 1;
    auto filler = fillerRecord(kind_);
    for (long i = 0; i < fillers; ++i)
      if (std::fwrite(filler.data(), 1, filler.size(), file_) != filler.size()) return false;
  }
  if (std::fseek(file_, offset, SEEK_SET) != 0) return false;
  if (std::fwrite(bytes->data(), 1, bytes->size(), file_) != bytes->size()) return false;
  // Success also requires the buffered bytes to reach the file.
  return std::fflush(file_) == 0;
}

}  // namespace section
