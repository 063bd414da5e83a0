// PostgreSQL registers through libpq.
#include "pg_store.h"

#include <poll.h>

#include <cstdlib>
#include <cwctype>
#include <memory>

#include "pg_dialect.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "server_address.h"

namespace tray {

namespace {

// The advisory lock every tray on the server takes while it makes a register, so that two
// workstations opening a new folder at once make it once.
constexpr const char* kMakeRegisterLock = "select pg_advisory_xact_lock(4928143237406089761)";

struct ResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

std::string identifier(PGconn* conn, const std::string& name) {
  char* quoted = PQescapeIdentifier(conn, name.c_str(), name.size());
  std::string out = quoted ? quoted : "";
  PQfreemem(quoted);
  return out;
}

std::string literal(PGconn* conn, const std::string& text) {
  char* quoted = PQescapeLiteral(conn, text.c_str(), text.size());
  std::string out = quoted ? quoted : "''";
  PQfreemem(quoted);
  return out;
}

std::wstring trimmedMessage(const char* message) {
  std::wstring text = plat::fromUtf8(message ? message : "");
  while (!text.empty() && std::iswspace(text.back())) text.pop_back();
  return text;
}

// True for a statement that only reads: sending it again after a lost connection does no harm.
bool onlyReads(std::wstring_view statement) {
  std::size_t at = 0;
  while (at < statement.size() && std::iswspace(statement[at])) ++at;
  std::wstring word;
  while (at < statement.size() && std::iswalpha(statement[at])) word += std::towlower(statement[at++]);
  return word == L"select";
}

// Commands after which the session's settings may no longer be ours.
bool changesSettings(const char* tag) {
  std::string t = tag ? tag : "";
  return t.rfind("SET", 0) == 0 || t.rfind("RESET", 0) == 0 || t.rfind("DISCARD", 0) == 0;
}

Field fieldOf(const PGresult* r, int row, int column) {
  if (PQgetisnull(r, row, column)) return std::monostate{};
  const char* value = PQgetvalue(r, row, column);
  switch (PQftype(r, column)) {
    case 20: case 21: case 23: case 26:  // int8, int2, int4, oid
      return std::strtoll(value, nullptr, 10);
    case 16:  // bool
      return (long long)(value[0] == 't');
    case 700: case 701: case 1700:  // float4, float8, numeric
      return std::strtod(value, nullptr);
    default:
      return plat::fromUtf8(value);
  }
}

// The folder's "KCAD.db", when it has none: a note of where its register is.
void leaveRegisterNote(const std::wstring& folder, const std::wstring& server, const std::string& schema) {
  std::wstring name = folder + L"KCAD.db";
  if (plat::resolve(name)) return;
  auto file = plat::resolveForCreate(name);
  if (!file) return;
  std::wstring text = L"KORA CAD 案件資料庫\r\n"
                      L"本目錄的圖檔資料存放在 PostgreSQL 伺服器上，不在此檔中。\r\n"
                      L"伺服器: " + server + L"\r\n"
                      L"結構描述 (schema): " + plat::fromUtf8(schema) + L"\r\n";
  plat::writeFileAtomically(*file, plat::fromWide(plat::ansiCodePage(), text));
}

}  // namespace

class PgDatabase : public RegisterDatabase {
 public:
  PgDatabase(PgStore& store, std::string schema) : store_(store), schema_(std::move(schema)) {}
  StatementResult run(std::wstring_view statement) override { return store_.run(schema_, statement); }

