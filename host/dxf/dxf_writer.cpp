// Writing the drawing as DXF. The database's objects keep their handles; the parts DXF has and
// the database does not (the BLOCK and ENDBLK entities of each block, the viewport table) get
// handles above the drawing's seed, and $HANDSEED is written above them all. Angles are kept in
// radians and written in degrees. Text is UTF-8 in release 2018; in release 2000 it is in the
// ANSI code page, and a character the code page lacks is written as a \U+XXXX escape.
#include <charconv>
#include <cmath>
#include <numbers>

#include "db/curves.h"
#include "db/sysvars.h"
#include "dxf_file.h"
#include "platform/codepage.h"
#include "platform/dc.h"

namespace host::dxf {
namespace {

// Group codes 50 through 58 hold angles, so group() turns a double under one of them from radians
// into degrees; pi/2 under code 50 is written as 90.
bool isAngle(short code) { return code >= 50 && code <= 58; }

// Header variables of the drawing that DXF stores under another group code than their type's.
short headerCode(const VarDef& def) {
  // The four names are checked before the type because DXF files these variables under an
  // entity-style code rather than their value type's code. ANGBASE goes under 50, which
  // writeHeader converts to degrees. Other variables follow their type, and every remaining type
  // falls to 10.
  std::wstring_view name = def.name;
  if (name == L"CLAYER") return 8;
  if (name == L"TEXTSTYLE") return 7;
  if (name == L"CELTYPE") return 6;
  if (name == L"ANGBASE" || name == L"SNAPANG") return 50;
  switch (def.type) {
    case VarType::Short: return 70;
    case VarType::Long: return 90;
    case VarType::Real: return 40;
    case VarType::String: return 1;
    default: return 10;
  }
}

// Variables that DXF keeps elsewhere (viewports) or in another form.
bool notInHeader(std::wstring_view name) {
  // writeHeader skips every drawing variable named here, so it never reaches the $ form of these
  // names.
  return name == L"CECOLOR" || name == L"CVPORT" || name == L"VIEWCTR" || name == L"VIEWSIZE" ||
         name == L"WORLDUCS" || name == L"SNAPANG";
}

// Builds DXF text in out as pairs of lines, a right-aligned group code and then its value. seed_
// starts at the database's handle seed and is advanced by fresh() for each object the database
// lacks. write() uses one Writer for the sections after the header and a second one for the
// header, so the final seed is known before $HANDSEED is written.
class Writer {
 public:
  // The ANSI code page is read once here and is used by encode() only for release 2000.
  Writer(const Database& db, Version version) : db_(db), version_(version), cp_(plat::ansiCodePage()) {
    seed_ = db.handleSeed();
  }

  std::string out;

  // fresh() returns the current seed and then advances it, so seed() is always one above the last
  // handle handed out. From seed 0x30, two calls give 0x30 and 0x31, and seed() then returns 0x32.
  std::uint64_t fresh() { return seed_++; }
  std::uint64_t seed() const { return seed_; }

