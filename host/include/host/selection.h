// The host's selection sets: the table that names them for the modules, ssget's modes over the
// current drawing, the previous selection and the pick-first set, and the hook through which the
// editor lets the user pick. LISP values and module names share one set object.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "lisp/value.h"

namespace host::selection {

using SetPtr = std::shared_ptr<lisp::PickSet>;

// A new set with the entities, named in the table for as long as someone holds it.
SetPtr newSet(std::vector<ObjectId> names = {});
// The set of that id, or null when it is gone.
SetPtr find(std::int64_t id);
// Keeps a set alive for a module until release (acedSSFree).
void hold(const SetPtr& set);
bool release(std::int64_t id);

// What the user is asked to pick: `single` for ":S", one pick that ends the selection.
struct PickRequest {
  bool single = false;
};
// The editor's pick: the entities the user selected, or nullopt when the user cancelled. The
// host installs one for the interactive command line and the scripted user; without one, an
// interactive ssget selects nothing.
using Picker = std::function<std::optional<std::vector<ObjectId>>(const PickRequest&)>;
void setPicker(Picker picker);

struct SelectArgs {
  std::wstring mode;  // "", "X", "L", "P", "I", "W", "C", "WP", "CP", "F", ":S"...
  std::vector<Point> points;  // the window's corners, the polygon, fence or pick point
  const resbuf* filter = nullptr;
};
enum class SelectStatus { Ok, Empty, Cancelled, BadMode, BadFilter };
// ssget: the entities of the current drawing the mode and filter select, in drawing order.
SelectStatus select(const SelectArgs& args, SetPtr& out);

SetPtr pickFirst();
void setPickFirst(SetPtr set);

// The distance within which a pick at a point finds an entity: PICKBOX, in drawing units here, as
// the host has no view to scale it by.
double pickDistance(const Database& db);
// The entity of the current space nearest to a world point within the pick distance; the latest
// drawn wins a tie.
std::optional<ObjectId> entityAt(const Database& db, const Point& p);

}  // namespace host::selection