 private:
  PgStore& store_;
  std::string schema_;
};

PgStore::PgStore(std::string conninfo) : conninfo_(std::move(conninfo)) {
  fault_ = serverAddressFault(conninfo_);
}

PgStore::~PgStore() { disconnect(); }

void PgStore::disconnect() {
  if (conn_) PQfinish(conn_);
  conn_ = nullptr;
  searchPath_.clear();
  schemas_.clear();
}

// A server that ended the session while the tray was idle (a restart) has said so and closed the
// socket: reading what waits there finds the connection closed before a statement is sent on it.
void PgStore::readWhileIdle() {
  for (int reads = 0; reads < 4 && connected(); ++reads) {
    pollfd socket{PQsocket(conn_), POLLIN, 0};
    if (::poll(&socket, 1, 0) <= 0 || !PQconsumeInput(conn_)) return;
  }
}

bool PgStore::connected() { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

std::wstring PgStore::lostConnection() const {
  return serverDescription(conninfo_) + L"\n" +
         trimmedMessage(conn_ ? PQerrorMessage(conn_) : "connection lost");
}

bool PgStore::connect(std::wstring& why) {
  readWhileIdle();
  if (connected()) return true;
  if (fault_) {
    why = *fault_;
    return false;
  }
  disconnect();
  // Given up before the host gives up on the tray (10 s). The installation's string may set its
  // own timeout; it cannot change the encoding.
  const char* keywords[] = {"connect_timeout", "application_name", "dbname", "client_encoding", nullptr};
  const char* values[] = {"5", "kcApp", conninfo_.c_str(), "UTF8", nullptr};
  conn_ = PQconnectdbParams(keywords, values, 1);
  if (PQstatus(conn_) != CONNECTION_OK) {
    why = lostConnection();
    disconnect();
    return false;
  }
  Result set(PQexec(conn_, "set standard_conforming_strings = on; set client_min_messages = warning"));
  if (PQresultStatus(set.get()) != PGRES_COMMAND_OK) {
    why = lostConnection();
    disconnect();
    return false;
  }
  return true;
}

bool PgStore::useSchema(const std::string& schema) {
  if (searchPath_ == schema) return true;
  Result set(PQexec(conn_, ("set search_path to " + identifier(conn_, schema)).c_str()));
  if (PQresultStatus(set.get()) != PGRES_COMMAND_OK) return false;
  searchPath_ = schema;
  return true;
}

OpenedRegister PgStore::open(const std::wstring& folder, bool central) {
  std::wstring why;
  if (!connect(why)) return {nullptr, why};
  auto made = schemas_.find(folder);
  if (made != schemas_.end()) return {std::make_unique<PgDatabase>(*this, made->second), std::nullopt};

  std::string key = plat::utf8(folder);
  const char* params[] = {key.c_str()};
  Result named(PQexecParams(conn_, "select 'kc_' || md5($1)", 1, nullptr, params, nullptr, nullptr, 0));
  if (PQresultStatus(named.get()) != PGRES_TUPLES_OK) {
    if (!connected()) return {nullptr, lostConnection()};
    return {};
  }
  std::string schema = PQgetvalue(named.get(), 0, 0);
  std::string s = identifier(conn_, schema);
  std::string make = std::string("begin;") + kMakeRegisterLock + ";" +
                     "create schema if not exists " + s + ";" +
                     "comment on schema " + s + " is " + literal(conn_, key) + ";" +
                     "create table if not exists " + s + ".project (dir text collate \"C\","
                     " client text collate \"C\", project text collate \"C\");" +
                     "create table if not exists " + s + ".drawing (file text collate \"C\","
                     " drawing text collate \"C\", dwgno text collate \"C\", design text collate \"C\","
                     " drawn text collate \"C\", scale integer, cdate text collate \"C\");";
  if (central)
    make += "insert into " + s + ".project select 'DBF_Ver', '" + plat::utf8(kRegisterFormat) +
            "', '' where not exists (select 1 from " + s + ".project where dir = 'DBF_Ver');";
  make += "commit;";
  Result done(PQexec(conn_, make.c_str()));
  bool ok = PQresultStatus(done.get()) == PGRES_COMMAND_OK;
  if (!connected()) return {nullptr, lostConnection()};
  if (!ok) {
    Result(PQexec(conn_, "rollback"));
    return {};
  }
  schemas_[folder] = schema;
  leaveRegisterNote(folder, serverDescription(conninfo_), schema);
  return {std::make_unique<PgDatabase>(*this, schema), std::nullopt};
}

StatementResult PgStore::run(const std::string& schema, std::wstring_view statement) {
  StatementResult result;
  std::string text = plat::utf8(postgresStatement(statement));
  Result r;
  // A connection found dead before the statement went out is made again at once; after it, only
  // a statement that reads is sent again, since a write may have been done.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::wstring why;
    if (!connect(why)) {
      result.serverAway = true;
      result.error = why;
      return result;
    }
    if (!useSchema(schema)) {
      if (connected()) {
        result.error = trimmedMessage(PQerrorMessage(conn_));
        return result;
      }
      continue;
    }
    // The extended protocol takes exactly one statement.
    r.reset(PQexecParams(conn_, text.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (connected()) break;
    if (attempt > 0 || !onlyReads(statement)) {
      result.serverAway = true;
      result.error = lostConnection();
      disconnect();
      return result;
    }
  }
  if (!connected()) {
    result.serverAway = true;
    result.error = lostConnection();
    disconnect();
    return result;
  }
  if (changesSettings(PQcmdStatus(r.get()))) searchPath_.clear();
  if (PQtransactionStatus(conn_) != PQTRANS_IDLE) {
    // A statement that began a transaction would hold every later one in it.
    Result(PQexec(conn_, "rollback"));
    result.error = L"a statement may not leave a transaction open";
    return result;
  }
  switch (PQresultStatus(r.get())) {
    case PGRES_TUPLES_OK: {
      int columns = PQnfields(r.get());
      result.query = columns > 0;
      for (int i = 0, n = PQntuples(r.get()); i < n; ++i) {
        Row row;
        for (int c = 0; c < columns; ++c) row.push_back(fieldOf(r.get(), i, c));
        result.rows.push_back(std::move(row));
      }
      result.ok = true;
      break;
    }
    case PGRES_COMMAND_OK: result.ok = true; break;
    case PGRES_EMPTY_QUERY: result.error = L"no statement"; break;
    default: result.error = trimmedMessage(PQresultErrorMessage(r.get())); break;
  }
  return result;
}

}  // namespace tray
