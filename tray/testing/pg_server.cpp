// The test server.
#include "pg_server.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "platform/codepage.h"
#include "server_address.h"

namespace traytest {

namespace fs = std::filesystem;

namespace {

// The role that initdb makes and that conninfo connects as.
constexpr const char* kUser = "kora";
constexpr const char* kPassword = "kora-test-secret";

// The newest PostgreSQL server programs: Debian keeps them in /usr/lib/postgresql/<version>/bin.
fs::path serverPrograms() {
  // Takes the highest numeric version folder that has bin/initdb. atoi reads a non-numeric name as
  // 0, which still beats having no folder at all.
  fs::path best;
  int bestVersion = -1;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    int version = std::atoi(entry.path().filename().c_str());
    if (version > bestVersion && fs::exists(entry.path() / "bin" / "initdb")) {
      best = entry.path() / "bin";
      bestVersion = version;
    }
  }
  if (best.empty())
    throw std::runtime_error(
        "no PostgreSQL server programs in /usr/lib/postgresql/*/bin (scripts/deps.sh installs the "
        "Debian package postgresql)");
  return best;
}

}  // namespace

// When root runs the test, every server program runs as the user postgres.
PgServer::PgServer() : bin_(serverPrograms()), asPostgres_(::geteuid() == 0) {
  std::string dir = (fs::temp_directory_path() / "kcpg-XXXXXX").string();
  if (!::mkdtemp(dir.data())) throw std::runtime_error("cannot make the server's folder");
  folder_ = dir;
  // mkdtemp makes the folder owner-only. Opening it to group and others lets users other than its
  // owner reach the socket and pgpass inside.
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  // Holds the password only for initdb, and is removed as soon as initdb has run.
  std::ofstream(folder_ / "pwfile") << kPassword << "\n";
  uid_t owner = ::geteuid();
  gid_t group = ::getegid();
  if (asPostgres_) {
    passwd* pw = ::getpwnam("postgres");
    if (!pw) throw std::runtime_error("running as root, but there is no user postgres to run the server");
    owner = pw->pw_uid;
    group = pw->pw_gid;
    if (::chown(folder_.c_str(), owner, group) != 0 ||
        ::chown((folder_ / "pwfile").c_str(), owner, group) != 0)
      throw std::runtime_error("cannot give the server's folder to the user postgres");
  }

  // The watcher: when the write end of its pipe closes — this object gone, or the program ended
  // however it ended — it stops the server and removes the folder.
  int ends[2];
  // O_CLOEXEC keeps the write end out of every exec'd child, the watcher's shell included.
  // Otherwise a child would keep the pipe open and cat would never see its end.
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make the watcher's pipe");
  // cat blocks until every write end is closed. The server is then stopped at once and the folder
  // removed.
  std::string cleanup = "cat >/dev/null; " +
                        std::string(asPostgres_ ? "runuser -u postgres -- " : "") + (bin_ / "pg_ctl").string() +
                        " -D " + (folder_ / "data").string() + " -m immediate stop >/dev/null 2>&1; rm -rf " +
                        folder_.string();
  watcher_ = ::fork();
  // The watcher runs in its own session with the pipe's read end as its standard input.
  if (watcher_ == 0) {
    ::setsid();
    ::dup2(ends[0], 0);
    ::execl("/bin/sh", "sh", "-c", cleanup.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[0]);
  watcherPipe_ = ends[1];

  // Clients may connect only through the local socket with a SCRAM password, and TCP connections
  // are rejected.
  run((bin_ / "initdb").string() + " -D " + (folder_ / "data").string() + " -U " + kUser +
      " --pwfile=" + (folder_ / "pwfile").string() +
      " --auth-local=scram-sha-256 --auth-host=reject --no-sync -E UTF8 --locale=C.UTF-8");
  {
    std::ofstream conf(folder_ / "data" / "postgresql.conf", std::ios::app);
    // Without TCP the port only names the socket file in this folder, so servers of parallel tests
    // do not clash.
    conf << "listen_addresses = ''\n"
         << "unix_socket_directories = '" << folder_.string() << "'\n"
         << "fsync = off\nmax_connections = 40\nshared_buffers = 16MB\n"
         // A query whose tray was killed ends within a second, not when it would have.
         << "client_connection_check_interval = 1000\n";
  }
  fs::remove(folder_ / "pwfile");
  // libpq reads a password file only when nobody else can.
  std::ofstream(folder_ / "pgpass") << folder_.string() << ":5432:*:" << kUser << ":" << kPassword << "\n";
  fs::permissions(folder_ / "pgpass", fs::perms::owner_read | fs::perms::owner_write);
  if (asPostgres_ && ::chown((folder_ / "pgpass").c_str(), ::geteuid(), ::getegid()) != 0)
    throw std::runtime_error("cannot keep the password file");
  start();
}

PgServer::~PgServer() {
  try {
    // The server is stopped without throwing from the destructor. Closing the pipe then lets the
    // watcher remove the folder, and waitpid returns only once it has done so.
    stop();
  } catch (const std::exception&) {
  }
  if (watcherPipe_ >= 0) ::close(watcherPipe_);
  if (watcher_ > 0) ::waitpid(watcher_, nullptr, 0);
}

std::string PgServer::conninfo() const {
  // A host that is a folder path means a Unix socket. No password appears, so serverAddressFault
  // accepts the string.
  return "host=" + folder_.string() + " port=5432 user=" + kUser +
         " dbname=postgres passfile=" + (folder_ / "pgpass").string();
}

void PgServer::start() {
  // -w waits up to 60 seconds for the server to accept connections. server.log is what run shows
  // on failure.
  run((bin_ / "pg_ctl").string() + " -D " + (folder_ / "data").string() + " -l " +
      (folder_ / "server.log").string() + " -w -t 60 start");
}

void PgServer::stop() {
  // The server is stopped only while its postmaster.pid shows it running, so calling stop twice
  // does no harm.
  if (fs::exists(folder_ / "data" / "postmaster.pid"))
    run((bin_ / "pg_ctl").string() + " -D " + (folder_ / "data").string() + " -m fast -w stop");
}

std::string PgServer::run(const std::string& command) const {
  // The command runs through the shell with stderr merged into stdout. A non-zero exit throws with
  // that output and the whole server log.
  std::string line = (asPostgres_ ? "runuser -u postgres -- " : "") + command + " 2>&1";
  std::FILE* pipe = ::popen(line.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  int status = ::pclose(pipe);
  if (status != 0) {
    std::string log;
    std::ifstream in(folder_ / "server.log");
    std::getline(in, log, '\0');
    throw std::runtime_error("the test's PostgreSQL server: `" + line + "` failed:\n" + output + log);
  }
  return output;
}

std::string storageName(Storage storage) { return storage == Storage::Sqlite ? "SQLite" : "PostgreSQL"; }

std::unique_ptr<PgServer> keepRegistersOn(Storage storage) {
  // For SQLite the empty string removes the record's value, so the tray falls back to SQLite
  // files. The caller must keep the returned server alive while the trays use it.
  auto server = storage == Storage::Postgres ? std::make_unique<PgServer>() : nullptr;
  if (!tray::nameRegisterServer(server ? server->conninfo() : ""))
    throw std::runtime_error("cannot write the installation record");
  return server;
}

}  // namespace traytest
