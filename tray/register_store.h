// Where the tray program keeps the registers: one database per folder, the central case register
// being the one of the installation root. The store is the tray's only tie to a database engine;
// the tray's requests, hosts and result file know nothing of it, so an engine that serves a
// shared register for an office can take its place.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tray {

// The format the central register's 'DBF_Ver' row records.
inline constexpr const wchar_t* kRegisterFormat = L"2";

// A field of a result row: null, a whole number, a real or a text.
using Field = std::variant<std::monostate, long long, double, std::wstring>;
using Row = std::vector<Field>;

struct StatementResult {
  bool ok = false;
  bool query = false;  // the statement has result columns (its rows go to the result file)
  // The register's server could not be reached: whether the statement ran is not known, so
  // it gets no answer at all. `error` says why.
  bool serverAway = false;
  std::vector<Row> rows;
  std::wstring error;
};

class RegisterDatabase {
 public:
  virtual ~RegisterDatabase() = default;
  // Runs exactly one statement. A text holding more than one statement, or none, is refused
  // without running anything.
  virtual StatementResult run(std::wstring_view statement) = 0;
};

struct OpenedRegister {
  std::unique_ptr<RegisterDatabase> database;  // null when it could not be opened
  // Set, with the reason, when the register's server could not be reached: the folder may
  // well have a register, and a later request tries again.
  std::optional<std::wstring> serverAway;
};

class RegisterStore {
 public:
  virtual ~RegisterStore() = default;
  // The register of an existing folder (a Windows path ending with a separator), created with its
  // tables when it does not exist yet, and the central register's format mark when `central`.
  virtual OpenedRegister open(const std::wstring& folder, bool central) = 0;
};

}  // namespace tray
