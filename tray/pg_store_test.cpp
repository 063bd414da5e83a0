// The registers on a PostgreSQL server: the suite's statements give the same answers and result
// files as on SQLite, a server that goes away is reported once and retried, the server's address
// never carries a password, and two trays on one server share their registers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "pg_server.h"
#include "pg_store.h"
#include "platform/codepage.h"
#include "platform/temp_machine.h"
#include "server_address.h"
#include "sqlite_store.h"
#include "tray_service.h"

namespace {

namespace fs = std::filesystem;
using traytest::PgServer;

std::unique_ptr<PgServer> startServer() {
  try {
    return std::make_unique<PgServer>();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    return nullptr;
  }
}

std::wstring fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return L"(missing)";
  std::ostringstream s;
  s << in.rdbuf();
  return plat::toWide(950, s.str());
}

// A machine with the installation's folders and a tray service on a store.
struct Workstation {
  explicit Workstation(tray::RegisterStore& store) : service(store, settings()) {
    for (auto f : {"KORA_CAD/Def", "job"}) fs::create_directories(machine.drive() / f);
  }
  tray::TrayService::Settings settings() {
    return {.installationRoot = [] { return std::optional<std::wstring>(L"C:\\KORA_CAD\\"); },
            .resultFile = [this]() -> std::optional<fs::path> { return machine.drive() / "KORA_CAD/Def/KCAD.OUT"; }};
  }
  // The answer to a request ("none": no answer), and a query's result file.
  std::wstring ask(const std::wstring& request) {
    auto answer = service.handle(1, request);
    for (auto& notice : service.takeNotices()) told.push_back(notice);
    std::wstring text = answer ? std::to_wstring(*answer) : L"none";
    if (answer && *answer > 0) text += L" " + fileText(machine.drive() / "KORA_CAD/Def/KCAD.OUT");
    return text;
  }
  plat::TempMachine machine;
  std::vector<std::wstring> told;
  tray::TrayService service;
};

// Every statement the suite sends, and the values it meets, on both storages: the same counts and
// the same result files.
TEST(PgStore, TheSuitesStatementsAnswerAsOnSqlite) {
  const wchar_t* requests[] = {
      L"open C:\\job\\",
      L"insert into drawing values('','甲公司','住宅','','',-1,'PROJECT')",
      L"insert into drawing values('A1','平面圖','A-01','','林',100,'2024/01/02')",
      L"insert into drawing values('b2','Plan','a-02','','Lee','50','2024/01/03')",  // a number as text
      L"insert into drawing values('B3','立面圖',null,'','陳',0,'')",
      L"insert into drawing values('C4',null,'B-01','','',200,'2024/02/01')",
      L"select drawing,dwgno,design,drawn from drawing where scale=-1",  // "=-" is two operators
      // Sorted by bytes (upper case first, then Chinese), absent values first, as SQLite sorts.
      L"select file,drawing,dwgno,scale,cdate,drawn from drawing where scale>=0 order by file",
      L"select file,drawing,dwgno,scale,cdate,drawn from drawing where scale>=0 order by drawing",
      L"select file,drawing,dwgno,scale,cdate,drawn from drawing where scale>=0 order by dwgno",
      L"select file,drawing,dwgno,scale,cdate,drawn from drawing where scale>=0 order by scale",
      L"update drawing set drawing='乙公司',dwgno='辦公',design='大樓',drawn='' where cdate='PROJECT' and scale = -1",
      L"select drawing,dwgno,design,drawn from drawing where scale=-1",
      L"select 1=1, 1<>1, 2.5, 7, count(*) from drawing",  // truth values as 1 and 0
      L"delete from C:\\job\\drawing where file='B3'",
      L"select count(*) from drawing",
      L"open C:\\KORA_CAD\\",
      L"insert into project values('C:\\job\\','王大明','住宅')",  // backslashes kept as written
      L"insert into project values('C:/slash/','O''Brien','Tom''s')",
      L"insert into project values('','','')",
      L"select dir,client,project from project where dir <> '' and dir <> 'DBF_Ver' order by client",
      // LIKE: ASCII letters in either case, backslashes as plain characters, "_" one character.
      L"select dir from project where dir like 'c:\\JOB\\'",
      L"select dir from project where dir not like '%\\' and client like '_''brien'",
      L"select dir from project where project like '住%' or dir like 'x''like''y'",
      L"update project set client='甲', project='乙' where dir='C:/slash/'",
      L"delete from project where dir='C:\\job\\'",
      L"select dir,client,project from project where dir <> '' and dir <> 'DBF_Ver' order by dir",
      L"select * from project order by dir",
      L"select nonsense from nowhere",
  };
  auto answers = [&](tray::RegisterStore& store) {
    Workstation w(store);
    std::vector<std::wstring> out;
    for (const wchar_t* r : requests) out.push_back(w.ask(r));
    return out;
  };
  tray::SqliteStore sqlite;
  auto expected = answers(sqlite);
  auto server = startServer();
  ASSERT_TRUE(server);
  tray::PgStore pg(server->conninfo());
  auto got = answers(pg);
  for (std::size_t i = 0; i < std::size(requests); ++i)
    EXPECT_EQ(plat::utf8(got[i]), plat::utf8(expected[i])) << plat::utf8(requests[i]);
  EXPECT_EQ(plat::utf8(expected[7]),
            plat::utf8(L"4 1 \"A1\" \"平面圖\" \"A-01\" 100 \"2024/01/02\" \"林\"\r\n"
                       L"2 \"B3\" \"立面圖\" \"\" 0 \"\" \"陳\"\r\n"
                       L"3 \"C4\" \"\" \"B-01\" 200 \"2024/02/01\" \"\"\r\n"
                       L"4 \"b2\" \"Plan\" \"a-02\" 50 \"2024/01/03\" \"Lee\"\r\n"));
}

