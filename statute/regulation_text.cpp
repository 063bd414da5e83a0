// Reading regulation files: text mode, 127-byte pieces on character boundaries, articles.
#include "regulation_text.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"

namespace statute {

namespace {

constexpr char kCtrlZ = '\x1A';

// A marker in the code page's bytes; nullopt when the code page cannot write it, so that no
// default character ever stands in for it.
std::optional<std::string> marker(unsigned codePage, std::wstring_view text) {
  bool usedDefault = false;
  std::string bytes = plat::fromWide(codePage, text, &usedDefault);
  if (usedDefault) return std::nullopt;
  return bytes;
}

}  // namespace

std::string textMode(std::string raw) {
  if (const void* z = std::memchr(raw.data(), kCtrlZ, raw.size())) raw.resize(static_cast<const char*>(z) - raw.data());
  // Moves the text between carriage returns down over each CR that precedes a line end.
  char* const begin = raw.data();
  char* const end = begin + raw.size();
  char* out = begin;
  for (char* from = begin; from < end;) {
    char* cr = static_cast<char*>(std::memchr(from, '\r', end - from));
    char* stop = cr ? cr : end;
    if (out != from) std::memmove(out, from, stop - from);
    out += stop - from;
    if (!cr) break;
    if (cr + 1 == end || cr[1] != '\n') *out++ = '\r';
    from = cr + 1;
  }
  raw.resize(out - begin);
  return raw;
}

PieceReader::PieceReader(std::string_view text, unsigned codePage) : rest_(text) {
  for (int b = 0; b < 256; ++b) lead_[b] = plat::isLeadByte(codePage, static_cast<unsigned char>(b));
}

std::optional<std::string_view> PieceReader::next() {
  if (rest_.empty()) return std::nullopt;
  std::size_t length;
  const std::size_t window = std::min(rest_.size(), kPieceBytes);
  if (const void* nl = std::memchr(rest_.data(), '\n', window)) {
    length = static_cast<const char*>(nl) - rest_.data() + 1;
  } else if (rest_.size() <= kPieceBytes) {
    length = rest_.size();  // the last line, without a line end
  } else {
    // A long line: take whole characters while they fit. A lead byte pairs with the byte after
    // it unless that is the line end.
    length = 0;
    while (length < kPieceBytes) {
      const auto c = static_cast<unsigned char>(rest_[length]);
      const bool pair = lead_[c] && length + 1 < rest_.size() && rest_[length + 1] != '\n';
      const std::size_t width = pair ? 2 : 1;
      if (length + width > kPieceBytes) break;
      length += width;
    }
  }
  std::string_view piece = rest_.substr(0, length);
  rest_.remove_prefix(length);
  return piece;
}

bool isEmptyLine(std::string_view piece) { return piece.empty() || piece == "\n"; }

ArticleReader::ArticleReader(std::string_view text, unsigned codePage)
    : pieces_(text, codePage), start_(marker(codePage, L"[法條條文]")), end_(marker(codePage, L"@>")) {}

bool ArticleReader::next() {
  lines_.clear();
  if (!start_ || !end_) return false;
  for (;;) {
    auto piece = pieces_.next();
    if (!piece) return false;
    if (piece->starts_with(*start_)) break;
  }
  while (auto piece = pieces_.next()) {
    if (piece->starts_with(*end_)) return true;
    lines_.push_back(*piece);
  }
  return true;  // the file ended inside the article: it runs to the end
}

std::string_view ArticleReader::heading() const {
  auto it = std::find_if(lines_.begin(), lines_.end(), [](std::string_view l) { return !isEmptyLine(l); });
  return it == lines_.end() ? std::string_view() : *it;
}

std::wstring lineKey(std::wstring_view line) {
  if (line.ends_with(L'\n')) line.remove_suffix(1);
  return std::wstring(line.substr(0, kKeyLength));
}

std::vector<std::wstring> articleHeadings(std::string_view text, unsigned codePage) {
  std::vector<std::wstring> headings;
  ArticleReader articles(text, codePage);
  while (articles.next())
    if (std::string_view heading = articles.heading(); !heading.empty())
      headings.push_back(plat::toWide(codePage, heading));
  return headings;
}

std::vector<std::wstring> passage(std::string_view text, unsigned codePage, std::wstring_view key) {
  std::vector<std::wstring> lines;
  const auto end = marker(codePage, L"@>");
  PieceReader pieces(text, codePage);
  std::optional<std::string_view> piece;
  while ((piece = pieces.next()) && lineKey(plat::toWide(codePage, *piece)) != key) {
  }
  for (; piece && !(end && piece->starts_with(*end)); piece = pieces.next())
    lines.push_back(plat::toWide(codePage, *piece));
  return lines;
}

}  // namespace statute
