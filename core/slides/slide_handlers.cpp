// Slide output for the LISP programs: a block written as a slide, a block's extents, a slide's
// header, a slide drawn into the image tile the program opened, and the small slide dialog.
#include "slides/slide_handlers.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "frame/args.h"
#include "host/acdb.h"
#include "host/adsdlg.h"
#include "host/slides.h"
#include "platform/files.h"
#include "slides/slide_geometry.h"

namespace core::fn {

namespace {

constexpr std::size_t kMaxBlockName = 128, kMaxSlideName = 128;
constexpr std::size_t kMaxSpecification = 251, kMaxWindowSpecification = 256;

// Deleter that releases a whole resbuf chain, so a Chain frees it on every return path.
struct RelRb {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using Chain = std::unique_ptr<resbuf, RelRb>;

// Returns the first group with that code. The helpers below read a missing group as 0 or the
// origin, so an entity lacking a group still yields a shape.
const resbuf* group(const resbuf* chain, int code) {
  for (; chain; chain = chain->rbnext)
    if (chain->restype == code) return chain;
  return nullptr;
}
double real(const resbuf* chain, int code) {
  const resbuf* rb = group(chain, code);
  return rb ? rb->resval.rreal : 0;
}
int integer(const resbuf* chain, int code) {
  const resbuf* rb = group(chain, code);
  return rb ? rb->resval.rint : 0;
}
slides::Pt point(const resbuf* chain, int code) {
  const resbuf* rb = group(chain, code);
  return rb ? slides::Pt{rb->resval.rpoint[0], rb->resval.rpoint[1]} : slides::Pt{};
}
std::wstring typeOf(const resbuf* chain) {
  const resbuf* rb = group(chain, 0);
  return rb && rb->resval.rstring ? rb->resval.rstring : L"";
}

// An optional point argument: 2D or 3D.
std::optional<slides::Pt> takePoint(kc::Args& args) {
  // Peeks before skipping, so a non-point argument stays in place for the next take.
  const resbuf* rb = args.peek();
  if (!rb || (rb->restype != RTPOINT && rb->restype != RT3DPOINT)) return std::nullopt;
  args.skip();
  return slides::Pt{rb->resval.rpoint[0], rb->resval.rpoint[1]};
}

// The shapes of a block's entities in order, from its first entity; nullopt when the drawing
// has no such block. A polyline takes its vertices up to its SEQEND, which the walk then skips.
std::optional<std::vector<slides::Shape>> blockShapes(const std::wstring& name) {
  // Group -2 of the BLOCK table record names the block's first entity. The walk follows
  // acdbEntNext from there until the call fails or returns a null name.
  Chain block(acdbTblSearch(L"BLOCK", name.c_str(), 0));
  if (!block) return std::nullopt;
  std::vector<slides::Shape> shapes;
  const resbuf* first = group(block.get(), -2);
  if (!first) return shapes;
  ads_name ent = {first->resval.rlname[0], first->resval.rlname[1]};
  while (ent[0] != 0) {
    Chain e(acdbEntGet(ent));
    if (!e) break;
    const std::wstring type = typeOf(e.get());
    const resbuf* g = e.get();
    if (type == L"LINE") {
      shapes.push_back(slides::Line{point(g, 10), point(g, 11)});
    } else if (type == L"CIRCLE") {
      shapes.push_back(slides::Circle{point(g, 10), real(g, 40)});
    } else if (type == L"ARC") {
      shapes.push_back(slides::Arc{point(g, 10), real(g, 40), real(g, 50), real(g, 51)});
    } else if (type == L"POINT") {
      shapes.push_back(slides::PointMark{point(g, 10)});
    } else if (type == L"TEXT") {
      // TEXT adds its box only when acedTextBox succeeds. The box comes relative to group 10,
      // hence the shift by the insertion point.
      ads_point lower, upper;
      if (acedTextBox(g, lower, upper) == RTNORM) {
        slides::Pt at = point(g, 10);
        shapes.push_back(slides::TextBox{{at.x + lower[0], at.y + lower[1]}, {at.x + upper[0], at.y + upper[1]}});
      }
    } else if (type == L"LWPOLYLINE") {
      slides::Polyline p;
      p.closed = integer(g, 70) > 0;
      // Each group 10 starts a vertex with bulge 0, and a group 42 after it sets that vertex's
      // bulge. A 42 that comes before any vertex is dropped.
      for (const resbuf* rb = g; rb; rb = rb->rbnext) {
        if (rb->restype == 10) p.vertices.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1]}), p.bulges.push_back(0);
        if (rb->restype == 42 && !p.bulges.empty()) p.bulges.back() = rb->resval.rreal;
      }
      shapes.push_back(std::move(p));
    } else if (type == L"POLYLINE") {
      slides::Polyline p;
      p.closed = integer(g, 70) > 0;
      ads_name v;
      // ent moves onto each following entity, so when the first non-VERTEX entity ends the loop,
      // ent rests on it. The acdbEntNext below then steps past it.
      while (acdbEntNext(ent, v) == RTNORM && v[0] != 0) {
        ent[0] = v[0], ent[1] = v[1];
        Chain vertex(acdbEntGet(ent));
        if (!vertex || typeOf(vertex.get()) != L"VERTEX") break;  // the SEQEND
        p.vertices.push_back(point(vertex.get(), 10));
        p.bulges.push_back(real(vertex.get(), 42));
      }
      shapes.push_back(std::move(p));
    }
    ads_name next;
    if (acdbEntNext(ent, next) != RTNORM) break;
    ent[0] = next[0], ent[1] = next[1];
  }
  return shapes;
}

