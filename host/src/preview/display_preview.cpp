// acdbDisplayPreviewFromDwg: the preview of a DWG or DXF file decoded and fitted into the window's area.
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/preview.h"
#include "platform/dc.h"
#include "platform/files.h"
#include "preview/dxf_preview.h"

namespace {

// A DWG preview sits near the start of the file; a longer file is read only this far (a DXF
// preview comes last, so a DXF file longer than this shows none).
constexpr std::size_t kMostBytesRead = 64u << 20;

std::optional<std::string> readPrefix(const ACHAR* path) {
  std::FILE* file = plat::openFile(path, L"rb");
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (std::size_t n; bytes.size() < kMostBytesRead && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

// The largest rectangle of the image's proportions that fits the area, centred in it.
plat::Rect fitted(const plat::Bitmap& image, const plat::Rect& area) {
  double scale = std::min(double(area.width()) / image.width(), double(area.height()) / image.height());
  int w = std::max(1, int(image.width() * scale + 0.5)), h = std::max(1, int(image.height() * scale + 0.5));
  int left = area.left + (area.width() - w) / 2, top = area.top + (area.height() - h) / 2;
  return {left, top, left + w, top + h};
}

}  // namespace

bool acdbDisplayPreviewFromDwg(const ACHAR* fileName, plat::DC& dc, const plat::Rect& area,
                               const std::uint32_t* background) {
  if (!fileName || area.empty()) return false;
  auto bytes = readPrefix(fileName);
  if (!bytes) return false;
  plat::Bitmap image = host::preview::decodeDrawingPreview(*bytes);
  if (image.empty()) return false;
  if (background) dc.fillRect(area, *background);
  dc.stretchBlt(fitted(image, area), image);
  return true;
}
