// The tray's window and message loop.
#include "tray_window.h"

#include <filesystem>
#include <string>

#include "platform/copydata.h"
#include "platform/machine.h"
#include "platform/msgbox.h"
#include "platform/process_start.h"

namespace tray {

namespace {

using namespace std::chrono_literals;

// A tray nobody has used gives up after this long.
constexpr auto kUnusedLife = 10s;

}  // namespace

// Hosts enter the set as the creator, as the senders of requests, or as handed over by a second
// tray.
int runTray(TrayService& service, int creator) {
  std::set<int> hosts;
  if (creator > 0) hosts.insert(creator);
  bool quit = false;
  plat::WindowPort* self = nullptr;
  plat::WindowPort port(kTrayTitle, L"kcApp", [&](const plat::PortMessage& m) -> std::intptr_t {
    if (m.message == plat::WM_CLOSE) {
      quit = true;
      return 0;
    }
    if (m.message != plat::WM_COPYDATA) return 0;
    if (m.data.dwData == kAttachCode) {
      // The "0" prefix makes an empty payload parse as 0, and 0 is never added.
      int host = std::stoi("0" + std::string(m.data.bytes.begin(), m.data.bytes.end()));
      if (host > 0) hosts.insert(host);
      return 1;
    }
    if (m.data.dwData != kRequestCode) return 0;
    hosts.insert(m.senderProcess);
    auto answer = service.handle(m.senderProcess, plat::textFromUtf16Bytes(m.data.bytes));
    // No reply is sent when there is no answer, which the host takes as a tray that did not
    // answer.
    if (!answer) return 1;
    // The answer goes to the receiver window of the host that asked, which takes it while the
    // host waits for this request to return.
    if (auto receiver = plat::findMachineWindow(kReceiverTitle, m.senderProcess))
      plat::sendCopyData(*receiver, self->handle().value(),
                         {kRequestCode, plat::utf16Bytes(std::to_wstring(*answer))}, kReplyTimeout,
                         plat::SendMode::Block);
    return 1;
  });
  if (!port.published()) return 1;
  self = &port;
  auto idleSince = std::chrono::steady_clock::now();
  bool everUsed = !hosts.empty();
  while (!quit) {
    plat::handleNextPortMessage(200ms);
    // Notices are shown after a message is handled, so no request waits on the box.
    for (const std::wstring& notice : service.takeNotices())
      plat::messageBox(nullptr, notice, L"KORA CAD訊息", plat::MB_ICONWARNING | plat::MB_TOPMOST);
    for (auto it = hosts.begin(); it != hosts.end();) {
      if (plat::processRunning(*it)) {
        ++it;
        continue;
      }
      // Dropping a dead host closes the registers that only it had selected.
      service.forgetHost(*it);
      it = hosts.erase(it);
    }
    everUsed = everUsed || !hosts.empty();
    if (!hosts.empty()) idleSince = std::chrono::steady_clock::now();
    // With a creator, the tray ends when the last host goes. Without one, it waits 10 s for a
    // first host.
    if (hosts.empty() && (everUsed || std::chrono::steady_clock::now() - idleSince > kUnusedLife))
      break;
    std::error_code ec;
    // A machine folder that has been removed ends the tray.
    if (!std::filesystem::exists(plat::machineRoot(), ec)) break;
  }
  return 0;
}

bool handOver(int creator) {
  auto tray = plat::findMachineWindow(kTrayTitle);
  if (!tray) return false;
  std::string pid = std::to_string(creator);
  // This is true only when the running tray accepted the attach, which it answers with 1 within 2
  // s.
  auto answer = plat::sendCopyData(*tray, 0, {kAttachCode, {pid.begin(), pid.end()}}, 2000ms);
  return answer && *answer == 1;
}

}  // namespace tray
