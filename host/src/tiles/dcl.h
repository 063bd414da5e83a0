// Dialog-definition files (DCL): definitions of dialogs and of tile prototypes, each a tile with
// attributes and child tiles. The reader keeps the file's structure; expanding references to
// prototypes and laying tiles out is the dialog code's job.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host::tiles {

struct Tile {
  std::wstring name;  // the defined name ("kcad_sld_win"); empty for an unnamed tile
  std::wstring type;  // the tile it derives from ("dialog", "image", "ok_only"...)
  std::map<std::wstring, std::wstring> attributes;  // values as written, strings unquoted
  std::vector<Tile> children;

  std::optional<std::wstring> attribute(const std::wstring& key) const;
  // A numeric attribute; `fallback` when missing, not a number or beyond +-1000.
  double number(const std::wstring& key, double fallback) const;
};

struct DclFile {
  std::vector<Tile> definitions;  // top-level tiles, in file order
  const Tile* find(std::wstring_view name) const;  // a definition by name (case kept)
};

// A fault of the file's text, with the line it is on.
struct DclError : std::runtime_error {
  DclError(int line, const std::string& what);
  int line;
};

// Reads a file's text; throws DclError. Nesting deeper than kMaxDclDepth is refused.
inline constexpr int kMaxDclDepth = 32;
DclFile readDcl(std::wstring_view text);

}  // namespace host::tiles