  // Codes from 0 to 99 are padded to three characters: 8 becomes "  8" and 70 becomes " 70".
  // Negative codes such as -3 and codes of 100 and above are written unpadded.
  void code(int c) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, c);
    if (c >= 0 && c < 10) out += "  ";
    else if (c >= 0 && c < 100) out += ' ';
    out.append(buf, end);
    out += '\n';
  }
  // The value is copied byte for byte with no escaping or code page conversion, so it is meant for
  // fixed ASCII strings and values already formatted.
  void raw(int c, std::string_view value) {
    code(c);
    out += value;
    out += '\n';
  }
  // The value goes through encode(), so carets, control characters and non-ASCII characters are
  // escaped or converted for the output release.
  void text(int c, std::wstring_view value) {
    code(c);
    encode(value);
    out += '\n';
  }
  void integer(int c, long long value) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    raw(c, std::string_view(buf, end - buf));
  }
  void real(int c, double value) {
    // NaN and infinities are written as 0.
    if (!std::isfinite(value)) value = 0;
    char buf[32];
    // to_chars gives the shortest form that reads back the same, so 1000 comes out as "1000". A
    // ".0" is appended to such a form, while decimal and exponent forms such as 1e+20 are kept as
    // they are.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string_view s(buf, end - buf);
    code(c);
    out += s;
    if (s.find_first_of(".eEn") == std::string_view::npos) out += ".0";
    out += '\n';
  }
  // X, y and z go under c, c+10 and c+20; with code 10 that is 10, 20 and 30. When flat is set, z
  // is left out.
  void point(int c, const Point& p, bool flat = false) {
    real(c, p[0]);
    real(c + 10, p[1]);
    if (!flat) real(c + 20, p[2]);
  }
  void handle(int c, std::uint64_t h) {
    char buf[24];
    // to_chars in base 16 produces lowercase digits, so the loop raises them: 255 becomes "FF".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, h, 16);
    for (char* p = buf; p < end; ++p) *p = static_cast<char>(std::toupper(*p));
    raw(c, std::string_view(buf, end - buf));
  }
  void ref(int c, ObjectId id) {
    // An id of 0, or one the database does not resolve, is written as handle 0.
    const Object* o = id ? db_.object(id) : nullptr;
    handle(c, o ? o->handle : 0);
  }
  void bytes(int c, std::string_view data) {
    static const char* hex = "0123456789ABCDEF";
    // Binary data goes out as uppercase hex, 127 bytes per group, so 300 bytes make three groups
    // of 127, 127 and 46 bytes. On the first pass the at == 0 clause lets empty data write one
    // group with an empty value, and the break below stops the loop after it.
    for (std::size_t at = 0; at < data.size() || (at == 0 && data.empty()); at += 127) {
      code(c);
      for (unsigned char b : data.substr(at, 127)) {
        out += hex[b >> 4];
        out += hex[b & 15];
      }
      out += '\n';
      if (data.empty()) break;
    }
  }

  // One group as the database keeps it.
  void group(const Group& g, bool flatPoints) {
    // In the database's group chains, -1 is the entity name, -2 an entity reference and -3 the
    // start of extended data, as in entget results. None of them is written as a DXF group.
    if (g.code == -3 || g.code == -1 || g.code == -2) return;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // Only a point under code 10 can be written flat, and only when the caller asks for it.
          // Strings of bytes are written as hex through bytes().
          if constexpr (std::is_same_v<T, double>) real(g.code, isAngle(g.code) ? v * 180 / std::numbers::pi : v);
          else if constexpr (std::is_same_v<T, Point>) point(g.code, v, flatPoints && g.code == 10);
          else if constexpr (std::is_same_v<T, short> || std::is_same_v<T, std::int32_t> ||
                             std::is_same_v<T, std::int64_t>) integer(g.code, v);
          else if constexpr (std::is_same_v<T, std::wstring>) text(g.code, v);
          else if constexpr (std::is_same_v<T, Ref>) ref(g.code, v.id);
          else if constexpr (std::is_same_v<T, std::string>) bytes(g.code, v);
        },
        g.value);
  }

  // The groups of an object after its type, handle and owner, extended data included.
  void body(const Object& obj, bool flatPoints = false, bool threeD = false) {
    // The "*" pattern asks view() to include extended data for every application. The vector is
    // static, so it is built once.
    static const std::vector<std::wstring> everyApp{L"*"};
    Groups groups;
    db_.view(obj.id, &everyApp, groups);
    for (const Group& g : groups) {
      // The type, handle and owner have already been written by entity() or writeObject(), and -1
      // is the name group, so all four are dropped from the chain.
      if (g.code == 0 || g.code == 5 || g.code == 330 || g.code == -1) continue;
      // For a 3D polyline, the 2D subclass markers the database keeps are replaced with their 3D
      // names.
      if (threeD && g.code == 100) {
        const auto& marker = std::get<std::wstring>(g.value);
        if (marker == L"AcDb2dPolyline") { raw(100, "AcDb3dPolyline"); continue; }
        if (marker == L"AcDb2dVertex") { raw(100, "AcDb3dPolylineVertex"); continue; }
      }
      // Extended-data points from 1010 to 1013 are passed to point() directly, with all three
      // coordinates.
      if (g.code >= 1010 && g.code <= 1013 && std::holds_alternative<Point>(g.value)) {
        point(g.code, std::get<Point>(g.value));
        continue;
      }
      group(g, flatPoints);
    }
  }

  void entity(const Object& obj) {
    bool threeD = false;
    // The 3D state comes from bit 8 of the POLYLINE's flag 70. For a VERTEX, the owning polyline's
    // flags are used. A missing owner or a flag that is not a short gives false.
    if (obj.type == L"POLYLINE" || obj.type == L"VERTEX") {
      const Object* poly = obj.type == L"POLYLINE" ? &obj : db_.object(obj.owner);
      const Value* flags = poly ? poly->find(70) : nullptr;
      threeD = flags && std::holds_alternative<short>(*flags) && (std::get<short>(*flags) & 8);
    }
    text(0, obj.type);
    handle(5, obj.handle);
    ref(330, obj.owner);
    // LWPOLYLINE vertices are written as x and y only.
    body(obj, obj.type == L"LWPOLYLINE", threeD);
  }

  void encode(std::wstring_view value) {
    // When every character is printable ASCII other than a caret, the characters are copied as
    // single bytes and nothing else is done.
    bool plain = true;
    for (wchar_t c : value)
      if (c < 0x20 || c == L'^' || c >= 0x80) plain = false;
    if (plain) {
      for (wchar_t c : value) out += static_cast<char>(c);
      return;
    }
    std::wstring text;
    for (wchar_t c : value) {
      // A caret becomes "^ ", and a control character becomes a caret followed by the character
      // plus 64. A tab (9) becomes "^I" and a newline (10) becomes "^J".
      if (c == L'^') text += L"^ ";
      else if (c < 0x20) text += {L'^', static_cast<wchar_t>(c + 64)};
      else text += c;
    }
    if (version_ == Version::R2018) {
      out += plat::utf8(text);
      return;
    }
    bool lost = false;
    // The whole string is converted at once. Only if the code page loses a character does the
    // slower per-character pass below run.
    std::string bytes = plat::fromWide(cp_, text, &lost);
    if (!lost) {
      out += bytes;
      return;
    }
    for (wchar_t c : text) {
      std::string one = plat::fromWide(cp_, std::wstring_view(&c, 1), &lost);
      // A character the code page lacks becomes "\U+" followed by its hex value, so U+4E2D becomes
      // "\U+4E2D". A value above 0xFFFF is always escaped, with as many digits as it needs.
      if (!lost && c < 0x10000) {
        out += one;
      } else {
        char buf[16];
        std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(c));
        out += buf;
      }
    }
  }

  const Database& db_;
  Version version_;
  unsigned cp_;
  std::uint64_t seed_;
};

