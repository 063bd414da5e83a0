// The suite's installer.
#include "install.h"

#include "data_files.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "data_files.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/process_start.h"
#include "platform/registry.h"

namespace setup {

namespace {

// Installation-record values naming the suite's folders, and the folder each names.
struct FolderEntry {
  const wchar_t* value;
  const wchar_t* folder;
};
// install makes one folder per entry under the root and records each value as that folder with a
// trailing separator, so with the default root KCADLAW holds C:\KORA_CAD\Law\.
constexpr FolderEntry kFolders[] = {
    {L"KCADDEF", L"Def"},   {L"KCADUSR", L"Usr"},  {L"KCADGUSR", L"GUsr"}, {L"KCADHLP", L"Help"},
    {L"KCADLAW", L"Law"},   {L"KCADBLK", L"Blk"},  {L"KCADDTA", L"Data"},
};

// The host's profile key and its support path value.
constexpr const wchar_t* kProfileKey = L"Software\\KcHost\\Profile";

// Builds of a module for an older host release are not loaded by this host.
bool isOlderReleaseBuild(const std::wstring& stem) {
  // True when the stem has three or more characters and its last two are digits: "kcCore19" is
  // skipped, while "kcCore" and "kc1" (whose last two are '1' and 'c') are kept.
  return stem.size() > 2 && std::iswdigit(stem[stem.size() - 1]) && std::iswdigit(stem[stem.size() - 2]);
}

void makeFolder(const std::wstring& path) {
  // Anything already at the path, folder or file, counts as done; only a missing path is created,
  // and a failed creation throws.
  if (plat::getAttributes(path) != plat::INVALID_FILE_ATTRIBUTES) return;
  if (!plat::createDirectory(path)) throw std::runtime_error("cannot create folder " + plat::utf8(path));
}

void writeFile(const std::wstring& path, std::string_view bytes) {
  // The machine path is mapped to a host path first; a path that cannot be mapped and a failed
  // write both throw with the path in UTF-8.
  auto file = plat::resolveForCreate(path);
  if (!file || !plat::writeFileAtomically(*file, bytes))
    throw std::runtime_error("cannot write " + plat::utf8(path));
}

std::wstring escapeLisp(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\\' || c == L'"') out += L'\\';
    out += c;
  }
  return out;
}

// The start-up LISP: folder symbols, then each module loaded unless it already is.
std::wstring startupLisp(const InstallOptions& options, const std::vector<std::wstring>& modules) {
  std::wstring root = escapeLisp(options.root);
  // The doubled backslashes of the C++ literal leave "\\" in the LISP source, one backslash at run
  // time, so (kc:load-module "kcCore") loads C:\KORA_CAD\Bin\kcCore.arx; strcase upper-cases both
  // sides, so a module already loaded under any case is not loaded again.
  std::wstring text =
      L";; KORA CAD start-up: the host runs this file in every drawing it opens.\n"
      L"(setq kdir \"" + root + L"\")\n"
      L"(defun kc:load-module (name / file)\n"
      L"  (setq file (strcat kdir \"Bin\\\\\" name \".arx\"))\n"
      L"  (if (not (member (strcase (strcat name \".arx\")) (mapcar 'strcase (arx))))\n"
      L"    (arxload file nil)))\n";
  // One call per module in installedModules order, so kcCore is loaded before the rest.
  for (const std::wstring& m : modules) text += L"(kc:load-module \"" + m + L"\")\n";
  // The suite's dialog definitions (the slide window "kcad_sld_win"), once per drawing.
  text += L"(if (not (and kicon (> kicon 0))) (setq kicon (load_dialog \"kcad.dcl\")))\n";
  text += L"(princ)\n";
  return text;
}

// The tray program's installation copy: its launcher with the first three bytes changed, so
// that nothing takes the copy for a program; kcCore rebuilds "kcApp.ex0" from it.
std::string trayInstallationCopy() {
  std::string bytes = plat::launcherStub("kcApp");
  bytes.replace(0, 3, "KC_");
  return bytes;
}

// The host's profile of the current user: where it finds the start-up LISP.
void writeUserProfile(const std::wstring& root) {
  auto profile = plat::reg::Key::create(plat::reg::Root::CurrentUser, kProfileKey);
  if (!profile) throw std::runtime_error("cannot create the host profile");
  // Both entries are root plus folder name, so root must end with its separator; with the default
  // root the value is C:\KORA_CAD\Support;C:\KORA_CAD\Blk, and Support is where install writes
  // acaddoc.lsp.
  profile->setString(L"SupportPath", root + L"Support;" + root + L"Blk");
}

}  // namespace

