// kcsetup: installs the suite into a machine folder.
//   kcsetup [--machine DIR] [--root C:\KORA_CAD\] [--version 2025.01] [--register-server CONNINFO]
// --register-server names the PostgreSQL server that keeps the registers, in the current user's
// installation record ("" names none: SQLite files in the folders).
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "install.h"
#include "platform/codepage.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "server_address.h"

namespace {

int usage() {
  std::fputs("usage: kcsetup [--machine DIR] [--root C:\\KORA_CAD\\] [--version 2025.01]"
             " [--register-server CONNINFO]\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path machine = setup::defaultMachineFolder();
  setup::InstallOptions options;
  options.modulesFrom = plat::programFolder();
  std::optional<std::string> server;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    if (arg == "--machine")
      machine = argv[++i];
    else if (arg == "--root")
      options.root = plat::fromUtf8(argv[++i]);
    else if (arg == "--version")
      options.version = plat::fromUtf8(argv[++i]);
    else if (arg == "--register-server")
      server = argv[++i];
    else
      return usage();
  }
  if (options.root.empty() || options.root.back() != L'\\') options.root += L'\\';
  if (server && !server->empty()) {
    if (auto fault = tray::serverAddressFault(*server)) {
      std::fprintf(stderr, "kcsetup: %s\n", plat::utf8(*fault).c_str());
      return 2;
    }
  }
  try {
    plat::openMachine(machine);
    setup::install(options);
    if (server && !tray::nameRegisterServer(*server))
      throw std::runtime_error("cannot write the register server into the installation record");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kcsetup: %s\n", e.what());
    return 1;
  }
  std::printf("KORA CAD installed in %s\n", machine.c_str());
  return 0;
}
