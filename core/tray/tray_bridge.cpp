// The tray bridge. Every wait on the tray is bounded: a tray that died or hangs costs a request
// kRequestTimeout at most and gives the "no answer" result, never a hung host.
#include "tray/tray_bridge.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "frame/args.h"
#include "frame/module.h"
#include "frame/registry_text.h"
#include "platform/codepage.h"
#include "platform/copydata.h"
#include "platform/files.h"
#include "platform/machine_lock.h"
#include "platform/msgbox.h"
#include "platform/process_start.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "tray/commander.h"

namespace core {

namespace {

using namespace std::chrono_literals;

constexpr std::uintptr_t kRequestCode = 24;
constexpr auto kStartWait = 10s;  // for the tray's window after starting it
constexpr auto kRequestTimeout = 10s;  // for the tray to handle one request

// The installation's System folder, from KDIR; nothing when the record or value is missing.
std::optional<std::wstring> systemFolder() {
  auto key = plat::reg::Key::open(plat::reg::Root::CurrentUser, kc::kInstallKey);
  if (!key) return std::nullopt;
  auto root = kc::readRegString(*key, L"KDIR");
  if (!root) return std::nullopt;
  if (!root->empty() && (root->back() == L'\\' || root->back() == L'/')) root->pop_back();
  return *root + L"\\System\\";
}

std::optional<std::string> readBytes(const std::wstring& path) {
  auto file = plat::resolve(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Rebuilds the program from its installation copy, whose first three bytes differ, when the
// program is missing or its size differs. False when it cannot be rebuilt.
bool rebuildProgram(const std::wstring& program, const std::wstring& copy) {
  auto programInfo = plat::fileInfo(program);
  auto copyInfo = plat::fileInfo(copy);
  if (programInfo && copyInfo && programInfo->size == copyInfo->size) return true;
  auto bytes = readBytes(copy);
  auto target = plat::resolveForCreate(program);
  if (!bytes || bytes->size() < 3 || !target) return false;
  bytes->replace(0, 3, "MZ\x90");
  return plat::writeFileAtomically(*target, *bytes);
}

void showTrayMissing() {
  plat::messageBox(plat::mainWindow(), plat::loadString(IDS_TRAY_MISSING), L"KORA CAD訊息",
                   plat::MB_OK | plat::MB_ICONWARNING | plat::MB_TOPMOST);
}

std::optional<plat::WindowHandle> waitForTray(const std::wstring& title) {
  auto deadline = std::chrono::steady_clock::now() + kStartWait;
  for (;;) {
    if (auto tray = plat::findMachineWindow(title)) return tray;
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(5ms);
  }
}

// The host's main window as the first parameter of a request carries it; 0 for none.
std::uint64_t mainWindowParameter() {
  return plat::mainWindow() ? plat::WindowHandle{int(::getpid()), 0}.value() : 0;
}

// Sends one request; the tray's answer to the message, or nothing when there is no tray (the
// user is told) or it did not answer.
std::optional<std::intptr_t> sendRequest(const std::wstring& text) {
  plat::ResourceOverride own(kc::thisModule().resources());
  auto tray = plat::findMachineWindow(plat::loadString(IDS_TRAY_TITLE));
  if (!tray) {
    showTrayMissing();
    return std::nullopt;
  }
  return plat::sendCopyData(*tray, mainWindowParameter(), {kRequestCode, plat::utf16Bytes(text)},
                            kRequestTimeout);
}

// The leading decimal integer of a reply (a sign allowed); 0 when there is none.
int replyNumber(const std::wstring& reply) {
  return int(std::wcstol(reply.c_str(), nullptr, 10));
}

}  // namespace

void startTrayProgram() {
  auto folder = systemFolder();
  if (!folder) return;  // no installation record: nothing to start
  plat::ResourceOverride own(kc::thisModule().resources());
  std::wstring program = *folder + L"kcApp.ex0";
  bool started = rebuildProgram(program, *folder + L"kcApp.ex_") &&
                 plat::startProcess(program) && waitForTray(plat::loadString(IDS_TRAY_TITLE));
  if (started) return;
  showTrayMissing();
  plat::shellOpen(kSupportPage);
}

namespace fn {

int sql(resbuf* args) {
  kc::Args in(args);
  auto statement = in.takeString();
  if (!statement) {
    acutPrintf(L"參數錯誤.");
    return RTNORM;
  }
  int answer = 0;
  {
    // The result file is one for the machine: no other host's query may fill it between this
    // request and the caller's reading of it (a caller that reads holds the lock around both).
    plat::MachineLock exchange(kResultFileLock, kRequestTimeout);
    plat::ResourceOverride own(kc::thisModule().resources());
    Commander receiver;
    sendRequest(*statement);
    answer = replyNumber(receiver.reply());
  }
  acedRetInt(answer);
  return RTNORM;
}

int open_db(resbuf* args) {
  kc::Args in(args);
  if (auto folder = in.takeString()) sendRequest(L"open " + *folder);
  return RTNORM;
}

int close_db(resbuf*) {
  sendRequest(L"close");
  return RTNORM;
}

}  // namespace fn

}  // namespace core
