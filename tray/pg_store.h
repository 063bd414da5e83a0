// The registers on a PostgreSQL server, for an office whose workstations share one register: a
// case added at one is seen at the next at once, and nothing is lost when two add at once.
//
// Each folder's register is a schema of its own, "kc_" followed by the MD5 of the folder's key
// (upper case, "\" separators, as every workstation writes a shared folder), with the folder as
// the schema's comment; it has the tables of a SQLite register and, for the central one, the
// 'DBF_Ver' row. The folder gets a "KCAD.db" that says where its register is, since the suite
// knows a case folder by that file.
//
// The suite's statements run as they are sent. What differs between the two dialects for them
// is settled once in the session and the tables instead:
//  - texts between apostrophes keep their backslashes (standard_conforming_strings on), so
//    folders are stored as written;
//  - texts sort and compare by their bytes (the columns collate "C"), as SQLite's do;
//  - a truth value comes back as 1 or 0, and whole numbers and reals bare, as SQLite gives them.
// One connection serves every register; each statement runs alone, in a transaction of its own,
// and is answered only after its transaction has committed.
#pragma once

#include <libpq-fe.h>

#include <map>
#include <string>

#include "register_store.h"

namespace tray {

class PgStore : public RegisterStore {
 public:
  // `conninfo`: a libpq connection string without password (see server_address.h).
  explicit PgStore(std::string conninfo);
  ~PgStore() override;
  PgStore(const PgStore&) = delete;
  PgStore& operator=(const PgStore&) = delete;

  OpenedRegister open(const std::wstring& folder, bool central) override;

 private:
  friend class PgDatabase;
  StatementResult run(const std::string& schema, std::wstring_view statement);

  bool connected();
  void readWhileIdle();
  bool connect(std::wstring& why);
  bool useSchema(const std::string& schema);
  std::wstring lostConnection() const;
  void disconnect();

  std::string conninfo_;
  std::optional<std::wstring> fault_;  // why the connection string cannot be used
  PGconn* conn_ = nullptr;
  std::string searchPath_;  // the schema the session now names its tables in
  std::map<std::wstring, std::string> schemas_;  // folder key -> its schema, made on this server
};

}  // namespace tray
