// The registers' server as an installation names it: a libpq connection string (or URI) in the
// value "RegisterServer" of the user's installation record. No value, or an empty one: the
// registers are SQLite files in their folders. A password never stands in the record: libpq
// takes it from its password file (~/.pgpass, or the file a "passfile" setting names).
#pragma once

#include <optional>
#include <string>

namespace tray {

inline constexpr const wchar_t* kRegisterServerValue = L"RegisterServer";

// Why a connection string cannot name the registers' server (it does not read as one, or it
// carries a password); nothing when it can.
std::optional<std::wstring> serverAddressFault(const std::string& conninfo);

// The server as messages name it: the connection string's settings without any password.
std::wstring serverDescription(const std::string& conninfo);

// Writes the server's name into the open machine's installation record of the current user;
// "" removes it. False when the record cannot be written. The caller has checked the string.
bool nameRegisterServer(const std::string& conninfo);

}  // namespace tray