// The id must resolve, because the pointer is dereferenced without a check. Callers pass ids taken
// from the database's own block, record, entity and dictionary lists.
const Object& objectOf(const Database& db, ObjectId id) { return *db.object(id); }

// The layout object that belongs to a block record (by the names DXF pairs them with).
ObjectId layoutOf(const Database& db, const std::wstring& blockName) {
  // Only *Model_Space and *Paper_Space, compared with sameName, are paired with the Model and
  // Layout1 entries of ACAD_LAYOUT. Any other block gets 0, which ref() writes as handle 0.
  ObjectId layouts = db.dictionaryEntry(db.namedObjects(), L"ACAD_LAYOUT");
  if (sameName(blockName, L"*Model_Space")) return db.dictionaryEntry(layouts, L"Model");
  if (sameName(blockName, L"*Paper_Space")) return db.dictionaryEntry(layouts, L"Layout1");
  return 0;
}

void writeEntities(Writer& w, const Database& db, const Object& block) {
  for (ObjectId id : block.entities) {
    const Object& e = objectOf(db, id);
    // Erased entities stay in the block's list but are not written.
    if (!e.erased) w.entity(e);
  }
}

void writeTables(Writer& w, const Database& db) {
  // the viewport table: the database keeps no viewports; one active viewport is written
  std::uint64_t vportTable = w.fresh();
  w.raw(0, "TABLE");
  w.raw(2, "VPORT");
  w.handle(5, vportTable);
  w.raw(330, "0");
  w.raw(100, "AcDbSymbolTable");
  w.integer(70, 1);
  w.raw(0, "VPORT");
  w.handle(5, w.fresh());
  w.handle(330, vportTable);
  w.raw(100, "AcDbSymbolTableRecord");
  w.raw(100, "AcDbViewportTableRecord");
  w.raw(2, "*Active");
  w.integer(70, 0);
  // The single *Active viewport has a fixed view: corners 0,0 and 1,1, center 0,0, height 1000 and
  // aspect ratio 1.34.
  w.point(10, {0, 0, 0}, true);
  w.point(11, {1, 1, 0}, true);
  w.point(12, {0, 0, 0}, true);
  w.real(40, 1000);
  w.real(41, 1.34);
  w.raw(0, "ENDTAB");

  // Each pair maps a database table name to its DXF table name, and only BLOCK differs. The array
  // order is the order in which the tables appear in the file.
  const std::pair<const wchar_t*, const char*> tables[] = {
      {L"LTYPE", "LTYPE"}, {L"LAYER", "LAYER"}, {L"STYLE", "STYLE"}, {L"VIEW", "VIEW"}, {L"UCS", "UCS"},
      {L"APPID", "APPID"}, {L"DIMSTYLE", "DIMSTYLE"}, {L"BLOCK", "BLOCK_RECORD"}};
  for (auto [name, dxfName] : tables) {
    // records is dereferenced unchecked, so every listed table must exist in the database.
    const auto* records = db.records(name);
    ObjectId tableId = db.tableObject(name);
    w.raw(0, "TABLE");
    w.raw(2, dxfName);
    w.ref(5, tableId);
    w.raw(330, "0");
    w.raw(100, "AcDbSymbolTable");
    std::size_t live = 0;
    // Flag 70 counts only live records, so it matches the number of records written below.
    for (ObjectId id : *records) live += !objectOf(db, id).erased;
    w.integer(70, static_cast<long long>(live));
    // The DIMSTYLE table gets an extra subclass marker, and its records carry their handle under
    // 105 instead of 5.
    if (std::wstring_view(name) == L"DIMSTYLE") w.raw(100, "AcDbDimStyleTable");
    for (ObjectId id : *records) {
      const Object& rec = objectOf(db, id);
      if (rec.erased) continue;
      w.raw(0, dxfName);
      w.handle(std::wstring_view(name) == L"DIMSTYLE" ? 105 : 5, rec.handle);
      w.ref(330, tableId);
      // Block records are written by hand with just their name and a 340 pointer to their layout;
      // their stored groups are not written.
      if (std::wstring_view(name) == L"BLOCK") {
        w.raw(100, "AcDbSymbolTableRecord");
        w.raw(100, "AcDbBlockTableRecord");
        w.text(2, rec.text(2));
        w.ref(340, layoutOf(db, rec.text(2)));
        continue;
      }
      w.body(rec);
    }
    w.raw(0, "ENDTAB");
  }
}

