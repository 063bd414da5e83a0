// A PostgreSQL server of a test's own, and the table of storages the register tests run on.
//
// The server lives in a temporary folder: initdb and pg_ctl of the Debian packages, a Unix socket
// in that folder and no TCP port, a password the client takes from a password file only. It is
// stopped and its folder removed when the object goes, and by a watcher process when the test
// program ends any other way (a crash, a timeout), so no server outlives its test. initdb and
// postgres refuse to run as root: as root, the server runs as the user "postgres".
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace traytest {

class PgServer {
 public:
  // Starts the server; throws std::runtime_error saying why it cannot.
  PgServer();
  ~PgServer();
  PgServer(const PgServer&) = delete;
  PgServer& operator=(const PgServer&) = delete;

  // The connection string for the tray: socket folder, user, database and password file; never
  // the password itself.
  std::string conninfo() const;
  // Stops the server (its data stays) and starts it again, for tests of a server that goes away.
  void stop();
  void start();

 private:
  std::string run(const std::string& command) const;  // as the server's user; the output or throws

  std::filesystem::path folder_;
  std::filesystem::path bin_;
  bool asPostgres_ = false;
  pid_t watcher_ = -1;
  int watcherPipe_ = -1;
};

// The storages the register's tests are run on.
enum class Storage { Sqlite, Postgres };
std::string storageName(Storage storage);
inline void PrintTo(Storage storage, std::ostream* out) { *out << storageName(storage); }

// Puts the open machine's registers on `storage`, before its tray starts: for PostgreSQL a server
// is started and named (and returned), for SQLite none. Throws std::runtime_error saying why the
// server cannot start.
std::unique_ptr<PgServer> keepRegistersOn(Storage storage);

}  // namespace traytest
