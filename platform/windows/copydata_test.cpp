// Window ports: finding a window by title across processes, WM_COPYDATA answered synchronously,
// a sender that still handles messages to its own windows while it waits, and bounded waits on
// receivers that die or hang.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "platform/codepage.h"
#include "platform/copydata.h"
#include "platform/files.h"
#include "platform/process_start.h"
#include "platform/temp_machine.h"

namespace {

using namespace std::chrono_literals;
using plat::CopyData;
using plat::PortMessage;
using plat::WindowPort;

CopyData textData(std::wstring_view text, std::uintptr_t code = 24) {
  return {code, plat::utf16Bytes(text)};
}

// A child process that publishes one window and serves it until it is killed.
class ChildWindow {
 public:
  ChildWindow(std::wstring title, plat::PortHandler handler) {
    pid_ = ::fork();
    if (pid_ == 0) {
      WindowPort port(title, L"Test", handler);
      for (;;) plat::handleNextPortMessage(1000ms);
    }
    // Wait for it to show.
    for (int i = 0; i < 500 && !plat::findMachineWindow(title, pid_); ++i) ::usleep(2000);
  }
  ~ChildWindow() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  int pid() const { return pid_; }

 private:
  pid_t pid_;
};

TEST(WindowPorts, FoundByTitleAndAnsweredWithinTheProcess) {
  plat::TempMachine machine;
  PortMessage seen;
  WindowPort port(L"KORA CAD 系統匣程式", L"Tray", [&](const PortMessage& m) {
    seen = m;
    return std::intptr_t(7);
  });
  ASSERT_TRUE(port.published());
  auto found = plat::findMachineWindow(L"KORA CAD 系統匣程式");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, port.handle());
  EXPECT_FALSE(plat::findMachineWindow(L"KORA CAD"));
  EXPECT_EQ(plat::sendCopyData(*found, 99, textData(L"open C:\\案件\\"), 1000ms), 7);
  EXPECT_EQ(seen.wParam, 99u);
  EXPECT_EQ(seen.data.dwData, 24u);
  EXPECT_EQ(seen.data.bytes.size(), 2 * 11 + 2u);  // n characters: (n + 1) x 2 bytes
  EXPECT_EQ(plat::textFromUtf16Bytes(seen.data.bytes), L"open C:\\案件\\");
}

TEST(WindowPorts, AnotherProcessAnswersAndCallsBackWhileTheSenderWaits) {
  plat::TempMachine machine;
  // The child answers a request by first sending the text back to the sender's receiver
  // window, as the tray program replies to the host.
  ChildWindow child(L"Echo", [](const PortMessage& m) -> std::intptr_t {
    auto receiver = plat::findMachineWindow(L"Receiver", m.senderProcess);
    if (!receiver) return -1;
    auto text = plat::textFromUtf16Bytes(m.data.bytes);
    plat::sendCopyData(*receiver, 0, textData(L"re:" + text, 0), 2000ms, plat::SendMode::Block);
    return std::intptr_t(text.size());
  });
  std::wstring reply;
  WindowPort receiver(L"Receiver", L"Test", [&](const PortMessage& m) {
    reply = plat::textFromUtf16Bytes(m.data.bytes);
    return std::intptr_t(1);
  });
  auto echo = plat::findMachineWindow(L"Echo");
  ASSERT_TRUE(echo);
  EXPECT_EQ(echo->process, child.pid());
  EXPECT_EQ(plat::sendCopyData(*echo, 0, textData(L"select 1"), 2000ms), 8);
  EXPECT_EQ(reply, L"re:select 1");
}

TEST(WindowPorts, AReceiverThatDiesOrHangsCostsABoundedWait) {
  plat::TempMachine machine;
  {
    ChildWindow dying(L"Dying", [](const PortMessage&) -> std::intptr_t { ::_exit(3); });
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(plat::sendCopyData(*plat::findMachineWindow(L"Dying"), 0, textData(L"x"), 5000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);  // the end of the line is seen
  }
  ChildWindow hanging(L"Hanging", [](const PortMessage&) -> std::intptr_t {
    ::pause();
    return 0;
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(plat::sendCopyData(*plat::findMachineWindow(L"Hanging"), 0, textData(L"x"), 300ms));
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 3000ms);
}

TEST(WindowPorts, WindowsOfEndedProcessesAreNotFound) {
  plat::TempMachine machine;
  int pid;
  {
    ChildWindow gone(L"Gone", [](const PortMessage&) { return std::intptr_t(0); });
    pid = gone.pid();
    EXPECT_TRUE(plat::findMachineWindow(L"Gone"));
  }
  // Killed without taking its port down: the entry it left is swept.
  EXPECT_FALSE(plat::findMachineWindow(L"Gone"));
  EXPECT_FALSE(std::filesystem::exists(machine.root() / "windows" / (std::to_string(pid) + "-1.title")));
  {
    WindowPort port(L"Gone", L"Test", nullptr);
    EXPECT_TRUE(plat::findMachineWindow(L"Gone"));
  }
  EXPECT_FALSE(plat::findMachineWindow(L"Gone"));  // taken down with its port
}

TEST(ProcessStart, OnlyLauncherStubsOfExistingProgramsStart) {
  plat::TempMachine machine;
  std::string stub = plat::launcherStub("kcApp");
  EXPECT_EQ(plat::stubProgram(stub), "kcApp");
  std::string damaged = stub;
  damaged.replace(0, 3, "KC_");
  EXPECT_FALSE(plat::stubProgram(damaged));
  EXPECT_FALSE(plat::stubProgram(plat::launcherStub("../bin/sh")));
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(machine.drive() / name, std::ios::binary) << bytes;
  };
  write("damaged.exe", damaged);
  write("nothing.exe", plat::launcherStub("no-such-program"));
  EXPECT_FALSE(plat::startProcess(L"C:\\missing.exe"));
  EXPECT_FALSE(plat::startProcess(L"C:\\damaged.exe"));
  EXPECT_FALSE(plat::startProcess(L"C:\\nothing.exe"));
}

}  // namespace
