// The drawing-preview reader on drawings saved by real CAD releases (../shared/fixtures/dwg and
// dxf), on small made-up drawings, and on damaged ones: no preview is ever read from outside the
// file.
#include "preview/dwg_preview.h"
#include "preview/dxf_preview.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/preview.h"
#include "platform/dc.h"
#include "platform/image_files.h"
#include "platform/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using host::preview::decodeDrawingPreview;
using host::preview::decodeDwgPreview;
using host::preview::decodeDxfPreview;
using host::preview::previewEntries;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path fixture(const std::string& name) { return fs::path(KORA_FIXTURES) / "dwg" / name; }

fs::path seed(const std::string& name) { return fs::path(PREVIEW_SEEDS) / name; }

struct RealDrawing {
  const char* file;
  int release;
  int width, height;  // 0: no preview
};

class RealDrawings : public ::testing::TestWithParam<RealDrawing> {};

TEST_P(RealDrawings, GiveTheirStoredPreview) {
  const RealDrawing& d = GetParam();
  if (!fs::exists(fixture(d.file))) GTEST_SKIP() << "no ../shared/fixtures beside the checkout";
  std::string bytes = readAll(fixture(d.file));
  EXPECT_EQ(host::preview::drawingRelease(bytes), d.release);
  plat::Bitmap image = decodeDwgPreview(bytes);
  EXPECT_EQ(image.width(), d.width);
  EXPECT_EQ(image.height(), d.height);
  if (!image.empty()) {
    // A drawing's preview has its drawn lines on a plain background: more than one colour.
    bool varied = false;
    for (plat::Color c : image.pixels()) varied |= c != image.pixels().front();
    EXPECT_TRUE(varied);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RealDrawings,
    ::testing::Values(RealDrawing{"r11_entities-2d.dwg", 1009, 0, 0},
                      RealDrawing{"r14_v.dwg", 1014, 180, 116},
                      RealDrawing{"sample_2000.dwg", 1015, 180, 88},
                      RealDrawing{"2000_entities-2d.dwg", 1015, 180, 92},
                      RealDrawing{"2004_Point.dwg", 1018, 256, 102},
                      RealDrawing{"2013_Text.dwg", 1027, 256, 107},  // the PNG entry
                      RealDrawing{"2018_Line.dwg", 1032, 0, 0},
                      RealDrawing{"2018_Constraints.dwg", 1032, 0, 0}),
    [](const auto& info) {
      std::string name = info.param.file;
      for (char& c : name) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(DwgPreview, PngEntryOfRelease2013IsDecoded) {
  if (!fs::exists(fixture("2013_Text.dwg"))) GTEST_SKIP() << "no fixtures";
  std::string bytes = readAll(fixture("2013_Text.dwg"));
  auto entries = previewEntries(bytes);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].code, host::preview::kPreviewPng);
  plat::Bitmap png = plat::decodePng(std::string_view(bytes).substr(entries[1].start, entries[1].size));
  ASSERT_FALSE(png.empty());
  plat::Bitmap image = decodeDwgPreview(bytes);
  EXPECT_EQ(image.width(), png.width());
  EXPECT_EQ(image.height(), png.height());
}

// Made-up drawings: a 4 by 2 bitmap of four colours and a 2 by 2 PNG.
TEST(DwgPreview, SmallDrawingsDecodeExactly) {
  plat::Bitmap bmp = decodeDwgPreview(readAll(seed("bitmap_r2000.dwg")));
  ASSERT_EQ(bmp.width(), 4);
  ASSERT_EQ(bmp.height(), 2);
  // Rows are stored bottom-up: the first stored row (black, white, red, blue) is the lower one.
  EXPECT_EQ(bmp.at(0, 1), plat::rgb(0, 0, 0));
  EXPECT_EQ(bmp.at(2, 1), plat::rgb(255, 0, 0));
  EXPECT_EQ(bmp.at(0, 0), plat::rgb(0, 0, 255));
  plat::Bitmap png = decodeDwgPreview(readAll(seed("png_r2013.dwg")));
  ASSERT_EQ(png.width(), 2);
  EXPECT_EQ(png.at(1, 1), plat::rgb(255, 255, 255));
  EXPECT_TRUE(decodeDwgPreview(readAll(seed("header_only_r2018.dwg"))).empty());
  EXPECT_TRUE(decodeDwgPreview(readAll(seed("r11.dwg"))).empty());
}

TEST(DwgPreview, EveryTruncationIsRefusedOrDecodedWithinTheBytes) {
  std::string whole = readAll(seed("bitmap_r2000.dwg"));
  for (std::size_t n = 0; n < whole.size(); ++n) {
    std::string cut = whole.substr(0, n);  // a copy of its own, so a read past it is caught
    EXPECT_TRUE(decodeDwgPreview(cut).empty()) << n;
  }
  EXPECT_FALSE(decodeDwgPreview(whole).empty());
}

TEST(DwgPreview, PointersAndSizesLeadingOutsideTheFileAreRefused) {
  std::string good = readAll(seed("bitmap_r2000.dwg"));
  auto patched = [&](std::size_t at, std::uint32_t value) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = char((value >> (8 * i)) & 255);
    return b;
  };
  constexpr std::size_t kSection = 0x20, kCount = kSection + 20, kBitmapEntry = kCount + 1 + 9;
  EXPECT_TRUE(decodeDwgPreview(patched(13, 0xFFFFFFF0)).empty());
  EXPECT_TRUE(decodeDwgPreview(patched(13, 0x21)).empty());  // no sentinel there
  EXPECT_TRUE(decodeDwgPreview(patched(kBitmapEntry + 1, 0xFFFFFFF0)).empty());  // start + size wraps
  EXPECT_TRUE(decodeDwgPreview(patched(kBitmapEntry + 5, 0xFFFFFFFF)).empty());
  std::string many = good;
  many[kCount] = char(255);  // more entries than the file holds
  EXPECT_FALSE(decodeDwgPreview(many).empty());
  std::string wide = good;
  std::size_t header = 0x20 + 16 + 5 + 18 + 80;  // the bitmap's info header
  wide[header + 4] = char(0x7F);  // a width the pixels cannot hold
  EXPECT_TRUE(decodeDwgPreview(wide).empty());
  // A palette count whose size in bytes overflows 32 bits: the palette an 8-bit image may have
  // (256 colours) is more than the bitmap holds.
  EXPECT_TRUE(decodeDwgPreview(patched(header + 32, 0x40000001)).empty());
  EXPECT_TRUE(decodeDwgPreview(patched(header + 8, 0x80000000)).empty());  // the lowest height
}

