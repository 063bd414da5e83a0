// kcCore's registry functions. The limits are those of the buffers the suite's programs were
// written against: a key path, a value name and a written text hold at most 255 characters, a
// value is read into 260 bytes (at most 129 characters), a subkey name is listed up to 255
// characters and a value name up to 511. Where a text passes its limit the call fails as a
// whole, silently: a path or name cut short would reach another key or value, and a text cut
// short would be stored or returned wrong without a word.
#include "registry/registry_handlers.h"

#include "frame/args.h"
#include "frame/registry_text.h"
#include "lisp_results.h"

namespace core::fn {

namespace {

using plat::reg::Key;
using plat::reg::Root;

constexpr std::size_t kNameLimit = 255;  // key paths, value names and written texts
constexpr std::size_t kSubkeyNameLimit = 255;
constexpr std::size_t kValueNameLimit = 511;

// The next argument as a text of at most kNameLimit characters; nothing otherwise.
std::optional<std::wstring> takeName(kc::Args& in) {
  auto text = in.takeString();
  if (!text || text->size() > kNameLimit) return std::nullopt;
  return text;
}

// Writes a string value into an existing key; a missing key is not created.
int setValue(Root root, resbuf* args) {
  kc::Args in(args);
  auto path = takeName(in), name = takeName(in), text = takeName(in);
  if (!path || !name || !text) return RTNORM;
  if (auto key = Key::open(root, *path)) kc::writeRegString(*key, *name, *text);
  return RTNORM;
}

// A value's text; nil when the key or value is missing or the value does not fit in 260 bytes.
int readValue(Root root, resbuf* args) {
  kc::Args in(args);
  auto path = takeName(in), name = takeName(in);
  if (!path || !name) return RTNORM;
  auto key = Key::open(root, *path);
  if (!key) return RTNORM;
  if (auto text = kc::readRegString(*key, *name)) acedRetStr(text->c_str());
  return RTNORM;
}

// Names listed in index order; nil for a missing key, for none, or when one name passes the
// limit of its enumeration buffer (that enumeration step fails).
int listNames(resbuf* args, Root root, bool subkeys) {
  kc::Args in(args);
  auto path = takeName(in);
  if (!path) return RTNORM;
  auto key = Key::open(root, *path);
  if (!key) return RTNORM;
  std::vector<std::wstring> names;
  if (subkeys) {
    names = key->subkeys();
  } else {
    for (auto& value : key->values()) names.push_back(value.name);
  }
  std::size_t limit = subkeys ? kSubkeyNameLimit : kValueNameLimit;
  for (const auto& n : names)
    if (n.size() > limit) return RTNORM;
  returnStringList(names);
  return RTNORM;
}

}  // namespace

int rglset(resbuf* args) { return setValue(Root::LocalMachine, args); }
int rgcset(resbuf* args) { return setValue(Root::CurrentUser, args); }
int rglval(resbuf* args) { return readValue(Root::LocalMachine, args); }
int rgcval(resbuf* args) { return readValue(Root::CurrentUser, args); }
int rglkls(resbuf* args) { return listNames(args, Root::LocalMachine, true); }
int rgckls(resbuf* args) { return listNames(args, Root::CurrentUser, true); }
int rglvls(resbuf* args) { return listNames(args, Root::LocalMachine, false); }
int rgcvls(resbuf* args) { return listNames(args, Root::CurrentUser, false); }

}  // namespace core::fn
