// Fonts by face name: fontconfig (with the project's configuration, compiled in) ranks the
// installed fonts for a name, FreeType renders them. Faces are opened once per file and shared by
// every size; a character the first-ranked font lacks comes from the next font that has it.
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/codepage.h"

namespace plat {

namespace {

// The project's fontconfig rules, compiled in from an include so they need no file on disk; the
// Library constructor loads them on top of the default configuration.
constexpr const char* kProjectFontConfig =
#include "kora-fonts.conf.inc"
    ;

// Process-wide FreeType and fontconfig state. Faces opened here stay open and are shared by every
// FontImpl of any size, so each user sets its own pixel size before loading a glyph.
struct Library {
  FT_Library freetype = nullptr;
  FcConfig* config = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> faces;  // by file and face index

  Library() {
    // Only a FreeType failure throws here, out of the first library() call, so no font can be
    // created without it.
    if (FT_Init_FreeType(&freetype)) throw std::runtime_error("FreeType cannot start");
    config = FcInitLoadConfig();
    // The compiled-in rules are parsed after the default configuration, so they take part before
    // FcConfigBuildFonts builds the font list.
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kProjectFontConfig),
                                   FcTrue);
    FcConfigBuildFonts(config);
  }

  // Returns the shared face for a file and face index, opening it on first request. A file
  // FreeType cannot open is cached as nullptr, so later requests return nullptr without trying
  // again.
  FT_Face open(const std::string& file, int index) {
    auto key = std::make_pair(file, index);
    if (auto it = faces.find(key); it != faces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(freetype, file.c_str(), index, &face)) face = nullptr;
    faces[key] = face;
    return face;
  }
};

// A function-local static is built on first use, with its initialisation made thread-safe by the
// language, and lives until program exit.
Library& library() {
  static Library lib;
  return lib;
}

// One font file that fontconfig ranked for a name, opened when first needed.
struct Candidate {
  std::string file;
  int index = 0;
  FcCharSet* charset = nullptr;  // owned by the sorted set
  bool embolden = false;  // bold asked for but the file is not bold
};