// "plan.sld" and "plan" both become "plan.SLD": a file name with a dot loses its last four
// characters. A dot in a folder of the path does not count, so "C:\v1.0\plan" stays whole.
std::wstring slideFileName(std::wstring name) {
  std::size_t folderEnd = name.find_last_of(L"\\/:");
  std::size_t nameStart = folderEnd == std::wstring::npos ? 0 : folderEnd + 1;
  // The cut starts no earlier than nameStart, so removing four characters never reaches into the
  // folder part.
  if (name.find(L'.', nameStart) != std::wstring::npos) name.erase(std::max(nameStart, name.size() >= 4 ? name.size() - 4 : 0));
  return name + L".SLD";
}

std::optional<int> shortSymbol(const wchar_t* name) {
  resbuf* value = nullptr;
  std::optional<int> out;
  // Only a short-integer value counts. The returned chain is released whatever it held.
  if (acedGetSym(name, &value) == RTNORM && value && value->restype == RTSHORT) out = value->resval.rint;
  acutRelRb(value);
  return out;
}

}  // namespace

// Takes a block name, a file name and two corners (2D or 3D). A bad argument, an overlong name, an
// empty window or an unknown block returns without setting a result, which LISP reads as nil. Only
// a written file gives T. The vectors of all shapes are joined in block order and mapped through
// the one window.
int blk2sld(resbuf* rb) {
  kc::Args args(rb);
  auto block = args.takeString();
  auto file = args.takeString();
  auto c1 = takePoint(args);
  auto c2 = takePoint(args);
  if (!block || !file || !c1 || !c2 || block->size() > kMaxBlockName || file->size() > kMaxSlideName) return RTNORM;
  auto window = slides::slideWindow(*c1, *c2);
  auto shapes = blockShapes(*block);
  if (!window || !shapes) return RTNORM;
  std::vector<slides::Segment> vectors;
  for (const slides::Shape& s : *shapes) {
    auto v = slides::vectorsOf(s, *window);
    vectors.insert(vectors.end(), v.begin(), v.end());
  }
  auto target = plat::resolveForCreate(slideFileName(*file));
  if (!target || !plat::writeFileAtomically(*target, slides::slideFile(vectors, *window))) return RTNORM;
  acedRetT();
  return RTNORM;
}

int blkext(resbuf* rb) {
  kc::Args args(rb);
  auto block = args.takeString();
  if (!block || block->size() > kMaxBlockName) return RTNORM;
  auto shapes = blockShapes(*block);
  if (!shapes) return RTNORM;
  slides::Extents e;
  for (const slides::Shape& s : *shapes) slides::addExtents(s, e);
  // Z is written as 0. A block with no extent-bearing shape returns the untouched ±1e100 corners.
  ads_point lower{e.lower.x, e.lower.y, 0}, upper{e.upper.x, e.upper.y, 0};
  Chain list(acutBuildList(RTLB, RT3DPOINT, lower, RT3DPOINT, upper, RTLE, 0));
  acedRetList(list.get());
  return RTNORM;
}

