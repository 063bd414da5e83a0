// The kchost program end to end, on fresh machine folders: installation on first use, -e values
// printed as prin1 writes them, scripts, errors and the exit status, lines piped in, and the
// interactive command line at a terminal (a pseudo-terminal driven as a person types).
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "testing.h"

namespace {

// kchost at a pseudo-terminal: keys go in as a person types them; output is read until an
// expected text shows, or a few seconds pass.
class Terminal {
 public:
  explicit Terminal(const std::vector<std::string>& args) {
    std::string program = (kctest::binFolder() / "kchost").string();
    pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      setenv("TERM", "xterm", 1);
      std::vector<char*> argv{program.data()};
      std::vector<std::string> copies(args);
      for (auto& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  void type(const std::string& keys) { [[maybe_unused]] ssize_t n = write(fd_, keys.data(), keys.size()); }
  // Reads until `text` has shown since the last wait; true when it did.
  bool waitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      std::size_t at = screen_.find(text, seen_);
      if (at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      screen_.append(buf, n);
    }
    return screen_.find(text, seen_) != std::string::npos;
  }
  // The program's exit status; -1 when it has not ended within a few seconds.
  int exitStatus() {
    for (int tries = 0; tries < 100; ++tries) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      waitFor("\x01", std::chrono::milliseconds(100));  // keeps reading, so the program never blocks on a full terminal
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }
  const std::string& screen() const { return screen_; }

 private:
  int fd_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string screen_;
  std::size_t seen_ = 0;
};

class KchostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kora-e2e-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    machine = pattern;
  }
  void TearDown() override { plat::removeTestFolder(machine); }
  kctest::ProgramRun kchost(std::vector<std::string> args) {
    args.insert(args.begin(), {"--machine", machine.string()});
    return kctest::runProgram("kchost", args);
  }
  std::filesystem::path machine;
};

TEST_F(KchostTest, OpensARecordFileOnAFreshMachine) {
  auto run = kchost({"-e", R"((st_open "C:\\beams.sbm"))"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1), "1\n");
  ASSERT_TRUE(std::filesystem::exists(machine / "drive_c" / "beams.sbm"));
  EXPECT_EQ(std::filesystem::file_size(machine / "drive_c" / "beams.sbm"), 0u);
  EXPECT_TRUE(std::filesystem::exists(machine / "system.reg"));
  EXPECT_TRUE(std::filesystem::exists(machine / "user.reg"));
}

