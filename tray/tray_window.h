// The tray program's window and life: it publishes the window the hosts find by its title,
// answers their requests, and ends when the last host that uses it has gone, when asked to close
// (WM_CLOSE), or when its machine is taken away. One tray serves a machine: a second one started
// hands its host over to the first and ends.
#pragma once

#include <chrono>
#include <set>

#include "tray_service.h"

namespace tray {

inline constexpr const wchar_t* kTrayTitle = L"KORA CAD 系統匣程式";
inline constexpr const wchar_t* kReceiverTitle = L"KORA CAD Commander";
constexpr unsigned kRequestCode = 24;  // dwData of a request
constexpr unsigned kAttachCode = 0x4B43;  // dwData of a second tray handing over its host
// How long the tray waits for a host's receiver to take a reply.
constexpr std::chrono::milliseconds kReplyTimeout{5000};

// Runs the tray on the open machine until it has no reason to go on. `creator` is the host that
// started it (0: none). Returns the program's exit status.
int runTray(TrayService& service, int creator);

// Hands `creator` over to the tray already running; false when there is none to take it.
bool handOver(int creator);

}  // namespace tray
