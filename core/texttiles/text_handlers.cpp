// sh_txt: arguments checked by type, the font found once (the user folder's "KCAD.FNT", else the
// installation's "System\KCAD.FNT") and kept for the rest of the process, the text converted to
// the ANSI code page, and the drawing sent to the open image tile.
#include "texttiles/text_handlers.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "frame/args.h"
#include "host/adsdlg.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "texttiles/text_tile.h"

namespace core::fn {

namespace {

constexpr std::size_t kMaxText = 256, kMaxLine = 255;
constexpr std::size_t kMaxFontBytes = 8 << 20;

using texttiles::BitmapFont;

// The image tile the LISP program opened with start_image.
class OpenTile : public texttiles::ImageTarget {
 public:
  void fill(int x, int y, int w, int h, int c) override { ads_fill_image(clip(x), clip(y), clip(w), clip(h), clip(c)); }
  void vector(int x1, int y1, int x2, int y2, int c) override {
    ads_vector_image(clip(x1), clip(y1), clip(x2), clip(y2), clip(c));
  }
  void slide(int x, int y, int w, int h, const std::string& spec) override {
    ads_slide_image(clip(x), clip(y), clip(w), clip(h), plat::toWide(plat::CP_ACP, spec).c_str());
  }

 private:
  static short clip(int v) { return static_cast<short>(std::clamp(v, -32768, 32767)); }
};

std::optional<std::wstring> symbolText(const wchar_t* name) {
  resbuf* value = nullptr;
  std::optional<std::wstring> out;
  if (acedGetSym(name, &value) == RTNORM && value && value->restype == RTSTR) out = value->resval.rstring;
  acutRelRb(value);
  return out;
}

// The font, found on first use and kept; an empty font (every glyph unreadable) while none is found.
const BitmapFont& font() {
  static std::optional<BitmapFont> found;
  static const BitmapFont none{std::string()};
  if (found) return *found;
  std::optional<std::string> bytes;
  if (auto usr = symbolText(L"kusr")) bytes = plat::readFileBytes(*usr + L"KCAD.FNT", kMaxFontBytes);
  if (!bytes)
    if (auto dir = symbolText(L"kdir")) bytes = plat::readFileBytes(*dir + L"\\system\\KCAD.FNT", kMaxFontBytes);
  if (!bytes) return none;
  found.emplace(std::move(*bytes));
  return *found;
}

// Lines `first` (counted from 1) onwards, at most `count`, each cut at its 255th byte.
std::vector<std::string> fileLines(const std::string& bytes, int first, int count) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (int index = 1; at < bytes.size() && int(lines.size()) < count; ++index) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    if (index >= first) lines.push_back(bytes.substr(at, std::min(end - at, kMaxLine)));
    at = end + 1;
  }
  return lines;
}

}  // namespace

int sh_txt(resbuf* rb) {
  kc::Args args(rb);
  auto a = args.takeShort(), n = args.takeShort(), w = args.takeShort(), h = args.takeShort();
  auto text = args.takeString();
  auto e = args.takeShort();
  if (!a || !n || !w || !h || !text || !e || *n <= 0 || *e < 0 || text->size() > kMaxText) return RTNORM;
  texttiles::TextTile tile{*a, *n, *w, *h, args.takeShort().value_or(-15)};
  OpenTile target;
  if (*e == 0) {
    texttiles::drawDirect(font(), tile, plat::fromWide(plat::CP_ACP, *text), target);
    return RTNORM;
  }
  target.fill(0, 0, tile.width, tile.height, tile.a);
  auto bytes = plat::readFileBytes(*text, 64 << 20);
  if (!bytes) return RTNORM;
  texttiles::drawLines(font(), tile, fileLines(*bytes, *e, *n), target);
  return RTNORM;
}

}  // namespace core::fn