void writeBlocks(Writer& w, const Database& db) {
  // Each live block record gets a BLOCK and ENDBLK pair. Both take fresh handles and are owned by
  // the record, and paper space marks both with 67 = 1.
  for (ObjectId id : *db.records(L"BLOCK")) {
    const Object& rec = objectOf(db, id);
    if (rec.erased) continue;
    std::wstring name = rec.text(2);
    bool paper = sameName(name, L"*Paper_Space");
    w.raw(0, "BLOCK");
    w.handle(5, w.fresh());
    w.handle(330, rec.handle);
    w.raw(100, "AcDbEntity");
    if (paper) w.integer(67, 1);
    w.raw(8, "0");
    w.raw(100, "AcDbBlockBegin");
    w.text(2, name);
    const Value* flags = rec.find(70);
    // A missing or non-short flag is written as 0, and a missing base point as the origin.
    w.integer(70, flags && std::holds_alternative<short>(*flags) ? std::get<short>(*flags) : 0);
    const Value* base = rec.find(10);
    w.point(10, base && std::holds_alternative<Point>(*base) ? std::get<Point>(*base) : Point{0, 0, 0});
    w.text(3, name);
    w.raw(1, "");
    // Model space's block is left empty because its entities go to the ENTITIES section in
    // write().
    if (id != db.modelSpace()) writeEntities(w, db, rec);
    w.raw(0, "ENDBLK");
    w.handle(5, w.fresh());
    w.handle(330, rec.handle);
    w.raw(100, "AcDbEntity");
    if (paper) w.integer(67, 1);
    w.raw(8, "0");
    w.raw(100, "AcDbBlockEnd");
  }
}

