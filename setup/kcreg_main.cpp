// kcreg: edits a machine's registry the way reg.exe does.
//   kcreg [--machine DIR] add KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]
//   kcreg [--machine DIR] query KEY [/v NAME | /ve]
//   kcreg [--machine DIR] delete KEY [/v NAME | /ve] [/f]
//   kcreg [--machine DIR] import FILE.reg
//   kcreg [--machine DIR] export KEY FILE.reg [/y]
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "install.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "server_address.h"

namespace {

using plat::reg::Key;
using plat::reg::Type;

constexpr const char* kDone = "The operation completed successfully.\n";
constexpr const char* kNotFound = "ERROR: The system was unable to find the specified registry key or value.\n";

// A parsed command line: verb is lower-cased, positional arguments keep their case, an absent
// valueName makes the verb act on the key itself, and force comes from /f or /y.
struct Command {
  std::string verb;
  std::vector<std::string> positional;
  std::optional<std::wstring> valueName;  // /v NAME, or L"" for /ve
  std::wstring type = L"REG_SZ";
  std::optional<std::wstring> data;
  bool force = false;
};

int fail(const char* message) {
  std::fputs(message, stderr);
  return 1;
}

void printLine(const std::wstring& text) { std::cout << plat::utf8(text) << "\n"; }

// Splits a typed key name into its root and path; nullopt means the name is not valid, which each
// verb reports as an invalid key name.
std::optional<std::pair<plat::reg::Root, std::wstring>> keyOf(const std::string& name) {
  return plat::reg::parseKeyName(plat::fromUtf8(name));
}

int query(const Command& c) {
  auto key = keyOf(c.positional[0]);
  if (!key) return fail("ERROR: Invalid key name.\n");
  auto open = Key::open(key->first, key->second);
  if (!open) return fail(kNotFound);
  std::wstring fullName = std::wstring(plat::reg::rootName(key->first)) + L"\\" + open->path();
  // Prints one value as four spaces, name, four spaces, type, four spaces, data; the unnamed value
  // shows as (Default).
  auto valueLine = [](const plat::reg::Value& v) {
    std::wstring name = v.name.empty() ? L"(Default)" : v.name;
    printLine(L"    " + name + L"    " + plat::reg::typeName(v.type) + L"    " + plat::reg::dataToText(v));
  };
  std::cout << "\n";
  printLine(fullName);
  if (c.valueName) {
    auto v = open->query(*c.valueName);
    // The header has already gone to stdout when a named value is missing; the error still goes to
    // stderr with status 1.
    if (!v) return fail(kNotFound);
    valueLine(*v);
    std::cout << "\n";
    return 0;
  }
  // Without /v or /ve: every value of the key, a blank line, then each subkey as a full path.
  for (const auto& v : open->values()) valueLine(v);
  std::cout << "\n";
  for (const auto& sub : open->subkeys()) printLine(fullName + L"\\" + sub);
  return 0;
}

// Why a value may not be written: the suite's register server with a password in it.
std::optional<std::wstring> refusedValue(const std::wstring& keyPath, const Command& c) {
  // Refusal needs the value name to match the register server value and the key path to end in
  // \Vantor\KORA_CAD, both ignoring case, and the data to be non-empty; the reason is whatever
  // serverAddressFault finds.
  if (!c.valueName || !plat::equalNoCase(*c.valueName, tray::kRegisterServerValue)) return std::nullopt;
  std::wstring tail = L"\\Vantor\\KORA_CAD";
  // The length check comes first so substr never starts before the path; the path carries no root,
  // so the match holds under any root.
  if (keyPath.size() < tail.size() || !plat::equalNoCase(keyPath.substr(keyPath.size() - tail.size()), tail))
    return std::nullopt;
  if (!c.data || c.data->empty()) return std::nullopt;
  return tray::serverAddressFault(plat::utf8(*c.data));
}

int add(const Command& c) {
  auto key = keyOf(c.positional[0]);
  if (!key) return fail("ERROR: Invalid key name.\n");
  // Checked before the key is created, so a refused add leaves the registry untouched.
  if (auto refused = refusedValue(key->second, c)) {
    std::cerr << "ERROR: " << plat::utf8(*refused) << "\n";
    return 1;
  }
  auto open = Key::create(key->first, key->second);
  if (!open) return fail("ERROR: Access is denied.\n");
  // With no value name, add only makes sure the key exists.
  if (c.valueName) {
    if (open->query(*c.valueName) && !c.force) {
      std::cout << "Value " << plat::utf8(c.valueName->empty() ? L"(Default)" : *c.valueName)
                << " exists, overwrite(Yes/No)? ";
      std::string answer;
      // Only y, Y, yes or Yes continue; any other answer, or end of input, cancels with status 1
      // and nothing written.
      if (!std::getline(std::cin, answer) || (answer != "y" && answer != "Y" && answer != "yes" && answer != "Yes"))
        return fail("The operation was canceled by the user.\n");
    }
    auto type = plat::reg::typeFromName(c.type);
    if (!type) return fail("ERROR: Invalid syntax. Specify a valid registry value type.\n");
    // Without /d the data is parsed from empty text.
    auto data = plat::reg::dataFromText(*type, c.data.value_or(L""));
    if (!data) return fail("ERROR: Invalid syntax. The data does not fit the value type.\n");
    bool ok = open->set(*c.valueName, *type, *data);
    if (!ok) return fail("ERROR: Access is denied.\n");
  }
  std::cout << kDone;
  return 0;
}

int remove(const Command& c) {
  auto key = keyOf(c.positional[0]);
  if (!key) return fail("ERROR: Invalid key name.\n");
  auto open = Key::open(key->first, key->second);
  if (!open) return fail(kNotFound);
  if (!c.force) {
    std::cout << "Permanently delete the registry " << (c.valueName ? "value" : "key") << " "
              << plat::utf8(c.valueName ? *c.valueName : open->path()) << " (Yes/No)? ";
    std::string answer;
    if (!std::getline(std::cin, answer) || (answer != "y" && answer != "Y" && answer != "yes" && answer != "Yes"))
      return fail("The operation was canceled by the user.\n");
  }
  // A key is deleted with its whole tree; a failure of either delete is reported as not found.
  bool ok = c.valueName ? open->deleteValue(*c.valueName) : Key::deleteTree(key->first, key->second);
  if (!ok) return fail(kNotFound);
  std::cout << kDone;
  return 0;
}

int importFile(const Command& c) {
  // Opened in binary so the bytes reach importText exactly as stored, line endings and all.
  std::ifstream in(c.positional[0], std::ios::binary);
  if (!in) return fail("ERROR: Error opening the file. There may be a disk or file system error.\n");
  std::stringstream bytes;
  bytes << in.rdbuf();
  plat::reg::importText(bytes.str(), c.positional[0]);
  std::cout << kDone;
  return 0;
}

int exportKey(const Command& c) {
  // Needs both the key and the file; the key is opened first so a missing key writes no file, and
  // /y is not consulted here.
  if (c.positional.size() < 2) return fail("ERROR: Invalid syntax.\n");
  auto key = keyOf(c.positional[0]);
  if (!key) return fail("ERROR: Invalid key name.\n");
  if (!Key::open(key->first, key->second)) return fail(kNotFound);
  if (!plat::writeFileAtomically(c.positional[1], plat::reg::exportText(key->first, key->second)))
    return fail("ERROR: Error opening the file. There may be a disk or file system error.\n");
  std::cout << kDone;
  return 0;
}

int usage() {
  std::fputs(
      "usage: kcreg [--machine DIR] add KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]\n"
      "       kcreg [--machine DIR] query KEY [/v NAME | /ve]\n"
      "       kcreg [--machine DIR] delete KEY [/v NAME | /ve] [/f]\n"
      "       kcreg [--machine DIR] import FILE.reg\n"
      "       kcreg [--machine DIR] export KEY FILE.reg [/y]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path machine = setup::defaultMachineFolder();
  Command c;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Consumes the following argument, or gives nullopt when the switch is last so the caller
    // prints usage.
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::string lower = arg;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // --machine is matched exactly while the slash switches are matched lower-cased, so /V and /VE
    // work too; the first other argument becomes the verb and the rest are positional, in any
    // order among the switches.
    if (arg == "--machine") {
      auto dir = next();
      if (!dir) return usage();
      machine = *dir;
    } else if (lower == "/v") {
      auto name = next();
      if (!name) return usage();
      c.valueName = plat::fromUtf8(*name);
    } else if (lower == "/ve") {
      c.valueName = L"";
    } else if (lower == "/d") {
      auto data = next();
      if (!data) return usage();
      c.data = plat::fromUtf8(*data);
    } else if (lower == "/t") {
      auto type = next();
      if (!type) return usage();
      c.type = plat::fromUtf8(*type);
    } else if (lower == "/f" || lower == "/y") {
      c.force = true;
    } else if (c.verb.empty()) {
      c.verb = lower;
    } else {
      c.positional.push_back(arg);
    }
  }
  // Every verb needs at least one positional argument; export checks for its second itself.
  if (c.verb.empty() || c.positional.empty()) return usage();
  try {
    // The machine is opened before any registry call; an exception from it or from a verb prints
    // ERROR: with its text and gives status 1.
    plat::openMachine(machine);
    if (c.verb == "query") return query(c);
    if (c.verb == "add") return add(c);
    if (c.verb == "delete") return remove(c);
    if (c.verb == "import") return importFile(c);
    if (c.verb == "export") return exportKey(c);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ERROR: %s\n", e.what());
    return 1;
  }
  // Reached only for an unknown verb, which gets the usage text and status 2.
  return usage();
}