TEST(PgStore, AServerAwayIsToldOnceAndTriedAgainAtEachRequest) {
  auto server = startServer();
  ASSERT_TRUE(server);
  tray::PgStore store(server->conninfo());
  Workstation w(store);
  EXPECT_EQ(w.ask(L"open C:\\KORA_CAD\\"), L"none");
  EXPECT_EQ(w.ask(L"insert into project values('C:\\job\\','甲','一')"), L"0");
  server->stop();
  EXPECT_EQ(w.ask(L"select count(*) from project"), L"none");  // as a tray that does not answer
  EXPECT_EQ(w.ask(L"insert into project values('C:\\lost\\','','')"), L"none");
  w.ask(L"open C:\\job\\");  // stays selected: the next request tries it again
  ASSERT_EQ(w.told.size(), 1u);
  EXPECT_NE(w.told[0].find(L"無法連線到案件資料庫伺服器"), std::wstring::npos);
  EXPECT_EQ(w.told[0].find(L"kora-test-secret"), std::wstring::npos);
  // Nothing fell back to a file of the folder.
  EXPECT_FALSE(fs::exists(w.machine.drive() / "job/KCAD.db"));

  server->start();
  EXPECT_EQ(w.ask(L"select count(*) from drawing"), L"1 1 0\r\n");
  EXPECT_TRUE(fs::exists(w.machine.drive() / "job/KCAD.db"));  // the note of where it is
  w.ask(L"open C:\\KORA_CAD\\");
  EXPECT_EQ(w.ask(L"select dir from project where dir <> 'DBF_Ver'"), L"1 1 \"C:\\job\\\"\r\n");
  server->stop();
  EXPECT_EQ(w.ask(L"select 1"), L"none");
  EXPECT_EQ(w.told.size(), 2u);  // a new outage is told again

  // A server restarted while the tray was idle is no outage: even a write goes through.
  server->start();
  EXPECT_EQ(w.ask(L"insert into project values('C:\\one\\','','')"), L"0");
  server->stop();
  server->start();
  EXPECT_EQ(w.ask(L"insert into project values('C:\\two\\','','')"), L"0");
  EXPECT_EQ(w.told.size(), 2u);
}

