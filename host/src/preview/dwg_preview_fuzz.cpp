// libFuzzer target for the drawing-preview reader: any bytes as a drawing file, DWG or DXF, must
// decode to an image or to nothing, never crash, hang or read outside the bytes.
//
// The build runs it for 20 seconds in CTest (dwg_preview_fuzz_short). A longer run by hand, with
// the real drawings as seeds when ../shared/fixtures is beside the checkout:
//   build/bin/dwg_preview_fuzz -max_total_time=600 -max_len=65536 \
//       build/host/src/preview/dwg_preview_fuzz_work host/src/preview/fuzz_corpus \
//       ../shared/fixtures/dwg ../shared/fixtures/dxf
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "preview/dxf_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  plat::Bitmap image = host::preview::decodeDrawingPreview(file);
  if (!image.empty() && image.pixels().size() != std::size_t(image.width()) * image.height()) __builtin_trap();
  return 0;
}
