// Reading a DXF file into a new database. The file's structure is checked first (dxf_groups);
// then its header variables, symbol-table records, block definitions and entities are made in
// that order through the database's own entmake, so every check that guards LISP guards the file
// too. Objects keep the file's handles, so that links between them (1005 items) still hold. A
// kind the database does not keep, or an entity it refuses, is skipped and reported; it never
// stops the rest of the file.
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>

#include "db/sysvars.h"
#include "dxf_file.h"
#include "dxf_groups.h"
#include "platform/codepage.h"

namespace host::dxf {
namespace {

using ::dxf::RawGroup;

// Trims the same way as the group layer.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Reads a handle as hex; gives 0 when the text is not wholly hex digits.
std::uint64_t hexValue(std::string_view s) {
  s = trimmed(s);
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

// One object of a section: its type (the value of group 0) and the groups after it.
struct Item {
  std::string type;
  std::size_t line = 0;
  std::vector<RawGroup> groups;
};

// Groups before the first code-0 group belong to no item and are dropped. Types are upper-cased,
// so "line" and "LINE" are read alike.
std::vector<Item> itemsOf(const std::vector<RawGroup>& groups) {
  std::vector<Item> items;
  for (const RawGroup& g : groups) {
    if (g.code == 0) {
      std::string type(trimmed(g.value));
      for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      items.push_back({type, g.line, {}});
    } else if (!items.empty()) {
      items.back().groups.push_back(g);
    }
  }
  return items;
}

class Reader {
 public:
  Reader(const ::dxf::File& file, Database& db) : file_(file), db_(db) {
    // release 2007 (AC1021) and later are UTF-8; earlier ones use the code page they name
    utf8_ = file.version >= "AC1021";
    cp_ = plat::ansiCodePage();
    // For example, "ANSI_950" gives code page 950; a missing or unreadable name keeps the
    // machine's ANSI code page.
    if (file.codePage.size() > 5 && (file.codePage.compare(0, 5, "ANSI_") == 0 || file.codePage.compare(0, 5, "ansi_") == 0)) {
      unsigned n = 0;
      auto [end, ec] = std::from_chars(file.codePage.data() + 5, file.codePage.data() + file.codePage.size(), n);
      if (ec == std::errc() && n) cp_ = n;
    }
    report_.version = file.version.empty() || file.version >= "AC1021" ? Version::R2018 : Version::R2000;
  }

  // First finds the highest handle held in any group 5 or 105. moveHandlesAbove gets the larger of
  // $HANDSEED and that handle plus one before anything is made. Tables, blocks and entities are
  // then made in that order, so layers and styles exist before entities use them.
  ReadReport run() {
    std::uint64_t seed = 0, highest = 0;
    for (const auto& section : file_.sections)
      for (const RawGroup& g : section.groups)
        if (g.code == 5 || g.code == 105) highest = std::max(highest, hexValue(g.value));
    const ::dxf::Section* header = find("HEADER");
    if (header) seed = readHeader(*header);
    db_.moveHandlesAbove(std::max(seed, highest + 1));
    if (const auto* tables = find("TABLES")) readTables(*tables);
    if (const auto* blocks = find("BLOCKS")) readBlocks(*blocks);
    if (const auto* entities = find("ENTITIES")) readEntities(itemsOf(entities->groups), false);
    // Each kind without support is reported once with its count, such as "MTEXT × 3".
    for (const auto& [type, count] : unsupported_)
      report_.skipped.push_back(plat::fromUtf8(type) + L" × " + std::to_wstring(count));
    db_.forgetUndo();
    return report_;
  }

 private:
  // Section names match regardless of case; the first match wins.
  const ::dxf::Section* find(std::string_view name) const {
    for (const auto& s : file_.sections)
      if (plat::equalNoCase(plat::fromUtf8(s.name), plat::fromUtf8(name))) return &s;
    return nullptr;
  }

  // Pure ASCII is copied byte for byte. Other text is read as UTF-8 or as the file's code page,
  // and escapes are resolved after either.
  std::wstring decode(std::string_view bytes) const {
    std::wstring text;
    bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) text.assign(bytes.begin(), bytes.end());
    else if (utf8_) text = plat::fromUtf8(bytes);
    else text = plat::toWide(cp_, bytes);
    return ::dxf::unescape(std::move(text));
  }

  // The value is read here, as the group's kind requires; the line is not yet checked.
  template <typename T>
  T number(const RawGroup& g) const {
    std::string_view s = trimmed(g.value);
    T v{};
    if constexpr (std::is_floating_point_v<T>) {
      // strtod needs a NUL-terminated copy. Trailing text, an empty value, infinity and NaN all
      // fail.
      std::string copy(s);
      char* end = nullptr;
      v = std::strtod(copy.c_str(), &end);
      if (copy.empty() || *end || !std::isfinite(v)) fail(g, "此處應為數字");
    } else {
      // integers are sometimes written with a fraction or a plus sign
      if (!s.empty() && s.front() == '+') s.remove_prefix(1);
      long long wide = 0;
      // from_chars stops at a '.', and its end is not checked, so "1.0" reads as 1.
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), wide);
      if (ec != std::errc() || s.empty()) fail(g, "此處應為整數");
      v = static_cast<T>(wide);
    }
    return v;
  }

