// The preview image a drawing file stores. From release 13 on, the 4-byte value at byte 13 of a
// drawing file points to a preview section: a 16-byte sentinel, the section's size (4 bytes), the
// number of entries (1 byte), then entries of a code (1 byte), a start and a size (4 bytes each):
// code 1 is a header, 2 a bitmap (a packed device-independent bitmap), 3 a metafile, 6 a PNG
// image. Nothing in the file is trusted: every offset and size is checked against the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace host::preview {

struct PreviewEntry {
  int code = 0;
  std::uint32_t start = 0, size = 0;
};

constexpr int kPreviewHeader = 1, kPreviewBitmap = 2, kPreviewMetafile = 3, kPreviewPng = 6;

// The release number in a drawing's version tag, "AC1015" -> 1015; nothing without a tag.
std::optional<int> drawingRelease(std::string_view file);

// The entries of the preview section that lie wholly inside the file; none when the file is too
// old to have one or the pointer does not lead to a section.
std::vector<PreviewEntry> previewEntries(std::string_view file);

// The drawing's preview as an image: the bitmap entry, else the PNG entry; an empty bitmap when
// the drawing has none or it is damaged.
plat::Bitmap decodeDwgPreview(std::string_view file);

}  // namespace host::preview
