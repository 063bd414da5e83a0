// Finding a slide by its specification on the host's support path.
#include "host/adsdlg.h"
#include "host/slides.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace host::slides {

namespace {

// Longer slide names are cut to this many characters before the library is searched.
constexpr std::size_t kMaxSlideNameLength = 33;
constexpr std::size_t kMaxSlideFileBytes = 64 << 20;

std::optional<std::string> readFound(const std::wstring& name) {
  ACHAR path[1024];
  if (acedFindFile(name.c_str(), path) != RTNORM) return std::nullopt;
  return plat::readFileBytes(path, kMaxSlideFileBytes);
}

}  // namespace

// "lib(name)" searches lib.SLB for the slide name, and a plain name reads name.SLD. The result
// holds the whole file's bytes plus where the slide starts.
std::optional<SlideBytes> findSlide(std::wstring_view specification) {
  Specification spec = parseSpecification(specification);
  if (spec.library.empty()) {
    auto bytes = readFound(spec.slide + L".SLD");
    if (!bytes) return std::nullopt;
    return SlideBytes{std::move(*bytes), 0};
  }
  auto library = readFound(spec.library + L".SLB");
  if (!library) return std::nullopt;
  std::wstring name = spec.slide.substr(0, kMaxSlideNameLength);
  // Library names are stored as bytes, so the name is converted to the ANSI code page before
  // comparing.
  auto offset = libraryOffset(*library, plat::fromWide(plat::CP_ACP, name));
  if (!offset) return std::nullopt;
  return SlideBytes{std::move(*library), *offset};
}

}  // namespace host::slides