  // The error names the value's line and quotes its trimmed text, so a bad number stops the whole
  // read.
  [[noreturn]] void fail(const RawGroup& g, const std::string& what) const {
    throw ::dxf::Error(g.line, what + "，卻是「" + std::string(trimmed(g.value)) + "」");
  }

  // The database's groups for one item: points gathered, angles in radians, extended data after
  // (-3), and only the groups the kind takes.
  Groups convert(const Item& item, std::wstring_view kind) {
    // Every value is read before the kind's filter at the end is applied, so a malformed number
    // fails the read even in a group the kind does not take.
    Groups out;
    bool inXdata = false;
    const auto& gs = item.groups;
    for (std::size_t i = 0; i < gs.size(); ++i) {
      const RawGroup& g = gs[i];
      int code = g.code;
      if (code == 102) {  // an application's group: skipped whole
        // The inner loop stops before the closing "}"; the ++i below passes over it.
        if (trimmed(g.value).substr(0, 1) == "{")
          while (i + 1 < gs.size() && !(gs[i + 1].code == 102 && trimmed(gs[i + 1].value) == "}")) ++i;
        ++i;
        continue;
      }
      // Group 1001 starts extended data and registers the application if needed; a single -3
      // marker goes before the first application.
      if (code == 1001) {
        std::wstring app = decode(trimmed(g.value));
        if (!db_.record(L"APPID", app)) db_.registerApp(app);
        if (!inXdata) out.push_back({-3, {}});
        inXdata = true;
        out.push_back({1001, app});
        continue;
      }
      // Handles, subclass markers, owners and type groups are left out before the extended data;
      // handles are given back later through adoptHandle.
      if (!inXdata && (code == 5 || code == 105 || code == 100 || code == 330 || code == 360 || code == 0))
        continue;
      RbValueKind storage = acutRbValueKind(code);
      Value value;
      switch (storage) {
        case RbValueKind::Point: {
          Point p{number<double>(g), 0, 0};
          // A code-10 value followed by codes 20 and 30 makes one point. A 2D point (10 and 20
          // only) keeps a z of 0.
          for (int k = 1; k <= 2 && i + 1 < gs.size() && gs[i + 1].code == code + 10 * k; ++k) p[k] = number<double>(gs[++i]);
          value = p;
          break;
        }
        case RbValueKind::Real: {
          double v = number<double>(g);
          // Angle codes 50 to 58 are stored in degrees in the file; 90 becomes pi/2. Extended-data
          // reals are not converted.
          value = code >= 50 && code <= 58 && !inXdata ? v * std::numbers::pi / 180 : v;
          break;
        }
        case RbValueKind::Short: value = number<short>(g); break;
        case RbValueKind::Long: value = number<std::int32_t>(g); break;
        case RbValueKind::Int64: value = number<std::int64_t>(g); break;
        case RbValueKind::String:
          value = decode(code == 1005 ? trimmed(g.value) : g.value);
          break;
        case RbValueKind::Binary: {
          std::string bytes;
          std::string_view hex = trimmed(g.value);
          // Two hex digits make each byte; an odd last digit is dropped, and a pair that is not
          // hex gives 0.
          for (std::size_t k = 0; k + 1 < hex.size(); k += 2) bytes += static_cast<char>(hexValue(hex.substr(k, 2)));
          value = bytes;
          break;
        }
        default: continue;  // references to other objects are the database's own
      }
      if (!inXdata && !takes(kind, code)) continue;
      // Only codes 1000 to 1071 are kept inside extended data.
      if (inXdata && (code < 1000 || code > 1071)) continue;
      out.push_back({static_cast<short>(code), std::move(value)});
    }
    if (inXdata && out.back().code == -3) out.pop_back();
    return out;
  }

  // Database::kindTakes, remembered for each kind and code.
  bool takes(std::wstring_view kind, int code) {
    // The first use of a kind fills its answers for all 1072 codes, 0 to 1071; later calls only
    // look them up.
    if (code < 0 || code > 1071) return false;
    auto [it, added] = takes_.try_emplace(std::wstring(kind));
    if (added) {
      it->second.resize(1072);
      for (int c = 0; c < 1072; ++c) it->second[c] = Database::kindTakes(kind, static_cast<short>(c));
    }
    return it->second[code];
  }