// A small DXF whose THUMBNAILIMAGE holds the same 4 by 2 bitmap as bitmap_r2000.dwg, and whose
// TEXT entity reads "THUMBNAILIMAGE": only a section of that name is the preview.
TEST(DxfPreview, ThumbnailImageSectionGivesTheSameBitmapAsTheDwg) {
  plat::Bitmap dwg = decodeDwgPreview(readAll(seed("bitmap_r2000.dwg")));
  std::string dxf = readAll(seed("thumbnail_r2018.dxf"));
  for (const std::string& file : {dxf, "\xEF\xBB\xBF" + dxf}) {
    plat::Bitmap image = decodeDrawingPreview(file);
    ASSERT_EQ(image.width(), 4);
    ASSERT_EQ(image.height(), 2);
    EXPECT_EQ(image.pixels(), dwg.pixels());
  }
}

// The seed with its image section replaced by the given groups (each "code\nvalue").
std::string withThumbnail(const std::string& groups) {
  std::string dxf = readAll(seed("thumbnail_r2018.dxf"));
  std::size_t at = dxf.find("THUMBNAILIMAGE\r\n 90");
  return dxf.substr(0, at) + "THUMBNAILIMAGE\n" + groups + "0\nENDSEC\n0\nEOF\n";
}

const std::string kDib =  // the seed's bitmap, in two chunks
    "2800000004000000020000000100080000000000080000000000000000000000040000000000000000000000\n"
    "310\nFFFFFF000000FF00FF0000000001020303020100";

