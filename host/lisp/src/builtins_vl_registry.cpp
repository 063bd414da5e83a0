// The machine's registry for LISP programs: vl-registry-read, -write, -delete and -descendents
// on keys named in full ("HKEY_CURRENT_USER\\Software\\..." or "HKCU\\..."). Strings travel as
// REG_SZ and integers as REG_DWORD; a missing key or value answers nil.
#include <cstring>

#include "objects.h"
#include "platform/registry.h"

namespace lisp {

namespace {

using Args = std::span<const Value>;
namespace reg = plat::reg;

// The root and path a key argument names; "bad argument value" for a root the machine lacks.
std::pair<reg::Root, std::wstring> keyArg(const Value& v) {
  auto key = reg::parseKeyName(strArg(v));
  if (!key) throw Error(L"bad argument value: " + prin1String(v));
  return *key;
}

// The value name argument at i: nil or a missing argument names the key's default value.
std::wstring valueName(Args a, std::size_t i) { return a.size() > i && !a[i].isNil() ? strArg(a[i]) : L""; }

// A stored value as LISP sees it: strings, integers, a list of strings for REG_MULTI_SZ.
Value fromRegistry(const reg::Value& v) {
  if (auto text = v.text()) return Value::string(*text);
  if (v.type == reg::Type::Dword && v.data.size() == 4) {
    std::uint32_t n;
    std::memcpy(&n, v.data.data(), 4);
    return Value::integer(static_cast<std::int32_t>(n));
  }
  if (v.type == reg::Type::MultiSz) {
    std::vector<Value> items;
    std::wstring item;
    for (std::size_t i = 0; i + 1 < v.data.size(); i += 2) {
      wchar_t c = static_cast<wchar_t>(v.data[i] | (v.data[i + 1] << 8));
      if (c) {
        item += c;
      } else if (!item.empty()) {
        items.push_back(Value::string(item));
        item.clear();
      }
    }
    return Value::makeList(items);
  }
  return {};
}

Value read(Args a) {
  arity(a, 1, 2);
  auto [root, path] = keyArg(a[0]);
  auto key = reg::Key::open(root, path);
  auto value = key ? key->query(valueName(a, 1)) : std::nullopt;
  return value ? fromRegistry(*value) : Value();
}

// (vl-registry-write key [name data]): the data written, or nil when the key cannot be made.
Value write(Args a) {
  arity(a, 1, 3);
  auto [root, path] = keyArg(a[0]);
  Value data = a.size() == 3 ? a[2] : Value::string(L"");
  if (!data.isString() && !data.isInt()) badType(L"stringp", data);
  auto key = reg::Key::create(root, path);
  if (!key) return {};
  std::wstring name = valueName(a, 1);
  bool ok = data.isString() ? key->setString(name, data.asString())
                            : key->setDword(name, static_cast<std::uint32_t>(data.asInt()));
  return ok ? data : Value();
}

// (vl-registry-delete key [name]): a value, or a key that has no subkeys.
Value remove(Args a) {
  arity(a, 1, 2);
  auto [root, path] = keyArg(a[0]);
  auto key = reg::Key::open(root, path);
  if (!key) return {};
  if (a.size() == 2 && !a[1].isNil()) return Value::boolean(key->deleteValue(strArg(a[1])));
  if (!key->subkeys().empty()) return {};
  return Value::boolean(reg::Key::deleteTree(root, path));
}

// (vl-registry-descendents key [value-names]): the subkey names, or with value-names the value
// names.
Value descendents(Args a) {
  arity(a, 1, 2);
  auto [root, path] = keyArg(a[0]);
  auto key = reg::Key::open(root, path);
  if (!key) return {};
  std::vector<Value> names;
  if (a.size() == 2 && truthy(a[1])) {
    for (const reg::Value& v : key->values()) names.push_back(Value::string(v.name));
  } else {
    for (const std::wstring& s : key->subkeys()) names.push_back(Value::string(s));
  }
  return Value::makeList(names);
}

}  // namespace

void registerVlRegistry() {
  auto def = Interpreter::defineBuiltin;
  def(L"vl-registry-read", [](Interpreter&, Args a) { return read(a); });
  def(L"vl-registry-write", [](Interpreter&, Args a) { return write(a); });
  def(L"vl-registry-delete", [](Interpreter&, Args a) { return remove(a); });
  def(L"vl-registry-descendents", [](Interpreter&, Args a) { return descendents(a); });
}

}  // namespace lisp
