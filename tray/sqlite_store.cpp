// SQLite registers. A new register gets both tables, so that any folder can hold a case; the
// central one also gets its 'DBF_Ver' row. Other processes may hold the same file (the drafting
// programs of a later release, a second tray during its hand-over), so writers wait for a lock
// rather than fail at once.
#include "sqlite_store.h"

#include <sqlite3.h>

#include <cwctype>

#include "platform/codepage.h"
#include "platform/files.h"

namespace tray {

namespace {

constexpr int kBusyWaitMs = 5000;

constexpr const char* kSchema =
    "create table if not exists project (dir text, client text, project text);"
    "create table if not exists drawing (file text, drawing text, dwgno text, design text,"
    " drawn text, scale integer, cdate text);";

// True when nothing but blanks and semicolons follows a statement.
bool onlyTrailing(const char* tail) {
  for (; tail && *tail; ++tail)
    if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') return false;
  return true;
}

class SqliteDatabase : public RegisterDatabase {
 public:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  ~SqliteDatabase() override { sqlite3_close_v2(db_); }

  StatementResult run(std::wstring_view statement) override {
    StatementResult result;
    std::string text = plat::utf8(statement);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, text.c_str(), int(text.size()), &stmt, &tail) != SQLITE_OK) {
      result.error = plat::fromUtf8(sqlite3_errmsg(db_));
      return result;
    }
    if (!stmt || !onlyTrailing(tail)) {
      sqlite3_finalize(stmt);
      result.error = stmt ? L"more than one statement" : L"no statement";
      return result;
    }
    int columns = sqlite3_column_count(stmt);
    result.query = columns > 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      Row row;
      for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
          case SQLITE_INTEGER: row.emplace_back((long long)sqlite3_column_int64(stmt, i)); break;
          case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, i)); break;
          case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
          default:
            row.emplace_back(plat::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))
                    ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))
                    : ""));
        }
      }
      result.rows.push_back(std::move(row));
    }
    result.ok = rc == SQLITE_DONE;
    if (!result.ok) {
      result.error = plat::fromUtf8(sqlite3_errmsg(db_));
      result.rows.clear();
    }
    sqlite3_finalize(stmt);
    return result;
  }

 private:
  sqlite3* db_;
};

}  // namespace

OpenedRegister SqliteStore::open(const std::wstring& folder, bool central) {
  std::wstring name = folder + L"KCAD.db";
  auto file = plat::resolve(name);
  if (!file) file = plat::resolveForCreate(name);
  if (!file) return {};
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file->string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return {};
  }
  sqlite3_busy_timeout(db, kBusyWaitMs);
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return {};
  }
  auto database = std::make_unique<SqliteDatabase>(db);
  if (central) {
    // The mark of the register's format, once.
    auto marked = database->run(L"select count(*) from project where dir = 'DBF_Ver'");
    if (marked.ok && !marked.rows.empty() && std::get<long long>(marked.rows[0][0]) == 0)
      database->run(std::wstring(L"insert into project values('DBF_Ver', '") + kRegisterFormat +
                    L"', '')");
  }
  return {std::move(database), std::nullopt};
}

}  // namespace tray
