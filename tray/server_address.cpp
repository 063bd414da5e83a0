// Reading a connection string with libpq's own parser, so that every form libpq accepts (key=value
// pairs, URIs) is judged as libpq will take it.
#include "server_address.h"

#include <libpq-fe.h>

#include <memory>

#include "platform/codepage.h"
#include "platform/registry.h"

namespace tray {

namespace {

// Frees the option array that PQconninfoParse returns, with PQconninfoFree, on every return path.
struct OptionsFree {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
using Options = std::unique_ptr<PQconninfoOption, OptionsFree>;

// With a null `error` the parse message is dropped. libpq leaves it null only when out of memory.
// It is converted before PQfreemem releases it.
Options parse(const std::string& conninfo, std::wstring* error) {
  char* message = nullptr;
  Options options(PQconninfoParse(conninfo.c_str(), &message));
  if (!options && error) *error = message ? plat::fromUtf8(message) : L"out of memory";
  PQfreemem(message);
  return options;
}

}  // namespace

// A connection string is refused only when it cannot be parsed, or when it carries a non-empty
// password. An empty "password=" passes.
std::optional<std::wstring> serverAddressFault(const std::string& conninfo) {
  std::wstring error;
  Options options = parse(conninfo, &error);
  if (!options) {
    while (!error.empty() && (error.back() == L'\n' || error.back() == L' ')) error.pop_back();
    return L"伺服器連線字串無法解讀: " + error;
  }
  // libpq's option array ends at the entry whose keyword is null.
  for (PQconninfoOption* o = options.get(); o->keyword; ++o)
    if (std::string(o->keyword) == "password" && o->val && *o->val)
      return std::wstring(L"伺服器連線字串不可含密碼，請將密碼寫在 PostgreSQL 的密碼檔 (.pgpass)。");
  return std::nullopt;
}

// Only non-empty host, hostaddr, port, dbname and user settings are kept, joined by single blanks.
// They come in the order of libpq's option array, so a passfile setting and any password are left
// out.
std::wstring serverDescription(const std::string& conninfo) {
  Options options = parse(conninfo, nullptr);
  if (!options) return L"(連線字串無法解讀)";
  std::string text;
  for (PQconninfoOption* o = options.get(); o->keyword; ++o) {
    std::string keyword = o->keyword;
    if (!o->val || !*o->val || keyword == "password") continue;
    if (keyword != "host" && keyword != "hostaddr" && keyword != "port" && keyword != "dbname" &&
        keyword != "user")
      continue;
    text += (text.empty() ? "" : " ") + keyword + "=" + o->val;
  }
  return plat::fromUtf8(text);
}

// The record's key is created when missing. An empty string deletes the value rather than storing
// "", and that deletion's outcome is ignored, so the call returns true.
bool nameRegisterServer(const std::string& conninfo) {
  auto key = plat::reg::Key::create(plat::reg::Root::CurrentUser, L"Software\\Vantor\\KORA_CAD");
  if (!key) return false;
  if (conninfo.empty()) {
    key->deleteValue(kRegisterServerValue);
    return true;
  }
  return key->setString(kRegisterServerValue, plat::fromUtf8(conninfo));
}

}  // namespace tray