TEST_F(KchostTest, PrintsValuesAsPrin1OnFreshLines) {
  auto run = kchost({"--no-startup", "-e", R"((princ "a") "中文\n")", "-e", "(list 1 2.5 'x nil T)", "-e", "(+ 1 2)"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "a\n\"中文\\n\"\n(1 2.5 X nil T)\n3\n");
}

TEST_F(KchostTest, AnErrorEndsItsExpressionAndSetsTheExitStatus) {
  auto run = kchost({"--no-startup", "-e", "(/ 1 0) (princ \"never\")", "-e", "(+ 1 1)"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "; error: divide by zero\n");
  EXPECT_EQ(run.out, "2\n");
}

TEST_F(KchostTest, RunsScriptsInOrderWithLoadedModules) {
  std::filesystem::path script = machine / "script.lsp";
  std::filesystem::create_directories(machine);
  std::ofstream(script) << "(setq kind (st_open \"C:\\\\data.scl\"))\n(princ \"開啟\")\n";
  auto run = kchost({"--no-startup", "--load", "kcSection", script.string(), "-e", "kind"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "配筋模組載入.\n開啟\n2\n");  // the suite's output after the banner on a line of its own
}

TEST_F(KchostTest, TheInstalledSuiteIsLoadedAtStartup) {
  auto run = kchost({"-e", "(k_ver)", "-e", "(mapcar 'strcase (arx))", "-e", "kdef"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2025.01\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"KCCORE.ARX\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"C:\\\\KORA_CAD\\\\Def\\\\\"\n"), std::string::npos) << run.out;
}

// A lost user hive is a new user on an installed machine: the host sets up the user's profile
// again and the suite loads as before.
TEST_F(KchostTest, AMissingUserHiveIsSetUpAgain) {
  kchost({"-e", "1"});
  std::filesystem::remove(machine / "user.reg");
  auto run = kchost({"-e", "(k_ver)", "-e", "kdef"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2025.01\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"C:\\\\KORA_CAD\\\\Def\\\\\"\n"), std::string::npos) << run.out;
}

// A version file too large for the records' text is not taken as the version, and nothing
// unformatted reaches either hive.
TEST_F(KchostTest, AnUnwritableVersionIsRefused) {
  kchost({"-e", "1"});
  std::ofstream(machine / "drive_c" / "KORA_CAD" / "System" / "kcad.ver") << "1e308\r\n";
  auto run = kchost({"-e", "(k_ver)"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2025.01\n"), std::string::npos) << run.out;
  for (const char* hive : {"system.reg", "user.reg"}) {
    std::ifstream in(machine / hive);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("e+308"), std::string::npos) << hive;
    EXPECT_NE(text.find("\"Version\"=\"2025.01\""), std::string::npos) << hive;
  }
}

TEST_F(KchostTest, ADamagedHiveIsRefusedAndKept) {
  kchost({"-e", "1"});
  std::filesystem::path hive = machine / "user.reg";
  std::ofstream(hive, std::ios::app) << "[HKEY_CURRENT_USER\\broken\n";
  auto before = std::filesystem::file_size(hive);
  auto run = kchost({"-e", "(k_ver)"});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("user.reg"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line"), std::string::npos) << run.err;
  EXPECT_EQ(std::filesystem::file_size(hive), before);
}

TEST_F(KchostTest, KcregQueriesAsRegExeDoes) {
  kctest::runProgram("kcsetup", {"--machine", machine.string()});
  auto add = kctest::runProgram("kcreg", {"--machine", machine.string(), "add", "HKCU\\Software\\Test", "/v",
                                          "Name", "/d", "值", "/f"});
  EXPECT_EQ(add.status, 0) << add.err;
  auto run = kctest::runProgram("kcreg", {"--machine", machine.string(), "query",
                                          "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Vantor\\KORA_CAD", "/v", "KDIR"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Vantor\\KORA_CAD\n    KDIR    REG_SZ    C:\\KORA_CAD\\\n\n");
  auto test = kctest::runProgram("kcreg", {"--machine", machine.string(), "query", "hkcu\\software\\test"});
  EXPECT_NE(test.out.find("    Name    REG_SZ    值\n"), std::string::npos) << test.out;
  auto missing = kctest::runProgram("kcreg", {"--machine", machine.string(), "query", "HKCU\\Nothing"});
  EXPECT_EQ(missing.status, 1);
}

TEST_F(KchostTest, TheRegisterServerIsSetWithoutEverAPassword) {
  const std::string m = machine.string();
  auto serverValue = [&] {
    return kctest::runProgram("kcreg", {"--machine", m, "query", "HKCU\\Software\\Vantor\\KORA_CAD", "/v", "RegisterServer"});
  };
  // kcsetup names it in the user's record; a password is refused, and nothing is written.
  auto refused = kctest::runProgram("kcsetup", {"--machine", m, "--register-server", "host=db password=secret"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("不可含密碼"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.err.find("secret"), std::string::npos);
  EXPECT_EQ(serverValue().status, 1);
  auto named = kctest::runProgram("kcsetup", {"--machine", m, "--register-server", "host=db dbname=kcad"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_NE(serverValue().out.find("    RegisterServer    REG_SZ    host=db dbname=kcad\n"), std::string::npos);
  // kcreg the same, in either hive's record; other values are its own business.
  for (const char* key : {"HKCU\\Software\\Vantor\\KORA_CAD", "HKLM\\SOFTWARE\\Wow6432Node\\Vantor\\KORA_CAD"}) {
    auto add = kctest::runProgram("kcreg", {"--machine", m, "add", key, "/v", "registerserver", "/d",
                                            "postgresql://kora:secret@db/kcad", "/f"});
    EXPECT_EQ(add.status, 1) << key;
    EXPECT_EQ(add.err.find("secret"), std::string::npos);
  }
  EXPECT_NE(serverValue().out.find("host=db dbname=kcad"), std::string::npos);
  auto other = kctest::runProgram("kcreg", {"--machine", m, "add", "HKCU\\Software\\Test", "/v", "RegisterServer",
                                            "/d", "password=x", "/f"});
  EXPECT_EQ(other.status, 0) << other.err;
  // An empty name goes back to SQLite files.
  EXPECT_EQ(kctest::runProgram("kcsetup", {"--machine", m, "--register-server", ""}).status, 0);
  EXPECT_EQ(serverValue().status, 1);
}

TEST_F(KchostTest, KcregExportsAndImportsHives) {
  kctest::runProgram("kcsetup", {"--machine", machine.string()});
  std::string file = (machine / "out.reg").string();
  auto exported = kctest::runProgram("kcreg", {"--machine", machine.string(), "export", "HKLM\\SOFTWARE\\Wow6432Node", file});
  EXPECT_EQ(exported.status, 0) << exported.err;
  auto removed = kctest::runProgram("kcreg", {"--machine", machine.string(), "delete", "HKLM\\SOFTWARE\\Wow6432Node", "/f"});
  EXPECT_EQ(removed.status, 0) << removed.err;
  auto gone = kctest::runProgram("kcreg", {"--machine", machine.string(), "query", "HKLM\\SOFTWARE\\Wow6432Node\\Vantor\\KORA_CAD"});
  EXPECT_EQ(gone.status, 1);
  auto imported = kctest::runProgram("kcreg", {"--machine", machine.string(), "import", file});
  EXPECT_EQ(imported.status, 0) << imported.err;
  auto back = kctest::runProgram("kcreg", {"--machine", machine.string(), "query", "HKLM\\SOFTWARE\\Wow6432Node\\Vantor\\KORA_CAD", "/v", "Version"});
  EXPECT_NE(back.out.find("    Version    REG_SZ    2025.01\n"), std::string::npos) << back.out;
}

TEST_F(KchostTest, TheInteractiveCommandLineTakesExpressionsAndCommands) {
  std::string typed = "(setq a\n  (+ 1 2))\nUCS Z 90\n(fix (+ 0.5 (cadr (getvar \"ucsxdir\"))))\n(/ a 0)\n";
  auto run = kctest::runProgram("kchost", {"--machine", machine.string(), "--no-startup"}, {}, typed);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("3\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "; error: divide by zero\n");
}

TEST_F(KchostTest, AtATerminalTheCommandLineEditsRecallsCancelsAndQuits) {
  std::vector<std::string> args{"--machine", machine.string(), "--no-startup"};
  {
    Terminal person(args);
    ASSERT_TRUE(person.waitFor("指令: ")) << person.screen();
    person.type("(setq b 7)\r");
    ASSERT_TRUE(person.waitFor("7\r\n指令: ")) << person.screen();
    person.type("!b\r");
    EXPECT_TRUE(person.waitFor("!b\r\n7\r\n指令: ")) << person.screen();
    person.type("(+ 1\r");
    EXPECT_TRUE(person.waitFor("(_> ")) << person.screen();
    person.type("2)\r");
    EXPECT_TRUE(person.waitFor("3\r\n指令: ")) << person.screen();
    person.type("\x1b[A\x1b[A\x1b[A\r");  // Up three times: "!b" again
    EXPECT_TRUE(person.waitFor("7\r\n指令: ")) << person.screen();
    // Ctrl-C once the loop runs: "loop" shows only as the program's output, not in the echo of
    // the line (a Ctrl-C while the line is still being read cancels the line instead).
    person.type("(progn (princ (strcat \"lo\" \"op\")) (while T))\r");
    ASSERT_TRUE(person.waitFor("loop")) << person.screen();
    person.type("\x03");
    EXPECT_TRUE(person.waitFor("*取消*")) << person.screen();
    EXPECT_TRUE(person.waitFor("; error: Function cancelled")) << person.screen();
    // Esc clears the line. The next keys wait for the line to be cleared on the screen: typed
    // sooner, they would follow the Esc as the rest of a key sequence.
    person.type("abc");
    ASSERT_TRUE(person.waitFor("abc")) << person.screen();
    person.type("\x1b");
    ASSERT_TRUE(person.waitFor("\x1b[K")) << person.screen();
    person.type("(* 6 7)\r");
    EXPECT_TRUE(person.waitFor("42\r\n指令: ")) << person.screen();
    person.type("UNDO\r");
    EXPECT_TRUE(person.waitFor("返回(B)] <1>: ")) << person.screen();
    person.type("\x03");  // Ctrl-C at a command's prompt cancels the command
    EXPECT_TRUE(person.waitFor("*取消*\r\n指令: ")) << person.screen();
    person.type("QUIT\r");
    EXPECT_EQ(person.exitStatus(), 0) << person.screen();
  }
  // The history is the machine's: the next session recalls the last line typed.
  Terminal again(args);
  ASSERT_TRUE(again.waitFor("指令: ")) << again.screen();
  again.type("\x1b[A\x1b[A\x1b[A\r");  // QUIT, UNDO, then (* 6 7)
  EXPECT_TRUE(again.waitFor("42\r\n指令: ")) << again.screen();
  // Ctrl-D only once the line editor reads keys: typed while the terminal is still in line mode,
  // an end of file is a line of its own that the switch to raw keys drops.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  again.type("\x04");  // Ctrl-D ends the session
  EXPECT_EQ(again.exitStatus(), 0) << again.screen();
}

TEST_F(KchostTest, AtATerminalAMessageBoxWaitsForThePerson) {
  Terminal person({"--machine", machine.string()});
  ASSERT_TRUE(person.waitFor("指令: ")) << person.screen();
  person.type("(yes_no \"確定刪除?\")\r");
  ASSERT_TRUE(person.waitFor("確定刪除?")) << person.screen();
  ASSERT_TRUE(person.waitFor("[是(Y)/否(N)] <是>: ")) << person.screen();
  person.type("n\r");
  EXPECT_TRUE(person.waitFor("nil\r\n指令: ")) << person.screen();
  person.type("DIGIT\r");  // a dialog without a display says so
  EXPECT_TRUE(person.waitFor("無法顯示對話框")) << person.screen();
  person.type("EXIT\r");
  EXPECT_EQ(person.exitStatus(), 0) << person.screen();
}

TEST_F(KchostTest, PipedLinesAnswerTheInputFunctions) {
  auto run = kctest::runProgram("kchost", {"--machine", machine.string(), "--no-startup", "-e",
                                           "(list (getint \"\\n數量: \") (getstring T \"\\n名稱: \"))"},
                                {}, "1.5\n4\n牆 A\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "數量: 1.5\n需要整數值。\n數量: 4\n名稱: 牆 A\n(4 \"牆 A\")\n");
  auto nobody = kctest::runProgram("kchost", {"--machine", machine.string(), "--no-startup", "-e", "(getint)"});
  EXPECT_EQ(nobody.status, 1);
  EXPECT_EQ(nobody.err, "; error: Function cancelled\n");
}

TEST_F(KchostTest, HelpGoesToStandardOutputAndAMissingModuleFails) {
  auto help = kctest::runProgram("kchost", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: kchost"), std::string::npos);
  EXPECT_TRUE(help.err.empty());
  auto missing = kchost({"--no-startup", "--load", "kcNothing", "-e", "1"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("找不到模組: kcNothing"), std::string::npos) << missing.out;
  EXPECT_EQ(kchost({"--bogus"}).status, 2);
}

}  // namespace