// Called on the named-objects dictionary, this writes the whole object tree depth first, with each
// dictionary immediately followed by its entries.
void writeObject(Writer& w, const Database& db, ObjectId id) {
  const Object& obj = objectOf(db, id);
  if (obj.erased) return;
  w.text(0, obj.type);
  w.handle(5, obj.handle);
  w.ref(330, obj.owner);
  // A layout is written from its name and tab order (71) only, with plot settings at their
  // defaults. Its second 330 group points to *Model_Space when the name is Model and to
  // *Paper_Space otherwise.
  if (obj.type == L"LAYOUT") {
    // the plot settings are left to their defaults; the layout names its block record
    std::wstring name = obj.text(1);
    w.raw(100, "AcDbPlotSettings");
    w.raw(1, "");
    w.integer(70, 0);
    w.raw(100, "AcDbLayout");
    w.text(1, name);
    w.integer(70, 1);
    const Value* order = obj.find(71);
    w.integer(71, order && std::holds_alternative<short>(*order) ? std::get<short>(*order) : 0);
    ObjectId block = db.record(L"BLOCK", sameName(name, L"Model") ? L"*Model_Space" : L"*Paper_Space");
    w.ref(330, block);
    return;
  }
  w.body(obj);
  // From index 1, every second record is taken as a Ref to an entry object; std::get throws if one
  // is not. For records [a, ref0, b, ref1], ref0 and then ref1 are written.
  if (obj.type == L"DICTIONARY")
    for (std::size_t i = 1; i < obj.records.size(); i += 2)
      writeObject(w, db, std::get<Ref>(obj.records[i].value).id);
}

void writeHeader(Writer& w, const Database& db, Version version, std::uint64_t seed) {
  auto var = [&](const char* name) { w.raw(9, name); };
  var("$ACADVER");
  // AC1032 marks release 2018 and AC1015 release 2000. The code page is written as ANSI_ followed
  // by its number, such as ANSI_1252.
  w.raw(1, version == Version::R2018 ? "AC1032" : "AC1015");
  var("$DWGCODEPAGE");
  w.raw(3, "ANSI_" + std::to_string(plat::ansiCodePage()));
  var("$HANDSEED");
  w.handle(5, seed);
  for (const VarDef& def : varDefs()) {
    // Only drawing-scope variables that the database can read are written. Their names go through
    // encode() after a literal '$'.
    if (def.scope != VarScope::Drawing || notInHeader(def.name)) continue;
    Value value;
    if (db.vars().get(def.name, value) != RTNORM) continue;
    w.code(9);
    w.out += '$';
    w.encode(def.name);
    w.out += '\n';
    short code = headerCode(def);
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // Points always go under 10, and are written flat for Point2 variables.
          if constexpr (std::is_same_v<T, double>) w.real(code, code == 50 ? v * 180 / std::numbers::pi : v);
          else if constexpr (std::is_same_v<T, Point>) w.point(10, v, def.type == VarType::Point2);
          else if constexpr (std::is_same_v<T, short> || std::is_same_v<T, std::int32_t>) w.integer(code, v);
          else if constexpr (std::is_same_v<T, std::wstring>) w.text(code, v);
        },
        value);
  }
}

// A device-independent bitmap of 24 bits a pixel, bottom-up, as the preview section holds it.
std::string dib(const plat::Bitmap& image) {
  // Each row is padded to a multiple of 4 bytes: a width of 10 needs 30 bytes and gets 32.
  int stride = (image.width() * 3 + 3) & ~3;
  // A 40-byte info header comes first, with no file header. Fields that are not set stay 0, which
  // includes compression at offset 16.
  std::string out(40 + std::size_t(stride) * image.height(), '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 255);
  };
  put32(0, 40);
  put32(4, image.width());
  put32(8, image.height());
  out[12] = 1;  // planes
  out[14] = 24;  // bits a pixel
  put32(20, static_cast<std::uint32_t>(stride * image.height()));
  for (int y = 0; y < image.height(); ++y) {
    // Image row y goes to stored row height-1-y, so the top row ends up last, which makes the
    // positive height mean bottom-up.
    std::size_t row = 40 + std::size_t(image.height() - 1 - y) * stride;
    for (int x = 0; x < image.width(); ++x) {
      plat::Color c = image.at(x, y);
      // Each pixel is stored as blue, green, red.
      out[row + 3 * x] = static_cast<char>(plat::blue(c));
      out[row + 3 * x + 1] = static_cast<char>(plat::green(c));
      out[row + 3 * x + 2] = static_cast<char>(plat::red(c));
    }
  }
  return out;
}

}  // namespace

