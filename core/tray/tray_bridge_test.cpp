// kcCore's tray bridge. Against a tray window of the test's own (the request's record, the
// answers it gives or withholds), and against the real tray program: its start from the
// installation copy, a round trip, a tray killed mid-request, its hand-over between hosts and
// its end with the last host.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "pg_server.h"
#include "platform/codepage.h"
#include "platform/copydata.h"
#include "platform/msgbox.h"
#include "platform/process_start.h"
#include "testing.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const wchar_t* kTrayTitle = L"KORA CAD 系統匣程式";
constexpr const wchar_t* kTrayMissing =
    L"因防毒軟體誤判刪除部份檔案，\n請參考KORA CAD網站常見問題之說明，排除問題後再次啟動CAD。";

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A tray window of the test's own: it records each request and replies as told.
class FakeTray {
 public:
  FakeTray()
      : port_(kTrayTitle, L"Fake", [this](const plat::PortMessage& m) {
          requests.push_back(m);
          if (reply) {
            auto receiver = plat::findMachineWindow(L"KORA CAD Commander", m.senderProcess);
            receiverSeen = receiver.has_value();
            if (receiver) plat::sendCopyData(*receiver, 0, {24, plat::utf16Bytes(*reply)}, 1000ms);
          }
          return std::intptr_t(1);
        }) {}
  std::vector<plat::PortMessage> requests;
  std::optional<std::wstring> reply;
  bool receiverSeen = false;

 private:
  plat::WindowPort port_;
};

// kcCore loaded on a machine whose tray program was taken away, so the test's own tray serves.
class BridgeWithoutTray : public kctest::HostTest {
 protected:
  BridgeWithoutTray() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    plat::scripted::forgetShellOpened();
    fs::remove(machine_->driveC() / "KORA_CAD/System/kcApp.ex_");
    ASSERT_TRUE(session().loadModule(L"kcCore"));
  }
};

TEST_F(BridgeWithoutTray, AMissingTrayProgramIsReportedAndTheSupportPageOpened) {
  auto& boxes = plat::scripted::shownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kTrayMissing);
  EXPECT_EQ(boxes[0].caption, L"KORA CAD訊息");
  EXPECT_EQ(boxes[0].flags, plat::MB_ICONWARNING | plat::MB_TOPMOST);
  EXPECT_EQ(plat::scripted::shellOpened(), std::vector<std::wstring>{L"https://www.koracad.com.tw/faq/"});
  // A request without a tray window: the same box, no web page, and sql answers 0.
  EXPECT_EQ(show(L"(sql \"select 1\")"), L"0");
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, kTrayMissing);
  EXPECT_EQ(plat::scripted::shellOpened().size(), 1u);
}

TEST_F(BridgeWithoutTray, RequestsAndTheirAnswers) {
  FakeTray tray;
  tray.reply = L"3";
  EXPECT_EQ(show(L"(sql \"select dir from project\")"), L"3");
  EXPECT_TRUE(tray.receiverSeen);
  ASSERT_EQ(tray.requests.size(), 1u);
  auto& request = tray.requests[0];
  EXPECT_EQ(request.message, plat::WM_COPYDATA);
  EXPECT_EQ(request.data.dwData, 24u);
  EXPECT_EQ(request.data.bytes.size(), 2 * 23 + 2u);  // n characters: cbData 2n + 2
  EXPECT_EQ(plat::textFromUtf16Bytes(request.data.bytes), L"select dir from project");
  // The receiver lives for one call only.
  EXPECT_FALSE(plat::findMachineWindow(L"KORA CAD Commander"));

  struct Case {
    std::optional<std::wstring> reply;
    const wchar_t* result;
  } cases[] = {
      {std::nullopt, L"0"},  // no answer
      {L"", L"0"},
      {L"12 rows", L"12"},
      {L"-1", L"-1"},  // the tray could not run the statement
      {L"x1", L"0"},
      {std::wstring(258, L'0') + L"7", L"7"},  // 259 characters: taken whole
      {std::wstring(259, L'0') + L"7", L"0"},  // 260: more than the buffer, not taken
  };
  for (auto& c : cases) {
    tray.reply = c.reply;
    EXPECT_EQ(show(L"(sql \"select 1\")"), c.result);
  }
}