  // Takes the first group 5 or 105; 0 when the item has neither.
  std::uint64_t handleOf(const Item& item) const {
    for (const RawGroup& g : item.groups)
      if (g.code == 5 || g.code == 105) return hexValue(g.value);
    return 0;
  }

  // Each $name takes the groups up to the next code 9. $HANDSEED is returned rather than set. Only
  // drawing-scope variables that findVar knows are set; a point takes up to three values, and a
  // real with code 50 is turned from degrees to radians.
  std::uint64_t readHeader(const ::dxf::Section& header) {
    std::uint64_t seed = 0;
    const auto& gs = header.groups;
    for (std::size_t i = 0; i < gs.size(); ++i) {
      if (gs[i].code != 9) continue;
      std::wstring name = decode(trimmed(gs[i].value));
      std::vector<RawGroup> values;
      while (i + 1 < gs.size() && gs[i + 1].code != 9) values.push_back(gs[++i]);
      if (values.empty()) continue;
      if (name == L"$HANDSEED") {
        seed = hexValue(values[0].value);
        continue;
      }
      if (name.size() < 2 || name[0] != L'$') continue;
      const VarDef* def = findVar(name.substr(1));
      if (!def || def->scope != VarScope::Drawing) continue;
      Value value;
      const RawGroup& v = values[0];
      switch (def->type) {
        case VarType::Short: value = number<short>(v); break;
        case VarType::Long: value = number<std::int32_t>(v); break;
        case VarType::Real: {
          double r = number<double>(v);
          value = v.code == 50 ? r * std::numbers::pi / 180 : r;
          break;
        }
        case VarType::String: value = decode(v.value); break;
        default: {
          Point p{0, 0, 0};
          for (std::size_t k = 0; k < values.size() && k < 3; ++k) p[k] = number<double>(values[k]);
          value = p;
        }
      }
      db_.vars().setReadOnly(def->name, value);
    }
    return seed;
  }

  // A TABLE item gives its handle to the database's table of that name; BLOCK_RECORD maps to
  // BLOCK. Block records are kept only as handles for makeBlock. Kinds without group 2, and BLOCK,
  // are skipped; VPORT is skipped without being reported. A record that already exists is modified
  // through -1, others are made, and the file's handle is adopted either way.
  void readTables(const ::dxf::Section& section) {
    std::wstring table;
    for (const Item& item : itemsOf(section.groups)) {
      if (item.type == "TABLE") {
        table.clear();
        for (const RawGroup& g : item.groups)
          if (g.code == 2) table = decode(trimmed(g.value));
        std::wstring ours = sameName(table, L"BLOCK_RECORD") ? L"BLOCK" : table;
        if (ObjectId t = db_.tableObject(ours)) db_.adoptHandle(t, handleOf(item));
        continue;
      }
      if (item.type == "ENDTAB") continue;
      std::wstring type = plat::fromUtf8(item.type);
      if (type == L"BLOCK_RECORD") {
        for (const RawGroup& g : item.groups)
          if (g.code == 2) blockRecordHandles_[upper(decode(g.value))] = handleOf(item);
        continue;
      }
      if (!Database::kindTakes(type, 2) || type == L"BLOCK") {
        if (type != L"VPORT") ++unsupported_[item.type];  // the view is the reader's own
        continue;
      }
      Groups groups = convert(item, type);
      const std::wstring* name = nullptr;
      for (const Group& g : groups)
        if (g.code == 2) name = std::get_if<std::wstring>(&g.value);
      if (!name || name->empty()) continue;  // a shape file's style has no name
      ObjectId id = db_.record(type, *name);
      if (id) {
        groups.insert(groups.begin(), {-1, Ref{id}});
        if (db_.modify(groups) != RTNORM) refused(item);
      } else {
        groups.insert(groups.begin(), {0, type});
        if (db_.make(groups, &id) != RTNORM) refused(item);
      }
      if (id) db_.adoptHandle(id, handleOf(item));
    }
  }

  // Reports the item's type and the line of its code-0 group.
  void refused(const Item& item) {
    report_.skipped.push_back(plat::fromUtf8(item.type) + L"（第 " + std::to_wstring(item.line) + L" 行）");
  }