std::string write(const Database& db, Version version, std::string_view previewBytes) {
  // The sections after the header are built first, so every fresh handle is used before the header
  // writer takes body.seed() for $HANDSEED.
  Writer body(db, version);
  body.raw(0, "SECTION");
  body.raw(2, "CLASSES");
  body.raw(0, "ENDSEC");
  body.raw(0, "SECTION");
  body.raw(2, "TABLES");
  writeTables(body, db);
  body.raw(0, "ENDSEC");
  body.raw(0, "SECTION");
  body.raw(2, "BLOCKS");
  writeBlocks(body, db);
  body.raw(0, "ENDSEC");
  body.raw(0, "SECTION");
  body.raw(2, "ENTITIES");
  writeEntities(body, db, objectOf(db, db.modelSpace()));
  body.raw(0, "ENDSEC");
  body.raw(0, "SECTION");
  body.raw(2, "OBJECTS");
  writeObject(body, db, db.namedObjects());
  body.raw(0, "ENDSEC");
  // The preview section is written only when there are preview bytes. Group 90 gives their count,
  // and bytes() splits them into 310 groups.
  if (!previewBytes.empty()) {
    body.raw(0, "SECTION");
    body.raw(2, "THUMBNAILIMAGE");
    body.integer(90, static_cast<long long>(previewBytes.size()));
    body.bytes(310, previewBytes);
    body.raw(0, "ENDSEC");
  }
  body.raw(0, "EOF");

  // The header writer's own seed is never advanced; only body's seed matters.
  Writer head(db, version);
  head.raw(0, "SECTION");
  head.raw(2, "HEADER");
  writeHeader(head, db, version, body.seed());
  head.raw(0, "ENDSEC");
  return head.out + body.out;
}

std::string preview(const Database& db, int width, int height) {
  // the pieces to draw: each curve as a chain of points
  std::vector<std::vector<Point>> chains;
  for (ObjectId id = db.firstEntity(); id; id = db.nextEntity(id)) {
    auto curve = curveOf(db, id);
    if (!curve) continue;
    std::vector<Point> pts;
    if (curve->type == Curve::Type::Circle || curve->type == Curve::Type::Arc) {
      // An arc's sweep is brought into [0, 2pi) by adding 4pi before fmod, so a start of 350
      // degrees and an end of 10 degrees give 20 degrees. Circles and arcs are drawn with 33
      // points, which make 32 segments.
      double sweep = curve->type == Curve::Type::Circle ? 2 * std::numbers::pi
                                                        : std::fmod(curve->endAngle - curve->startAngle + 4 * std::numbers::pi, 2 * std::numbers::pi);
      for (int i = 0; i <= 32; ++i) {
        double a = curve->startAngle + sweep * i / 32;
        pts.push_back({curve->center[0] + curve->radius * std::cos(a), curve->center[1] + curve->radius * std::sin(a), 0});
      }
    } else {
      pts = curve->vertices;
      // A closed curve repeats its first vertex so that the last segment is drawn.
      if (curve->closed && !pts.empty()) pts.push_back(pts.front());
    }
    chains.push_back(std::move(pts));
  }
  // The bounds use x and y only; z is ignored.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const auto& chain : chains)
    for (const Point& p : chain) {
      minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
      minY = std::min(minY, p[1]), maxY = std::max(maxY, p[1]);
    }
  plat::Bitmap image(width, height, plat::colors::window);
  if (!chains.empty()) {
    // The scale fits the larger extent into the image, less a 2-pixel margin on each side. The
    // 1e-9 floor keeps a zero-width or zero-height drawing from dividing by zero.
    double scale = std::min((width - 4) / std::max(maxX - minX, 1e-9), (height - 4) / std::max(maxY - minY, 1e-9));
    auto at = [&](const Point& p) {
      // Y is flipped because bitmap rows grow downward: with a height of 100, a point at minY
      // lands on row 97.
      return plat::Point{2 + static_cast<int>((p[0] - minX) * scale), height - 3 - static_cast<int>((p[1] - minY) * scale)};
    };
    plat::DC dc(image);
    dc.setPen({plat::colors::text, 1, plat::PenStyle::Solid});
    for (const auto& chain : chains)
      for (std::size_t i = 1; i < chain.size(); ++i) dc.line(at(chain[i - 1]), at(chain[i]));
  }
  // With no curves, the image is only the window color.
  return dib(image);
}

}  // namespace host::dxf
