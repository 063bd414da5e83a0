// kcad_fnt: builds the suite's bitmap font "KCAD.FNT" from GNU Unifont's glyph list
// (unifont.hex: one "XXXX:hex" line per character, 16 rows of 8 or 16 pixels).
//
//   kcad_fnt UNIFONT.HEX OUTPUT
//
// The font holds 161 single-byte glyphs (codes 0 to 160; printable ASCII from Unifont, the rest
// blank) of 15 one-byte rows, then every Big5 character of lead rows 0xA1-0xC6 and 0xC9-0xF9 in
// index order as 15 two-byte rows. Unifont's 16 rows become 15 by dropping a blank row at the
// bottom or top, else a row that repeats the one above it, else by merging the last two. A pair
// that code page 950 does not map gets a blank glyph.
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/files.h"

namespace {

constexpr int kRows = 15, kSourceRows = 16, kSingles = 161;
constexpr int kLastLead = 0xF9;

using Rows = std::array<std::uint16_t, kSourceRows>;  // leftmost pixel in bit 15
struct SourceGlyph {
  Rows rows;
  bool narrow;  // 8 pixels wide
};

std::map<char32_t, SourceGlyph> readUnifont(const char* path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  std::map<char32_t, SourceGlyph> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string hex = line.substr(colon + 1);
    if (hex.size() != 32 && hex.size() != 64) continue;
    std::size_t digits = hex.size() / kSourceRows;
    Rows rows{};
    for (int r = 0; r < kSourceRows; ++r) {
      unsigned v = std::stoul(hex.substr(r * digits, digits), nullptr, 16);
      rows[r] = static_cast<std::uint16_t>(digits == 2 ? v << 8 : v);
    }
    glyphs[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] = {rows, digits == 2};
  }
  return glyphs;
}

std::array<std::uint16_t, kRows> fifteenRows(const Rows& rows) {
  int drop = -1;
  if (rows[kSourceRows - 1] == 0) drop = kSourceRows - 1;
  else if (rows[0] == 0) drop = 0;
  else
    for (int r = kSourceRows - 1; r > 0 && drop < 0; --r)
      if (rows[r] == rows[r - 1]) drop = r;
  std::array<std::uint16_t, kRows> out{};
  if (drop < 0) {  // every row differs: the last two share one
    for (int r = 0; r < kRows; ++r) out[r] = rows[r];
    out[kRows - 1] |= rows[kSourceRows - 1];
    return out;
  }
  for (int r = 0, o = 0; r < kSourceRows; ++r)
    if (r != drop) out[o++] = rows[r];
  return out;
}

// A narrow glyph is centred in a double-byte cell.
std::optional<Rows> wideGlyph(const std::map<char32_t, SourceGlyph>& font, char32_t c) {
  auto it = font.find(c);
  if (it == font.end()) return std::nullopt;
  Rows rows = it->second.rows;
  if (it->second.narrow)
    for (auto& r : rows) r = static_cast<std::uint16_t>(r >> 4);
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kcad_fnt UNIFONT.HEX OUTPUT\n";
    return 2;
  }
  try {
    auto font = readUnifont(argv[1]);
    std::string out;
    for (int code = 0; code < kSingles; ++code) {
      auto it = font.find(static_cast<char32_t>(code));
      bool printable = code >= 0x21 && code <= 0x7E && it != font.end();
      auto rows = printable ? fifteenRows(it->second.rows) : std::array<std::uint16_t, kRows>{};
      for (auto r : rows) out += static_cast<char>(r >> 8);
    }
    for (int lead = 0xA1; lead <= kLastLead; ++lead) {
      if (lead == 0xC7 || lead == 0xC8) continue;  // not stored
      for (int p = 0; p < 157; ++p) {
        int trail = p < 63 ? 0x40 + p : 0x62 + p;
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        std::wstring c = plat::toWide(950, std::string_view(pair, 2));
        std::optional<Rows> rows;
        if (c.size() == 1 && c[0] != L'?' && c[0] != 0xFFFD) rows = wideGlyph(font, static_cast<char32_t>(c[0]));
        auto fifteen = rows ? fifteenRows(*rows) : std::array<std::uint16_t, kRows>{};
        for (auto r : fifteen) out += static_cast<char>(r >> 8), out += static_cast<char>(r & 0xFF);
      }
    }
    if (!plat::writeFileAtomically(argv[2], out)) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "kcad_fnt: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
