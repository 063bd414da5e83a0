// Program start from a simulated drive. The new process is started through a short-lived
// intermediate so that it is adopted by the system rather than left a child (and, once ended,
// a zombie) of its creator; it runs in a session of its own with its standard handles on
// /dev/null. Its creator's id travels in the environment (KORA_CREATOR_PID).
#include "platform/process_start.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/files.h"
#include "platform/machine.h"
#include "platform/msgbox.h"
#include "platform/process.h"

extern char** environ;

namespace plat {

namespace {

constexpr std::string_view kStubMark = "KORA-LAUNCHER\n";

bool plainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::string launcherStub(std::string_view program) {
  std::string bytes("MZ\x90\0", 4);
  bytes += kStubMark;
  bytes += program;
  bytes += '\n';
  return bytes;
}

std::optional<std::string> stubProgram(std::string_view bytes) {
  if (bytes.substr(0, 2) != "MZ") return std::nullopt;
  auto mark = bytes.find(kStubMark);
  if (mark == std::string_view::npos) return std::nullopt;
  auto start = mark + kStubMark.size();
  auto end = bytes.find('\n', start);
  if (end == std::string_view::npos) return std::nullopt;
  std::string name(bytes.substr(start, end - start));
  if (!plainFileName(name)) return std::nullopt;
  return name;
}

std::optional<int> startProcess(std::wstring_view path) {
  auto file = resolve(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  auto name = stubProgram(bytes.str());
  if (!name) return std::nullopt;
  std::string program = (programFolder() / *name).string();
  if (::access(program.c_str(), X_OK) != 0) return std::nullopt;

  // Everything the new process gets is made before the fork.
  std::string machine = machineRoot().string();
  std::vector<std::string> args{program, "--machine", machine};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("KORA_CREATOR_PID=", 0) != 0) envText.emplace_back(*e);
  envText.push_back("KORA_CREATOR_PID=" + std::to_string(::getpid()));
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  pid_t middle = ::fork();
  if (middle < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return std::nullopt;
  }
  if (middle == 0) {
    pid_t child = ::fork();
    if (child == 0) {
      ::setsid();
      int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::close_range(3, ~0u, 0);  // no inherited handles
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    int id = child;
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &id, sizeof id);
    ::_exit(child > 0 ? 0 : 1);
  }
  ::close(pipeFds[1]);
  int id = 0;
  ssize_t n = ::read(pipeFds[0], &id, sizeof id);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(middle, &status, 0);
  if (n != sizeof id || id <= 0) return std::nullopt;
  return id;
}

namespace {
std::vector<std::wstring>& opened() {
  static std::vector<std::wstring> list;
  return list;
}
}  // namespace

void shellOpen(std::wstring_view target) {
  opened().emplace_back(target);
  printToConsole(L"\n[shell] open " + std::wstring(target) + L"\n");
}

namespace scripted {
const std::vector<std::wstring>& shellOpened() { return opened(); }
void forgetShellOpened() { opened().clear(); }
}  // namespace scripted

bool processRunning(int pid) {
  if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM)) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  auto close = text.rfind(')');  // the state follows the command name in brackets
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'Z';
}

int creatorProcess() {
  const char* text = std::getenv("KORA_CREATOR_PID");
  return text ? std::atoi(text) : 0;
}

}  // namespace plat
