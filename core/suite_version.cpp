// Keeping the suite version in step between the version file and the two registry records.
#include "suite_version.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

#include "frame/module.h"
#include "frame/registry_text.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/format.h"

namespace core {

namespace {

constexpr std::size_t kMaxVersionLine = 127;

// The records keep the version as text in a 64-character buffer.
constexpr std::size_t kVersionTextSize = 64;

// A version read from text; one that is not finite, or whose text would not fit the records,
// counts as unreadable (0), so that it is never written back.
double parseVersion(const std::wstring& text) {
  double version = std::wcstod(text.c_str(), nullptr);
  if (!std::isfinite(version) || versionText(version).size() >= kVersionTextSize) return 0;
  return version;
}

std::wstring versionFile(const std::wstring& kdir) { return kdir + L"\\system\\kcad.ver"; }

// The first line of the version file, as a real; 0 when it cannot be read.
double readVersionFile(const std::wstring& path) {
  std::FILE* file = plat::openFile(path, L"r");
  if (!file) return 0;
  char line[kMaxVersionLine + 1] = {};
  if (!std::fgets(line, sizeof line, file)) line[0] = 0;
  std::fclose(file);
  return parseVersion(plat::toWide(plat::CP_ACP, line));
}

// Rewrites the version file whole, so that a crash leaves the old version in place.
void writeVersionFile(const std::wstring& path, double version) {
  auto file = plat::resolveForCreate(path);
  if (!file) return;
  plat::writeFileAtomically(*file, plat::fromWide(plat::CP_ACP, versionText(version)));
}

std::optional<double> readVersionValue(const std::optional<plat::reg::Key>& key) {
  if (!key) return std::nullopt;
  auto text = kc::readRegString(*key, L"Version");
  if (!text) return std::nullopt;
  return parseVersion(*text);
}

}  // namespace

VersionDecision decideVersion(const VersionSources& s) {
  VersionDecision d;
  double machine = s.machine.value_or(s.file);
  if (machine > s.file) {
    d.version = machine;
    d.rewriteFile = true;
  } else {
    d.version = s.file;
    d.writeMachine = true;
  }
  // A missing user value counts as the last value read, the machine's.
  double user = s.user.value_or(machine);
  d.writeUser = !(user > d.version);
  return d;
}

std::wstring versionText(double version) { return plat::format(L"%7.2f", version); }

double syncSuiteVersion(const std::wstring& kdir) {
  std::wstring file = versionFile(kdir);
  plat::setAttributes(file, plat::FILE_ATTRIBUTE_NORMAL);
  auto machineKey = plat::reg::Key::open(plat::reg::Root::LocalMachine, kc::kMachineInstallKey);
  auto userKey = plat::reg::Key::open(plat::reg::Root::CurrentUser, kc::kInstallKey);
  VersionSources sources{readVersionFile(file), readVersionValue(machineKey), readVersionValue(userKey)};
  VersionDecision d = decideVersion(sources);
  if (d.rewriteFile) writeVersionFile(file, d.version);
  if (d.writeMachine && machineKey) kc::writeRegString(*machineKey, L"Version", versionText(d.version));
  if (d.writeUser && userKey) kc::writeRegString(*userKey, L"Version", versionText(d.version));
  return d.version;
}

}  // namespace core
