// Reading the preview section of a drawing file.
#include "preview/dwg_preview.h"

#include <algorithm>
#include <cstring>

#include "platform/image_files.h"

namespace host::preview {

namespace {

// The 16 bytes that must open the preview section at the offset the pointer at byte 13 gives; any
// other bytes there mean the file has no section to read.
constexpr unsigned char kSentinel[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                         0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
constexpr std::size_t kPointerAt = 13;
constexpr int kFirstPreviewRelease = 1012;  // release 13
// Each entry is a 1-byte code, then a 4-byte start and a 4-byte size.
constexpr std::size_t kEntryBytes = 9;

// Little-endian: bytes 01 02 03 04 at `at` give 0x04030201. The caller must have checked that four
// bytes lie at `at`.
std::uint32_t le32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(b[at + i]);
  return v;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Only the four characters after "AC" are read, and every one must be a digit, so "AC10x5" gives
// nothing.
std::optional<int> drawingRelease(std::string_view file) {
  if (file.size() < 6 || file.substr(0, 2) != "AC") return std::nullopt;
  int release = 0;
  for (char c : file.substr(2, 4)) {
    if (!isDigit(c)) return std::nullopt;
    release = release * 10 + (c - '0');
  }
  return release;
}

std::vector<PreviewEntry> previewEntries(std::string_view file) {
  std::vector<PreviewEntry> entries;
  auto release = drawingRelease(file);
  if (!release || *release < kFirstPreviewRelease || file.size() < kPointerAt + 4) return entries;
  // The offset is widened to 64 bits so that adding the sentinel and header (21 bytes) to a
  // pointer near 0xFFFFFFFF cannot wrap past the size check.
  std::uint64_t at = le32(file, kPointerAt);
  std::uint64_t headerEnd = at + sizeof kSentinel + 5;
  if (headerEnd > file.size() || std::memcmp(file.data() + at, kSentinel, sizeof kSentinel) != 0)
    return entries;
  // The count byte follows the sentinel and the 4-byte section size.
  int count = std::uint8_t(file[at + sizeof kSentinel + 4]);
  for (int i = 0; i < count; ++i) {
    std::uint64_t entry = headerEnd + std::uint64_t(i) * kEntryBytes;
    // An entry cut off by the end of the file stops the scan, so a count larger than the entries
    // present only reads what is there.
    if (entry + kEntryBytes > file.size()) break;
    PreviewEntry e{std::uint8_t(file[entry]), le32(file, entry + 1), le32(file, entry + 5)};
    // The 64-bit sum keeps start + size from wrapping; an entry leading outside the file is
    // dropped, but the entries after it are still read.
    if (std::uint64_t(e.start) + e.size <= file.size()) entries.push_back(e);
  }
  return entries;
}

plat::Bitmap decodeDwgPreview(std::string_view file) {
  auto entries = previewEntries(file);
  // The bitmap entry is tried before the PNG entry, and the PNG is still tried when the bitmap
  // fails to decode; header and metafile entries are never decoded.
  for (int code : {kPreviewBitmap, kPreviewPng}) {
    auto e = std::find_if(entries.begin(), entries.end(), [&](const PreviewEntry& p) { return p.code == code; });
    if (e == entries.end()) continue;
    std::string_view bytes = file.substr(e->start, e->size);
    plat::Bitmap image = code == kPreviewBitmap ? plat::decodeDib(bytes) : plat::decodePng(bytes);
    if (!image.empty()) return image;
  }
  return {};
}

}  // namespace host::preview
