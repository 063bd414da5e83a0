// Selection filter lists, as ssget takes them: DXF groups an entity must have, wildcards in text
// values ("LINE,ARC", "WALL*"), relational tests on numbers and points introduced by a -4 group
// ("<", ">=", "!=", "&", "&=", "*", per-coordinate "<,>,*"), the -4 logical groupings <AND ...
// AND>, <OR ... OR>, <XOR a b XOR> and <NOT a NOT>, and -3 extended data by application.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "db/database.h"
#include "host/ads.h"

namespace host::selection {

class Filter {
 public:
  // Reads a filter chain; nullopt when it is malformed (an unknown operator, an unclosed or stray
  // grouping, a NOT or XOR with the wrong number of tests). A null chain lets everything through.
  static std::optional<Filter> parse(const resbuf* chain);
  bool matches(const Database& db, ObjectId id) const;

  struct Node;

 private:
  std::shared_ptr<const Node> root_;
};

}  // namespace host::selection