TEST_F(BridgeWithoutTray, OpenCloseAndBadArguments) {
  FakeTray tray;
  tray.reply = L"5";  // open and close make no receiver: a reply finds none
  EXPECT_EQ(show(LR"x((open_db "C:\\案件\\一\\"))x"), L"nil");
  EXPECT_EQ(show(L"(close_db)"), L"nil");
  ASSERT_EQ(tray.requests.size(), 2u);
  EXPECT_EQ(plat::textFromUtf16Bytes(tray.requests[0].data.bytes), L"open C:\\案件\\一\\");
  EXPECT_FALSE(tray.receiverSeen);
  EXPECT_EQ(plat::textFromUtf16Bytes(tray.requests[1].data.bytes), L"close");
  takeOutput();
  EXPECT_EQ(show(L"(sql 5)"), L"nil");
  EXPECT_EQ(takeOutput(), L"參數錯誤.");
  EXPECT_EQ(show(L"(open_db)"), L"nil");
  EXPECT_EQ(tray.requests.size(), 2u);
}

// The real tray program, started by kcCore's init, on each storage of the registers.
class BridgeWithTray : public kctest::HostTest, public ::testing::WithParamInterface<traytest::Storage> {
 protected:
  BridgeWithTray() : HostTest(false) {}
  void prepareMachine() override {
    try {
      server_ = traytest::keepRegistersOn(GetParam());
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }
  void SetUp() override {
    HostTest::SetUp();
    fs::create_directories(machine_->driveC() / "job");
    ASSERT_TRUE(session().loadModule(L"kcCore"));
    eval(LR"x((setq kdir "C:\\KORA_CAD\\"))x");
  }
  int trayProcess() {
    auto tray = plat::findMachineWindow(kTrayTitle);
    return tray ? tray->process : 0;
  }
  // True once no tray holds the machine's tray lock, waiting at most `limit`.
  bool trayEnded(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    auto lock = machine_->root() / "windows" / "kcApp.lock";
    do {
      int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
      bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (fd >= 0) ::close(fd);
      if (free) return true;
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }
  std::string resultFile() { return fileBytes(machine_->driveC() / "KORA_CAD/Def/KCAD.OUT"); }

  std::unique_ptr<traytest::PgServer> server_;
};

TEST_P(BridgeWithTray, StartsFromItsInstallationCopyAndAnswers) {
  std::string program = fileBytes(machine_->driveC() / "KORA_CAD/System/kcApp.ex0");
  std::string copy = fileBytes(machine_->driveC() / "KORA_CAD/System/kcApp.ex_");
  ASSERT_EQ(program.size(), copy.size());
  EXPECT_EQ(program.substr(0, 3), "MZ\x90");
  EXPECT_NE(copy.substr(0, 3), "MZ\x90");
  EXPECT_EQ(program.substr(3), copy.substr(3));
  EXPECT_TRUE(plat::scripted::shownMessageBoxes().empty());
  ASSERT_NE(trayProcess(), 0);

  eval(LR"x((open_db kdir))x");
  EXPECT_EQ(show(LR"x((sql "insert into project values('C:\\job\\','王大明','住宅')"))x"), L"0");
  EXPECT_EQ(show(LR"x((sql "select dir,client,project from project where dir <> 'DBF_Ver'"))x"), L"1");
  EXPECT_EQ(plat::toWide(950, resultFile()), L"1 \"C:\\job\\\" \"王大明\" \"住宅\"\r\n");
  EXPECT_EQ(show(LR"x((sql "select dir from project where dir = 'none'"))x"), L"0");
  EXPECT_EQ(show(LR"x((sql "delete from project; drop table project"))x"), L"-1");
  EXPECT_EQ(show(LR"x((sql "select count(*) from project"))x"), L"1");
  EXPECT_EQ(resultFile(), "1 2\r\n");  // the marker row and the case: nothing was dropped
}

TEST_P(BridgeWithTray, ATrayKilledMidRequestCostsABoundedWaitAndComesBackWithTheNextHost) {
  int tray = trayProcess();
  ASSERT_NE(tray, 0);
  eval(LR"x((open_db kdir))x");
  std::thread killer([tray] {
    std::this_thread::sleep_for(300ms);
    ::kill(tray, SIGKILL);
  });
  auto start = std::chrono::steady_clock::now();
  // A statement that runs for a long time.
  EXPECT_EQ(show(LR"x((sql "with recursive c(x) as (select 1 union all select x+1 from c where x < 2000000000) select count(*) from c"))x"),
            L"0");
  killer.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // The next host start brings the tray back, and the register is whole. (A process killed on
  // a loaded machine may take a moment to be gone.)
  for (int i = 0; i < 250 && plat::processRunning(tray); ++i) std::this_thread::sleep_for(20ms);
  restartSession();
  ASSERT_TRUE(session().loadModule(L"kcCore"));
  EXPECT_NE(trayProcess(), 0);
  EXPECT_NE(trayProcess(), tray);
  eval(LR"x((open_db "C:\\KORA_CAD\\"))x");
  EXPECT_EQ(show(LR"x((sql "select dir from project"))x"), L"1");
}

TEST_P(BridgeWithTray, EndsOnRequestAndWithTheLastHost) {
  // Asked to close, it ends.
  ASSERT_NE(trayProcess(), 0);
  plat::sendPortMessage(*plat::findMachineWindow(kTrayTitle), plat::WM_CLOSE, 0, {}, 2000ms);
  EXPECT_TRUE(trayEnded(3000ms));
  // A kchost that starts it and goes: the tray goes with it.
  auto run = kctest::runProgram("kchost", {"--machine", machine_->root().string(), "--no-startup",
                                           "--load", "kcCore", "-e", "(open_db \"C:\\\\KORA_CAD\\\\\")",
                                           "-e", "(sql \"select 1\")"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "nil\n1\n");
  EXPECT_TRUE(trayEnded(3000ms));
}

TEST_P(BridgeWithTray, TwoHostsAtOnceEachKeepTheirOwnSelection) {
  // Each host switches between the central register and a case while inserting into the
  // central one; the tray keeps each host's selection apart, so no row goes astray.
  auto host = [this](const char* name) {
    std::string script = std::string("(setq i 0) (repeat 40 (open_db \"C:\\\\job\\\\\") ") +
                         "(sql \"select count(*) from drawing\") (open_db kdir) " +
                         "(sql (strcat \"insert into project values('" + name +
                         "', '', '\" (itoa (setq i (1+ i))) \"')\")))";
    return kctest::runProgram("kchost", {"--machine", machine_->root().string(), "--no-startup",
                                         "--load", "kcCore", "-e",
                                         "(setq kdir \"C:\\\\KORA_CAD\\\\\")", "-e", script});
  };
  kctest::ProgramRun a, b;
  std::thread first([&] { a = host("A"); });
  std::thread second([&] { b = host("B"); });
  first.join();
  second.join();
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(b.status, 0) << b.err;
  eval(LR"x((open_db kdir))x");
  EXPECT_EQ(show(LR"x((sql "select dir from project where dir = 'A'"))x"), L"40");
  EXPECT_EQ(show(LR"x((sql "select dir from project where dir = 'B'"))x"), L"40");
}

INSTANTIATE_TEST_SUITE_P(Storages, BridgeWithTray,
                         ::testing::Values(traytest::Storage::Sqlite, traytest::Storage::Postgres),
                         [](const auto& info) { return traytest::storageName(info.param); });

}  // namespace