// Ranks the fonts once in the constructor, then renders each character on demand through glyph()
// and caches the result per character. textWidth, draw and the average width in the metrics all
// read that cache; drawTurned renders through FreeType on every call instead.
class FontImpl : public Font {
 public:
  FontImpl(std::wstring face, int pixels, bool bold)
      : face_(std::move(face)), pixels_(std::max(pixels, 1)), bold_(bold) {
    Library& lib = library();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8(face_).c_str()));
    // Weight and pixel size go into the pattern so that fontconfig's ranking can weigh them.
    // FcConfigSubstitute applies the configuration's rules, including the compiled-in ones, and
    // FcDefaultSubstitute fills in unset fields; both run before FcFontSort.
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels_);
    FcConfigSubstitute(lib.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // The trim argument is FcTrue, so fonts that add no characters beyond those ranked before them
    // are dropped. sorted_ must outlive candidates_, because each charset points into it.
    sorted_ = FcFontSort(lib.config, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    for (int i = 0; sorted_ && i < sorted_->nfont; ++i) {
      FcPattern* p = sorted_->fonts[i];
      FcChar8* file = nullptr;
      int index = 0, weight = FC_WEIGHT_REGULAR;
      FcCharSet* charset = nullptr;
      if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(p, FC_INDEX, 0, &index);
      FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
      FcPatternGetCharSet(p, FC_CHARSET, 0, &charset);
      // embolden is set only when bold was asked for and the file's weight is below demibold, so a
      // face that is already bold is not thickened again.
      candidates_.push_back({reinterpret_cast<const char*>(file), index, charset,
                             bold && weight < FC_WEIGHT_DEMIBOLD});
    }
    computeMetrics();  // with no font installed at all, text takes room but draws nothing
  }
  ~FontImpl() override {
    if (sorted_) FcFontSetDestroy(sorted_);
  }

  const std::wstring& face() const override { return face_; }
  std::string fileName() const override { return candidates_.empty() ? "" : candidates_.front().file; }
  int pixels() const override { return pixels_; }
  bool bold() const override { return bold_; }
  FontMetrics metrics() const override { return metrics_; }

  // Sums the cached advances; a character no font can draw still counts pixels_/2, the same amount
  // draw moves the pen.
  int textWidth(std::wstring_view text) const override {
    int width = 0;
    for (wchar_t c : text) width += glyph(c).advance;
    return width;
  }

  void draw(Bitmap& target, int x, int y, std::wstring_view text, Color color,
            const Rect& clip) const override {
    // Clipping to the bitmap as well keeps every set and at call inside the target.
    Rect area = clip.intersect({0, 0, target.width(), target.height()});
    // y is the top of the line. Glyph tops are measured upward from the baseline, so each row sits
    // at the baseline minus top.
    int baseline = y + metrics_.ascent;
    for (wchar_t c : text) {
      const Glyph& g = glyph(c);
      for (int row = 0; row < g.height; ++row) {
        int py = baseline - g.top + row;
        if (py < area.top || py >= area.bottom) continue;
        for (int col = 0; col < g.width; ++col) {
          int px = x + g.left + col;
          if (px < area.left || px >= area.right) continue;
          int alpha = g.coverage[std::size_t(row) * g.width + col];
          if (alpha) target.set(px, py, blend(target.at(px, py), color, alpha));
        }
      }
      x += g.advance;
    }
  }

  // Each glyph rendered by FreeType through the turn, from outlines (a strike cannot turn).
  void drawTurned(Bitmap& target, Point baseline, std::wstring_view text, double radians, Color color,
                  const Rect& clip) const override {
    Rect area = clip.intersect({0, 0, target.width(), target.height()});
    double cs = std::cos(radians), sn = std::sin(radians);
    // FreeType's matrix is 16.16 fixed point, with y up. For radians = pi/2, cs = 0 and sn = 1
    // give xx 0, xy -65536, yx 65536, yy 0.
    FT_Matrix turn{FT_Fixed(cs * 0x10000), FT_Fixed(-sn * 0x10000), FT_Fixed(sn * 0x10000), FT_Fixed(cs * 0x10000)};
    double penX = 0, penY = 0;  // along the baseline, y up as FreeType counts
    for (wchar_t c : text) {
      const Candidate* candidate = candidateFor(c);
      FT_Face face = candidate ? sized(*candidate) : nullptr;
      if (!face) continue;
      FT_Set_Transform(face, &turn, nullptr);
      // FT_LOAD_NO_BITMAP forces outlines, because an embedded strike cannot be transformed.
      bool loaded = !FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) &&
                    !FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
      FT_Set_Transform(face, nullptr, nullptr);  // the face is shared with level text
      if (!loaded) continue;
      const FT_Bitmap& bm = face->glyph->bitmap;
      int left = baseline.x + int(std::lround(penX)) + face->glyph->bitmap_left;
      // penY counts upward while bitmap rows count downward, so both the pen offset and bitmap_top
      // are subtracted from the baseline.
      int top = baseline.y - int(std::lround(penY)) - face->glyph->bitmap_top;
      for (int row = 0; row < int(bm.rows); ++row)
        for (int col = 0; col < int(bm.width); ++col) {
          int px = left + col, py = top + row;
          if (!area.contains({px, py})) continue;
          int alpha = bm.buffer[row * bm.pitch + col];
          if (alpha) target.set(px, py, blend(target.at(px, py), color, alpha));
        }
      // The advance is 26.6 fixed point, hence /64. It was turned by the transform, so the pen
      // moves in both x and y, and doubles keep sub-pixel remainders from piling up as rounding
      // errors.
      penX += face->glyph->advance.x / 64.0;
      penY += face->glyph->advance.y / 64.0;
    }
  }

 private:
  // A cached rendering in whole pixels. left and top are offsets from the pen on the baseline,
  // with top counted upward. coverage holds one byte per pixel, row by row, from 0 to 255.
  struct Glyph {
    int advance = 0, left = 0, top = 0, width = 0, height = 0;
    std::vector<unsigned char> coverage;
  };

  static Color blend(Color under, Color over, int alpha) {
    // Linear mix per channel. With alpha 128, black under and white over give (0*127 +
    // 255*128)/255 = 128.
    auto mix = [alpha](int a, int b) { return (a * (255 - alpha) + b * alpha) / 255; };
    return rgb(mix(red(under), red(over)), mix(green(under), green(over)),
               mix(blue(under), blue(over)));
  }

  // The first ranked font that has the character; the first font when none has it.
  const Candidate* candidateFor(wchar_t c) const {
    for (const Candidate& candidate : candidates_)
      if (candidate.charset && FcCharSetHasChar(candidate.charset, FcChar32(c))) return &candidate;
    return candidates_.empty() ? nullptr : &candidates_.front();
  }

  // The size is set on every use, because another FontImpl sharing the face may have changed it
  // since.
  FT_Face sized(const Candidate& candidate) const {
    FT_Face face = library().open(candidate.file, candidate.index);
    if (face) FT_Set_Pixel_Sizes(face, 0, pixels_);
    return face;
  }

  const Glyph& glyph(wchar_t c) const {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    // The entry is made before rendering, so every early return below still leaves a cached glyph:
    // the fallback advance and no coverage.
    Glyph& g = glyphs_[c];
    // A tab is drawn and measured as a space, but it stays cached under the tab character.
    if (c == L'\t') c = L' ';
    const Candidate* candidate = candidateFor(c);
    g.advance = pixels_ / 2;  // the room a character takes when no font can draw it
    FT_Face face = candidate ? sized(*candidate) : nullptr;
    if (!face || FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT)) return g;
    if (candidate->embolden) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) return g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // Rounds 26.6 to the nearest pixel: 470 (7.34 px) gives (470+32)>>6 = 7, and 480 (7.5 px)
    // gives 8.
    g.advance = int((face->glyph->advance.x + 32) >> 6);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    g.coverage.resize(std::size_t(g.width) * g.height);
    // Ming fonts carry hand-tuned one-bit strikes for the small sizes, as on Windows; grey
    // outlines otherwise.
    bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
    for (int row = 0; row < g.height; ++row)
      for (int col = 0; col < g.width; ++col) {
        const unsigned char* line = bm.buffer + row * bm.pitch;
        // Mono bitmaps pack eight pixels per byte, most significant bit first. Column 10 reads bit
        // 5 of byte 1, and a set bit becomes full coverage 255.
        g.coverage[std::size_t(row) * g.width + col] =
            mono ? ((line[col / 8] >> (7 - col % 8)) & 1) * 255 : line[col];
      }
    return g;
  }

  void computeMetrics() {
    // Line metrics come from the first-ranked font only, even when later fonts supply other
    // characters.
    FT_Face face = candidates_.empty() ? nullptr : sized(candidates_.front());
    if (face) {
      // Ascender and descender are 26.6 values; adding 63 before the shift rounds up. The
      // descender is negative, hence the minus.
      metrics_.ascent = int((face->size->metrics.ascender + 63) >> 6);
      metrics_.descent = int((-face->size->metrics.descender + 63) >> 6);
    } else {
      // With no font at all, 12 pixels give ascent 9 and descent 3.
      metrics_.ascent = pixels_ * 4 / 5;
      metrics_.descent = pixels_ - metrics_.ascent;
    }
    metrics_.height = metrics_.ascent + metrics_.descent;
    // As Windows computes the dialog base unit: the letters' width over 26, rounded up, halved.
    std::wstring letters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // This must run after candidates_ and pixels_ are set, because textWidth renders through them.
    // A letters width of 364 gives 364/26 = 14, then (14+1)/2 = 7.
    metrics_.averageWidth = (textWidth(letters) / 26 + 1) / 2;
  }

  std::wstring face_;
  int pixels_;
  bool bold_;
  FcFontSet* sorted_ = nullptr;
  std::vector<Candidate> candidates_;
  FontMetrics metrics_;
  mutable std::unordered_map<wchar_t, Glyph> glyphs_;
};

}  // namespace

FontHandle Font::create(std::wstring_view face, int pixels, bool bold) {
  // One font object per face, raw pixel count and boldness. The map keeps a handle, so a font and
  // its glyph cache stay alive after callers drop theirs. Pixel counts 0 and 1 are separate keys,
  // though both clamp to 1.
  static std::map<std::tuple<std::wstring, int, bool>, FontHandle> cache;
  auto key = std::make_tuple(std::wstring(face), pixels, bold);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  FontHandle font = std::make_shared<FontImpl>(std::wstring(face), pixels, bold);
  cache[key] = font;
  return font;
}

FontHandle Font::fromPoints(std::wstring_view face, int points, bool bold) {
  // Converts points to pixels at 96 per inch, rounded to the nearest by adding half of 72: 9
  // points gives 900/72 = 12, and 10 points gives 996/72 = 13.
  return create(face, (points * 96 + 36) / 72, bold);
}

// The dialog font: 9 points, hence 12 pixels, regular weight.
FontHandle Font::dialogDefault() { return fromPoints(L"新細明體", 9); }

}  // namespace plat