int sld_sc(resbuf* rb) {
  kc::Args args(rb);
  auto name = args.takeString();
  if (!name) return RTNORM;
  // The name is used as given plus ".SLD", without the trimming blk2sld applies.
  std::FILE* f = plat::openFile(*name + L".SLD", L"rb");
  if (!f) return RTNORM;
  std::string head(host::slides::kHeaderSize, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), f));
  std::fclose(f);
  if (head.size() < 27) return RTNORM;  // too short to hold the dots and the ratio
  auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(head[i])); };
  // The offsets follow slideFile's layout: 17 signature bytes and two header bytes come first.
  // Then high X sits at 19, high Y at 21, and the aspect as a 32-bit word at 23. That word is
  // divided by 10,000,000, so 13873232 reads as 1.3873232.
  int x = static_cast<std::int16_t>(byte(19) | byte(20) << 8), y = static_cast<std::int16_t>(byte(21) | byte(22) << 8);
  double aspect = (byte(23) | byte(24) << 8 | byte(25) << 16 | byte(26) << 24) / 10'000'000.0;
  Chain list(acutBuildList(RTLB, RTSHORT, x, RTSHORT, y, RTREAL, aspect, RTLE, 0));
  acedRetList(list.get());
  return RTNORM;
}

// Takes a slide specification and the tile width and height as shorts, then optionally three
// shorts. Only the third extra counts, and only when all three are given. Mode -1 follows the
// slide's colour records; -2 draws in C_M_D with a C_M_L shadow; any other value is a fixed
// colour.
int sh_sld(resbuf* rb) {
  kc::Args args(rb);
  auto spec = args.takeString();
  auto w = args.takeShort();
  auto v = args.takeShort();
  if (!spec || !w || !v || spec->size() > kMaxSpecification) return RTNORM;
  auto extra1 = args.takeShort(), extra2 = args.takeShort(), extra3 = args.takeShort();
  int mode = extra1 && extra2 && extra3 ? *extra3 : -1;
  int colour = mode == -1 ? 0 : mode, shadow = 0;
  if (mode == -2) colour = shortSymbol(L"C_M_D").value_or(0), shadow = shortSymbol(L"C_M_L").value_or(0);

  auto slide = host::slides::findSlide(*spec);
  if (!slide) return RTNORM;
  auto header = host::slides::readHeader(slide->bytes, slide->offset);
  if (!header || header->highX <= 0 || header->highY <= 0) return RTNORM;
  const float X = float(header->highX), Y = float(header->highY), A = float(header->aspect);
  // o maps X dots to tile width and multiplies by A·Y/X, which is about 1 for the 573×413 header
  // with aspect 1.3873232. k maps Y dots to tile height. ty flips Y, so the top dot row Y lands on
  // pixel row 0.
  const float o = (float(*w) / X) * (A * Y / X), k = float(*v) / Y;
  auto draw = [&](host::slides::Point a, host::slides::Point b, float lift, int c) {
    auto tx = [&](int x) { return static_cast<short>(std::trunc(float(x) * o + lift)); };
    auto ty = [&](int y) { return static_cast<short>(std::trunc(std::fabs(Y - float(y)) * k + lift)); };
    ads_vector_image(tx(a.x), ty(a.y), tx(b.x), ty(b.y), static_cast<short>(c));
  };
  host::slides::RecordSink sink;
  // Colour records change the colour only in mode -1. In other modes the colour chosen above
  // stays.
  sink.colour = [&](int c) {
    if (mode == -1) colour = c;
  };
  sink.vector = [&](host::slides::Point a, host::slides::Point b) {
    // The shadow is drawn first, one pixel right and down, so the line drawn after it covers any
    // overlap.
    if (mode == -2) draw(a, b, 1, shadow);
    draw(a, b, 0, colour);
  };
  host::slides::readRecords(slide->bytes, slide->offset, sink);
  return RTNORM;
}

int sldwin(resbuf* rb) {
  kc::Args args(rb);
  auto spec = args.takeString();
  if (!spec || spec->size() > kMaxWindowSpecification) return RTNORM;
  // A missing or non-short kicon prints the message and carries on with id 0.
  int dclId = 0;
  if (auto id = shortSymbol(L"kicon"))
    dclId = *id;
  else
    acutPrintf(L"\n程式處理有問題,請離開KORA CAD後再重新進入.");
  ads_hdlg dialog = nullptr;
  // The dialog opens at (10, 10) and is left for the caller's start_dialog; only the image is
  // drawn here.
  if (ads_new_positioned_dialog(L"kcad_sld_win", dclId, nullptr, 10, 10, &dialog) != RTNORM) return RTNORM;
  short w = 0, h = 0;
  if (ads_dimensions_tile(dialog, L"slide", &w, &h) != RTNORM) return RTNORM;
  ads_start_image(dialog, L"slide");
  ads_slide_image(0, 0, w, h, spec->c_str());
  ads_end_image();
  // Casting the negative product truncates towards zero, so the result is 10 plus 1.15 times the
  // tile width, truncated.
  acedRetInt(10 - static_cast<int>(-1.15 * w));
  return RTNORM;
}

}  // namespace core::fn
