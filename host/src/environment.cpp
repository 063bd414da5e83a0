// The host's environment settings: getenv and setenv in LISP, acedGetEnv and acedSetEnv for the
// modules. They live where the host keeps its fixed profile, as string values of the current
// user's key Software\KcHost\FixedProfile\General, so they outlast the session and every
// drawing sees them. Names ignore case, as value names do.
#include <cwchar>
#include <optional>
#include <string>

#include "host/ads.h"
#include "lisp/interpreter.h"
#include "platform/registry.h"

namespace host {

namespace {

constexpr const wchar_t* kEnvironmentKey = L"Software\\KcHost\\FixedProfile\\General";

std::optional<std::wstring> readEnv(std::wstring_view name) {
  auto key = plat::reg::Key::open(plat::reg::Root::CurrentUser, kEnvironmentKey);
  auto value = key ? key->query(name) : std::nullopt;
  return value ? value->text() : std::nullopt;
}

bool writeEnv(std::wstring_view name, std::wstring_view text) {
  auto key = plat::reg::Key::create(plat::reg::Root::CurrentUser, kEnvironmentKey);
  return key && key->setString(name, text);
}

const std::wstring& stringArg(const lisp::Value& v) {
  if (!v.isString()) throw lisp::Error(L"bad argument type: stringp " + lisp::prin1String(v));
  return v.asString();
}

lisp::Value getenv(lisp::Interpreter&, std::span<const lisp::Value> a) {
  if (a.size() != 1) throw lisp::Error(a.empty() ? L"too few arguments" : L"too many arguments");
  auto text = readEnv(stringArg(a[0]));
  return text ? lisp::Value::string(*text) : lisp::Value();
}

lisp::Value setenv(lisp::Interpreter&, std::span<const lisp::Value> a) {
  if (a.size() != 2) throw lisp::Error(a.size() < 2 ? L"too few arguments" : L"too many arguments");
  const std::wstring& name = stringArg(a[0]);
  if (name.empty()) throw lisp::Error(L"bad argument value: " + lisp::prin1String(a[0]));
  return writeEnv(name, stringArg(a[1])) ? a[1] : lisp::Value();
}

}  // namespace

void defineEnvironmentBuiltins() {
  lisp::Interpreter::defineBuiltin(L"getenv", getenv);
  lisp::Interpreter::defineBuiltin(L"setenv", setenv);
}

}  // namespace host

int acedGetEnv(const ACHAR* name, ACHAR* value, std::size_t size) {
  if (!name || !value || size == 0) return RTERROR;
  auto text = host::readEnv(name);
  if (!text || text->size() + 1 > size) return RTERROR;  // never a value cut short
  std::wmemcpy(value, text->c_str(), text->size() + 1);
  return RTNORM;
}

int acedSetEnv(const ACHAR* name, const ACHAR* value) {
  if (!name || !*name || !value) return RTERROR;
  return host::writeEnv(name, value) ? RTNORM : RTERROR;
}
