// The tray's requests on both storages (SQLite files, a PostgreSQL server): new registers and the
// central register's mark, the current register of each host, one statement per request,
// folder-named tables, and the rows of queries in the result file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "platform/files.h"
#include "pg_server.h"
#include "pg_store.h"
#include "platform/temp_machine.h"
#include "sqlite_store.h"
#include "tray_service.h"

namespace {

namespace fs = std::filesystem;

using traytest::Storage;

// Each test runs twice, once on SQLite files and once on a PostgreSQL server started for that test
// alone.
class TrayRequests : public ::testing::TestWithParam<Storage> {
 protected:
  void SetUp() override {
    // The requests' "C:\" folders land on this machine's drive, as the KCAD.db check in the first
    // test shows.
    for (auto f : {"KORA_CAD/Def", "job", "My Case"}) fs::create_directories(machine.drive() / f);
    if (GetParam() == Storage::Postgres) {
      try {
        server = std::make_unique<traytest::PgServer>();
      } catch (const std::exception& e) {
        // FAIL() returns from SetUp, so a server that cannot start fails the test instead of
        // running it without a store.
        FAIL() << e.what();
      }
      store = std::make_unique<tray::PgStore>(server->conninfo());
    } else {
      store = std::make_unique<tray::SqliteStore>();
    }
    service = std::make_unique<tray::TrayService>(
        *store, tray::TrayService::Settings{
                    .installationRoot = [] { return std::optional<std::wstring>(L"C:\\KORA_CAD\\"); },
                    .resultFile = [this]() -> std::optional<fs::path> {
                      return machine.drive() / "KORA_CAD/Def/KCAD.OUT";
                    }});
  }
  // The result file is read as bytes and decoded with code page 950. "(missing)" tells an absent
  // file apart from an empty one.
  std::wstring resultText() {
    std::ifstream in(machine.drive() / "KORA_CAD/Def/KCAD.OUT", std::ios::binary);
    if (!in) return L"(missing)";
    std::ostringstream s;
    s << in.rdbuf();
    return plat::toWide(950, s.str());
  }
  long long ask(int host, const std::wstring& request) {
    auto answer = service->handle(host, request);
    // -99 marks a request that got no answer; it is neither a row count nor kStatementFailed.
    return answer ? *answer : -99;
  }

  plat::TempMachine machine;
  std::unique_ptr<traytest::PgServer> server;
  std::unique_ptr<tray::RegisterStore> store;
  std::unique_ptr<tray::TrayService> service;
};

TEST_P(TrayRequests, NewRegistersHaveTheirTablesAndTheCentralOneItsMark) {
  EXPECT_FALSE(service->handle(1, L"open c:/kora_cad"));  // open gets no answer
  EXPECT_TRUE(fs::exists(machine.drive() / "KORA_CAD/KCAD.db"));
  EXPECT_EQ(ask(1, L"select dir,client from project"), 1);
  // Text values are quoted, numbers are bare, and every line ends with CRLF.
  EXPECT_EQ(resultText(), L"1 \"DBF_Ver\" \"2\"\r\n");
  EXPECT_EQ(ask(1, L"select * from drawing"), 0);
  // A query with no rows still rewrites the file, so nothing from the last query stays behind.
  EXPECT_EQ(resultText(), L"");  // no rows: an empty file, never an old one

  service->handle(1, L"open C:\\job\\");
  EXPECT_EQ(ask(1, L"select count(*) from project"), 1);
  EXPECT_EQ(resultText(), L"1 0\r\n");  // a case register has no mark
  EXPECT_EQ(ask(1, L"insert into drawing values('A1','平面圖','A-01','','林',100,'2024/01/02')"), 0);
  EXPECT_EQ(ask(1, L"select file,drawing,dwgno,scale,cdate,drawn from drawing where scale>=0"), 1);
  EXPECT_EQ(resultText(), L"1 \"A1\" \"平面圖\" \"A-01\" 100 \"2024/01/02\" \"林\"\r\n");
}

TEST_P(TrayRequests, EachHostHasItsOwnCurrentRegister) {
  service->handle(1, L"open C:\\KORA_CAD\\");
  service->handle(2, L"open C:\\job\\");
  // Host 1 writes the central register and host 2 the job register, with neither selection
  // disturbing the other.
  EXPECT_EQ(ask(1, L"insert into project values('C:\\job\\','王','一')"), 0);
  EXPECT_EQ(ask(2, L"insert into drawing values('B','','','','',1,'')"), 0);
  EXPECT_EQ(ask(1, L"select dir from project where dir <> 'DBF_Ver'"), 1);
  EXPECT_EQ(ask(2, L"select file from drawing"), 1);
  EXPECT_EQ(service->currentFolder(2), L"C:\\JOB\\");
  service->handle(2, L"close");
  EXPECT_EQ(ask(2, L"select file from drawing"), tray::kStatementFailed);  // nothing selected
  // Host 3 never opened anything.
  EXPECT_EQ(ask(3, L"select 1"), tray::kStatementFailed);
  service->handle(1, L"open C:\\nowhere\\");  // a folder that does not exist selects nothing
  EXPECT_EQ(ask(1, L"select 1"), tray::kStatementFailed);
}

TEST_P(TrayRequests, ExactlyOneStatementRunsPerRequest) {
  service->handle(1, L"open C:\\KORA_CAD\\");
  // These are several statements, an empty request, only separators, only a comment, and an error;
  // each is refused.
  for (const wchar_t* refused :
       {L"delete from project; drop table project",
        L"insert into project values('x','','');insert into project values('y','','')", L"",
        L"  ;  ", L"-- nothing", L"select nonsense from nowhere"})
    EXPECT_EQ(ask(1, refused), tray::kStatementFailed) << plat::utf8(refused);
  EXPECT_EQ(ask(1, L"select count(*) from project;"), 1);  // one statement and its semicolon
  // The count of 1 is the central mark row alone, so neither the delete nor the two inserts ran.
  EXPECT_EQ(resultText(), L"1 1\r\n");  // nothing of the refused ones ran
}

TEST_P(TrayRequests, ATableNamedWithItsFolderUsesThatFoldersRegister) {
  service->handle(1, L"open C:\\My Case\\");
  ask(1, L"insert into drawing values('gone','','','','',1,'')");
  ask(1, L"insert into drawing values('kept','','','','',1,'')");
  service->handle(1, L"open C:\\KORA_CAD\\");
  // The folder contains a space, and the statement's table still resolves to that folder's
  // register.
  EXPECT_EQ(ask(1, L"delete from C:\\My Case\\drawing where file='gone'"), 0);
  EXPECT_EQ(service->currentFolder(1), L"C:\\KORA_CAD\\");  // the selection stays
  service->handle(1, L"open C:\\My Case\\");
  EXPECT_EQ(ask(1, L"select file from drawing"), 1);
  EXPECT_EQ(resultText(), L"1 \"kept\"\r\n");
}

INSTANTIATE_TEST_SUITE_P(Storages, TrayRequests,
                         ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         [](const auto& info) { return traytest::storageName(info.param); });

}  // namespace
