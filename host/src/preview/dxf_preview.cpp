// Reading the THUMBNAILIMAGE section of an ASCII DXF file.
#include "preview/dxf_preview.h"

#include <charconv>

#include "platform/image_files.h"
#include "preview/dwg_preview.h"

namespace host::preview {

namespace {

// Bigger than any thumbnail a CAD program writes; a count above it is damage, not a picture.
constexpr long kMostThumbnailBytes = 16L << 20;

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The file's group pairs in order; stops at the end or at a code line that is not a number.
class PairScanner {
 public:
  explicit PairScanner(std::string_view file) : rest_(file) {
    if (rest_.substr(0, 3) == "\xEF\xBB\xBF") rest_.remove_prefix(3);  // a UTF-8 byte-order mark
  }

  bool next() {
    if (rest_.empty()) return false;
    std::string_view codeLine = trimmed(line());
    if (rest_.empty() && codeLine.empty()) return false;
    auto [end, error] = std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), code_);
    if (error != std::errc{} || end != codeLine.data() + codeLine.size() || rest_.empty()) return false;
    value_ = trimmed(line());
    return true;
  }
  int code() const { return code_; }
  std::string_view value() const { return value_; }
  bool is(int code, std::string_view value) const { return code_ == code && value_ == value; }

 private:
  std::string_view line() {
    std::size_t end = rest_.find('\n');
    std::string_view l = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return l;
  }

  std::string_view rest_;
  int code_ = 0;
  std::string_view value_;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool appendHex(std::string_view hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out.push_back(char(high * 16 + low));
  }
  return true;
}

// The section's groups up to ENDSEC: the declared count and the bytes must agree.
std::optional<std::string> thumbnailFrom(PairScanner& pairs) {
  std::string bytes;
  long count = -1;
  while (pairs.next()) {
    if (pairs.is(0, "ENDSEC")) {
      if (count < 0 || bytes.size() != std::size_t(count)) return std::nullopt;
      return bytes;
    }
    if (pairs.code() == 90) {
      std::string_view v = pairs.value();
      auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), count);
      if (error != std::errc{} || end != v.data() + v.size() || count < 0 || count > kMostThumbnailBytes)
        return std::nullopt;
    } else if (pairs.code() == 310) {
      if (!appendHex(pairs.value(), bytes) || bytes.size() > std::size_t(kMostThumbnailBytes)) return std::nullopt;
    } else if (pairs.code() == 0) {
      return std::nullopt;  // an entity where the image should be
    }
  }
  return std::nullopt;  // the file ends inside the section
}

bool isPng(std::string_view bytes) { return bytes.substr(0, 8) == "\x89PNG\r\n\x1A\n"; }

}  // namespace

std::optional<std::string> dxfThumbnailBytes(std::string_view file) {
  PairScanner pairs(file);
  bool sectionStarts = false;
  while (pairs.next()) {
    if (sectionStarts && pairs.is(2, "THUMBNAILIMAGE")) return thumbnailFrom(pairs);
    sectionStarts = pairs.is(0, "SECTION");
  }
  return std::nullopt;
}

plat::Bitmap decodeDxfPreview(std::string_view file) {
  auto bytes = dxfThumbnailBytes(file);
  if (!bytes) return {};
  return isPng(*bytes) ? plat::decodePng(*bytes) : plat::decodeDib(*bytes);
}

plat::Bitmap decodeDrawingPreview(std::string_view file) {
  return drawingRelease(file) ? decodeDwgPreview(file) : decodeDxfPreview(file);
}

}  // namespace host::preview
