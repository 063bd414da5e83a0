// The preview image an ASCII DXF file stores: the THUMBNAILIMAGE section, a group 90 with the
// image's byte count and groups 310 with its bytes in hexadecimal, a device-independent bitmap
// without its file header (a PNG image in some newer files). The file is scanned pair by pair
// (a group code line, then its value line) without reading the drawing, so a section name inside
// some text is never taken for the section; nothing in the file is trusted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics.h"

namespace host::preview {

// The image bytes of the file's THUMBNAILIMAGE section; nothing when the file is not DXF, has no
// such section, or the section is damaged (a value that is not hexadecimal, a byte count that
// does not match, a section that does not end).
std::optional<std::string> dxfThumbnailBytes(std::string_view file);

// The DXF file's preview as an image; an empty bitmap when it has none or it is damaged.
plat::Bitmap decodeDxfPreview(std::string_view file);

// The preview of a drawing file of either kind: a binary DWG (it starts with its version tag),
// else an ASCII DXF.
plat::Bitmap decodeDrawingPreview(std::string_view file);

}  // namespace host::preview