TEST(PgStore, TheServersAddressNeverCarriesAPassword) {
  struct Case {
    const char* conninfo;
    bool fine;
  } cases[] = {
      {"host=/run/postgresql dbname=kcad", true},
      {"postgresql://office-db/kcad?sslmode=require", true},
      {"host=db user=kora passfile=/home/kora/.pgpass", true},
      {"host=db password=secret", false},
      {"postgresql://kora:secret@office-db/kcad", false},
      {"host=db dbname", false},  // not a connection string
  };
  for (auto& c : cases) {
    auto fault = tray::serverAddressFault(c.conninfo);
    EXPECT_EQ(!fault.has_value(), c.fine) << c.conninfo;
    if (fault) {
      EXPECT_EQ(fault->find(L"secret"), std::wstring::npos);
    }
  }
  EXPECT_EQ(tray::serverDescription("postgresql://kora:secret@office-db:5433/kcad"),
            L"user=kora dbname=kcad host=office-db port=5433");

  // A tray given one answers nothing, says why, and keeps no register of its own.
  tray::PgStore store("host=/nowhere password=secret");
  Workstation w(store);
  w.ask(L"open C:\\job\\");
  EXPECT_EQ(w.ask(L"select 1"), L"none");
  ASSERT_EQ(w.told.size(), 1u);
  EXPECT_NE(w.told[0].find(L"不可含密碼"), std::wstring::npos);
  EXPECT_EQ(w.told[0].find(L"secret"), std::wstring::npos);
  EXPECT_FALSE(fs::exists(w.machine.drive() / "job/KCAD.db"));
}

TEST(PgStore, AStatementCannotHoldATransactionOpenOrRunTwo) {
  auto server = startServer();
  ASSERT_TRUE(server);
  tray::PgStore store(server->conninfo());
  Workstation w(store);
  w.ask(L"open C:\\job\\");
  EXPECT_EQ(w.ask(L"begin"), L"-1");
  EXPECT_EQ(w.ask(L"insert into drawing values('x','','','','',1,'')"), L"0");
  EXPECT_EQ(w.ask(L"select count(*) from drawing;"), L"1 1 1\r\n");
  EXPECT_EQ(w.ask(L"delete from drawing; drop table drawing"), L"-1");
  // A statement that changes the session's table path does not send the next ones astray.
  EXPECT_EQ(w.ask(L"set search_path to public"), L"0");
  EXPECT_EQ(w.ask(L"select file from drawing"), L"1 1 \"x\"\r\n");
}

TEST(PgStore, TwoTraysOnOneServerShareEveryRegister) {
  auto server = startServer();
  ASSERT_TRUE(server);
  // Two trays adding to the central register at once, each in its own folder's case register too.
  constexpr int kEach = 50;
  auto add = [&](const std::wstring& name) {
    tray::PgStore store(server->conninfo());
    for (int i = 0; i < kEach; ++i) {
      auto r = store.open(L"C:\\KORA_CAD\\", true);
      ASSERT_TRUE(r.database);
      auto done = r.database->run(L"insert into project values('C:\\" + name + std::to_wstring(i) + L"\\','','')");
      ASSERT_TRUE(done.ok) << plat::utf8(done.error);
    }
  };
  std::thread a(add, L"a"), b(add, L"b");
  a.join();
  b.join();
  tray::PgStore store(server->conninfo());
  auto central = store.open(L"C:\\KORA_CAD\\", true);
  ASSERT_TRUE(central.database);
  auto counted = central.database->run(L"select count(*), sum(case when dir = 'DBF_Ver' then 1 else 0 end) from project");
  ASSERT_TRUE(counted.ok);
  EXPECT_EQ(std::get<long long>(counted.rows[0][0]), 2 * kEach + 1);
  EXPECT_EQ(std::get<long long>(counted.rows[0][1]), 1);  // one format mark, however many made it
}

}  // namespace