std::vector<std::wstring> installedModules(const std::filesystem::path& modulesFrom) {
  std::vector<std::wstring> modules;
  std::error_code ec;
  // With the error code, a missing or unreadable folder ends the loop at once and yields an empty
  // list instead of throwing.
  for (auto& entry : std::filesystem::directory_iterator(modulesFrom, ec)) {
    if (entry.path().extension() != ".arx") continue;
    std::wstring stem = entry.path().stem().wstring();
    // rfind at position 0 is a prefix test; both it and the ".arx" check above are case-sensitive.
    if (stem.rfind(L"kc", 0) != 0 || isOlderReleaseBuild(stem)) continue;
    modules.push_back(stem);
  }
  std::sort(modules.begin(), modules.end(), [](const std::wstring& a, const std::wstring& b) {
    // When exactly one side is kcCore it sorts first; otherwise plain code-unit order, so
    // {kcStatute, kcCore, kcAbc} becomes kcCore, kcAbc, kcStatute.
    if ((a == L"kcCore") != (b == L"kcCore")) return a == L"kcCore";
    return a < b;
  });
  return modules;
}

std::filesystem::path defaultMachineFolder() {
  if (const char* dir = std::getenv("KORA_MACHINE"); dir && *dir) return dir;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    return std::filesystem::path(data) / "kora-cad" / "machine";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "/tmp") / ".local" / "share" / "kora-cad" / "machine";
}

bool isInstalled() { return plat::reg::Key::open(plat::reg::Root::LocalMachine, kMachineKey).has_value(); }

void install(const InstallOptions& options) {
  const std::wstring& root = options.root;
  std::wstring rootFolder = root.substr(0, root.size() - 1);
  makeFolder(rootFolder);
  for (const wchar_t* sub : {L"Bin", L"Support", L"System"}) makeFolder(root + sub);
  for (const FolderEntry& f : kFolders) makeFolder(root + f.folder);

  // The same list drives the copies below and the start-up LISP, so the LISP names exactly the
  // modules placed in Bin.
  auto modules = installedModules(options.modulesFrom);
  for (const std::wstring& m : modules) {
    auto target = plat::resolveForCreate(root + L"Bin\\" + m + L".arx");
    auto source = options.modulesFrom / (m + L".arx");
    std::error_code ec;
    if (target && options.linkModules) {
      // The old target is removed first because create_symlink does not replace an existing file.
      std::filesystem::remove(*target, ec);
      std::filesystem::create_symlink(std::filesystem::absolute(source), *target, ec);
    } else if (target) {
      std::filesystem::copy_file(source, *target, std::filesystem::copy_options::overwrite_existing, ec);
    }
    // A target that cannot be mapped or any filesystem error stops the install; modules handled
    // before it stay in place.
    if (!target || ec) throw std::runtime_error("cannot install module " + plat::utf8(m));
  }
  installDataFiles(options.dataFrom.empty() ? options.modulesFrom / "data" : options.dataFrom, root);
  writeFile(root + L"System\\kcad.ver", plat::utf8(options.version) + "\r\n");
  writeFile(root + L"System\\kcApp.ex_", trayInstallationCopy());
  writeFile(root + L"Support\\acaddoc.lsp", plat::utf8(startupLisp(options, modules)));

  // The record is written only after folders, modules and files are in place, so a throw earlier
  // creates no record and isInstalled stays false on a fresh machine.
  auto machine = plat::reg::Key::create(plat::reg::Root::LocalMachine, kMachineKey);
  if (!machine) throw std::runtime_error("cannot create the installation record");
  machine->setString(L"Version", options.version);
  machine->setString(L"KDIR", root);
  for (const FolderEntry& f : kFolders) machine->setString(f.value, root + f.folder + L"\\");
  machine->setString(L"OEM", options.oem);

  writeUserProfile(root);
}

void ensureUserProfile() {
  if (plat::reg::Key::open(plat::reg::Root::CurrentUser, kProfileKey)) return;
  auto machine = plat::reg::Key::open(plat::reg::Root::LocalMachine, kMachineKey);
  if (!machine) return;
  auto kdir = machine->query(L"KDIR");
  auto text = kdir ? kdir->text() : std::nullopt;
  if (!text || text->empty()) return;
  std::wstring root = *text;
  // KDIR may lack its separator; it is appended because writeUserProfile joins the root and folder
  // names directly.
  if (!root.empty() && root.back() != L'\\') root += L'\\';
  writeUserProfile(root);
}

}  // namespace setup