  // Makes a run of entities in order; complex entities are made in their sequences.
  void readEntities(const std::vector<Item>& items, bool inBlock) {
    // After a parent is refused or unknown, its VERTEX, ATTRIB and SEQEND items are dropped until
    // the next item that is not one of them.
    bool skippingComplex = false;
    for (const Item& item : items) {
      std::wstring type = plat::fromUtf8(item.type);
      bool sub = type == L"VERTEX" || type == L"ATTRIB" || type == L"SEQEND";
      if (sub && skippingComplex) continue;
      skippingComplex = false;
      if (!Database::kindTakes(type, 8) && type != L"SEQEND") {
        ++unsupported_[item.type];
        skippingComplex = type == L"POLYLINE" || type == L"INSERT";  // an unknown parent's parts go with it
        continue;
      }
      Groups groups = convert(item, type);
      groups.insert(groups.begin(), {0, type});
      ObjectId id = 0;
      int status = db_.make(groups, &id);
      if (status != RTNORM && (type == L"TEXT" || type == L"ATTRIB" || type == L"ATTDEF")) {
        // a text in a style the file does not define is kept in the standard style
        std::erase_if(groups, [](const Group& g) { return g.code == 7; });
        status = db_.make(groups, &id);
      }
      if (status != RTNORM) {
        refused(item);
        skippingComplex = !sub;
        continue;
      }
      // For SEQEND the handle goes to lastCreated rather than to the id that make reported.
      db_.adoptHandle(type == L"SEQEND" ? db_.lastCreated() : id, handleOf(item));
      // Only top-level model-space entities are counted; parts and block contents are not.
      if (!inBlock && !sub) ++report_.entities;
    }
  }

  // Gathers each BLOCK with the items up to the next one and the names it inserts. The blocks are
  // then made depth first, so that a block is made after those it inserts: if A inserts B, B comes
  // first. visiting stops a loop of blocks that insert each other.
  void readBlocks(const ::dxf::Section& section) {
    struct Block {
      Item begin;
      std::wstring name;
      std::vector<Item> entities;
      std::set<std::wstring> uses;  // upper-case names of the blocks it inserts
    };
    std::vector<Block> blocks;
    for (Item& item : itemsOf(section.groups)) {
      if (item.type == "BLOCK") {
        Block b{item, L"", {}, {}};
        for (const RawGroup& g : item.groups)
          if (g.code == 2) b.name = decode(g.value);
        blocks.push_back(std::move(b));
      } else if (item.type == "ENDBLK") {
        continue;
      } else if (!blocks.empty()) {
        if (item.type == "INSERT")
          for (const RawGroup& g : item.groups)
            if (g.code == 2) blocks.back().uses.insert(upper(decode(g.value)));
        blocks.back().entities.push_back(std::move(item));
      }
    }
    // blocks that others insert are made first
    std::map<std::wstring, Block*> byName;
    for (Block& b : blocks) byName[upper(b.name)] = &b;
    std::set<std::wstring> done, visiting;
    std::function<void(Block&)> make = [&](Block& b) {
      std::wstring key = upper(b.name);
      if (done.count(key) || visiting.count(key)) return;
      visiting.insert(key);
      for (const std::wstring& used : b.uses)
        if (auto it = byName.find(used); it != byName.end()) make(*it->second);
      visiting.erase(key);
      done.insert(key);
      makeBlock(b.begin, b.name, b.entities);
    };
    for (Block& b : blocks) make(b);
  }

  void makeBlock(const Item& begin, const std::wstring& name, const std::vector<Item>& entities) {
    if (name.empty()) return;
    std::wstring key = upper(name);
    // release 12 names them with "$"; later ones number further paper spaces
    if (key[0] == L'$') key[0] = L'*';
    // Model and paper spaces are not made again; the existing record only takes the file's handle.
    if (key == L"*MODEL_SPACE" || key == L"*PAPER_SPACE" || key.rfind(L"*PAPER_SPACE", 0) == 0) {
      if (ObjectId id = db_.record(L"BLOCK", name)) {
        auto it = blockRecordHandles_.find(key);
        db_.adoptHandle(id, it != blockRecordHandles_.end() ? it->second : handleOf(begin));
      }
      return;
    }
    Groups groups = convert(begin, L"BLOCK");
    groups.insert(groups.begin(), {0, std::wstring(L"BLOCK")});
    ObjectId id = 0;
    if (db_.make(groups, &id) != RTNORM) {
      refused(begin);
      return;
    }
    auto it = blockRecordHandles_.find(key);
    // The BLOCK_RECORD's handle is preferred; without one, the BLOCK entity's own handle is used.
    db_.adoptHandle(id, it != blockRecordHandles_.end() ? it->second : handleOf(begin));
    readEntities(entities, true);
    db_.make({{0, std::wstring(L"ENDBLK")}});
  }

  const ::dxf::File& file_;
  Database& db_;
  bool utf8_ = false;
  unsigned cp_ = 0;
  ReadReport report_;
  std::map<std::string, std::size_t> unsupported_;
  std::map<std::wstring, std::uint64_t> blockRecordHandles_;  // by upper-case block name
  std::map<std::wstring, std::vector<bool>> takes_;
};

}  // namespace

// The structure is parsed first, so a structural fault throws before any object is made.
ReadReport read(std::string_view bytes, Database& db) {
  ::dxf::File file = ::dxf::parse(bytes);
  return Reader(file, db).run();
}

}  // namespace host::dxf
