// kcApp, the suite's tray program: owns the register databases of a machine and answers the
// hosts' requests. The registers are SQLite files in their folders, or, when the user's
// installation record names a server ("RegisterServer", a libpq connection string), schemas on
// that PostgreSQL server, shared by every workstation that names it. Started by kcCore (through
// the installed "System\kcApp.ex0"), or by hand:
//
//     kcApp [--machine DIR]
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "pg_store.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/process_start.h"
#include "platform/registry.h"
#include "server_address.h"
#include "sqlite_store.h"
#include "tray_window.h"

namespace {

using namespace std::chrono_literals;

std::optional<std::wstring> installValue(const wchar_t* name) {
  for (auto root : {plat::reg::Root::CurrentUser, plat::reg::Root::LocalMachine}) {
    auto key = plat::reg::Key::open(root, root == plat::reg::Root::CurrentUser
                                              ? L"Software\\Vantor\\KORA_CAD"
                                              : L"SOFTWARE\\Wow6432Node\\Vantor\\KORA_CAD");
    if (!key) continue;
    if (auto value = key->query(name); value && value->text()) return value->text();
  }
  return std::nullopt;
}

// Holds the machine's tray lock for the life of the process: one tray serves a machine.
bool takeTrayLock() {
  std::error_code ec;
  auto folder = plat::machineRoot() / "windows";
  std::filesystem::create_directories(folder, ec);
  int fd = ::open((folder / "kcApp.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;  // the descriptor stays open
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path machine;
  if (const char* dir = std::getenv("KORA_MACHINE")) machine = dir;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--machine") == 0 && i + 1 < argc) {
      machine = argv[++i];
    } else {
      std::cerr << "usage: kcApp [--machine DIR]\n";
      return 2;
    }
  }
  if (machine.empty()) {
    std::cerr << "kcApp: no machine (--machine DIR or KORA_MACHINE)\n";
    return 2;
  }
  plat::openMachine(machine);
  int creator = plat::creatorProcess();

  // A tray already serves this machine: it takes our host. It may be ending just now; then
  // its lock comes free and this one serves.
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!takeTrayLock()) {
    if (tray::handOver(creator)) return 0;
    if (std::chrono::steady_clock::now() > deadline) return 1;
    std::this_thread::sleep_for(20ms);
  }

  // The registers' server when the installation names one; SQLite files otherwise.
  std::unique_ptr<tray::RegisterStore> store;
  if (auto server = installValue(tray::kRegisterServerValue); server && !server->empty())
    store = std::make_unique<tray::PgStore>(plat::utf8(*server));
  else
    store = std::make_unique<tray::SqliteStore>();
  tray::TrayService service(
      *store, {.installationRoot = [] { return installValue(L"KDIR"); },
              .resultFile = []() -> std::optional<std::filesystem::path> {
                auto folder = installValue(L"KCADDEF");
                if (!folder) return std::nullopt;
                return plat::resolveForCreate(*folder + L"KCAD.OUT");
              }});
  return tray::runTray(service, creator);
}