std::string lowerCase(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct DamagedThumbnail {
  const char* what;
  std::string groups;
  bool image;
};

class DxfThumbnails : public ::testing::TestWithParam<DamagedThumbnail> {};

TEST_P(DxfThumbnails, DecodeOnlyWhenWhole) {
  const DamagedThumbnail& t = GetParam();
  EXPECT_EQ(decodeDxfPreview(withThumbnail(t.groups)).empty(), !t.image) << t.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DxfThumbnails,
    ::testing::Values(
        DamagedThumbnail{"whole, in two chunks", "90\n64\n310\n" + kDib + "\n", true},
        DamagedThumbnail{"lower-case hex and blanks around values", " 90\n 64 \n310\n" + lowerCase(kDib) + "  \n", true},
        DamagedThumbnail{"a count too big", "90\n65\n310\n" + kDib + "\n", false},
        DamagedThumbnail{"a count too small", "90\n63\n310\n" + kDib + "\n", false},
        DamagedThumbnail{"no count", "310\n" + kDib + "\n", false},
        DamagedThumbnail{"a negative count", "90\n-64\n310\n" + kDib + "\n", false},
        DamagedThumbnail{"a count that is not a number", "90\n6x\n310\n" + kDib + "\n", false},
        DamagedThumbnail{"a huge count", "90\n99999999999999999999\n310\n" + kDib + "\n", false},
        DamagedThumbnail{"an odd number of digits", "90\n64\n310\n" + kDib + "0\n", false},
        DamagedThumbnail{"a digit that is not hex", "90\n64\n310\n" + kDib.substr(0, kDib.size() - 1) + "G\n", false},
        DamagedThumbnail{"the bitmap's header cut", "90\n8\n310\n2800000004000000\n", false},
        DamagedThumbnail{"nothing in it", "90\n0\n", false},
        DamagedThumbnail{"an entity inside", "90\n64\n0\nLINE\n310\n" + kDib + "\n", false},
        DamagedThumbnail{"a code that is not a number", "90\n64\nxx\n310\n" + kDib + "\n", false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DxfPreview, EveryTruncationGivesNoPreview) {
  std::string whole = readAll(seed("thumbnail_r2018.dxf"));
  std::size_t end = whole.find("  0\r\nENDSEC\r\n  0\r\nEOF");
  ASSERT_NE(end, std::string::npos);
  for (std::size_t n = 0; n < end; ++n) {
    std::string cut = whole.substr(0, n);  // a copy of its own, so a read past it is caught
    EXPECT_TRUE(decodeDxfPreview(cut).empty()) << n;
  }
}

// Files written by other programs (ezdxf among them) that carry no THUMBNAILIMAGE, and files that
// are not DXF at all.
TEST(DxfPreview, FilesWithoutThumbnailGiveNone) {
  fs::path dir = fs::path(KORA_FIXTURES) / "dxf";
  if (!fs::exists(dir)) GTEST_SKIP() << "no fixtures";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".md") continue;
    ++files;
    EXPECT_TRUE(decodeDrawingPreview(readAll(entry.path())).empty()) << entry.path();
  }
  EXPECT_GT(files, 0);
  for (const char* text : {"", "\n", "0\n", "0\nSECTION\n2\nTHUMBNAILIMAGE\n", "hello\nworld\n"})
    EXPECT_TRUE(decodeDrawingPreview(text).empty()) << text;
}

TEST(DisplayPreview, DrawsTheImageFittedAndCentredInTheArea) {
  plat::TempMachine machine;
  fs::copy_file(seed("bitmap_r2000.dwg"), machine.drive() / "plan.dwg");
  plat::Bitmap canvas(100, 100, plat::rgb(0, 128, 0));
  plat::DC dc(canvas);
  std::uint32_t black = 0;
  ASSERT_TRUE(acdbDisplayPreviewFromDwg(L"C:\\PLAN.DWG", dc, {10, 10, 90, 90}, &black));
  // 4 by 2 into 80 by 80: 80 by 40, rows 30 to 70.
  EXPECT_EQ(canvas.at(50, 20), plat::rgb(0, 0, 0));  // background above the image
  EXPECT_EQ(canvas.at(15, 35), plat::rgb(0, 0, 255));  // top left of the image
  EXPECT_EQ(canvas.at(55, 65), plat::rgb(255, 0, 0));
  EXPECT_EQ(canvas.at(5, 5), plat::rgb(0, 128, 0));  // outside the area untouched
  EXPECT_FALSE(acdbDisplayPreviewFromDwg(L"C:\\missing.dwg", dc, {10, 10, 90, 90}));
}

}  // namespace
