// Windows that other processes on the machine can reach: a window port publishes a window's
// title, class and message handler under the machine folder (a Unix-domain socket per window in
// "windows/"), so that another process finds it by title and sends it WM_COPYDATA or WM_CLOSE.
// A send is synchronous and bounded: the sender waits for the answer at most a given time, and
// while it waits it still handles the messages sent to its own ports, as a Windows thread blocked
// in SendMessage still receives the messages sent to its windows. Within one process a send
// calls the handler directly.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

constexpr unsigned WM_CLOSE = 0x10, WM_COPYDATA = 0x4A;

// A window reachable across processes: the process that owns it and its number there.
struct WindowHandle {
  int process = 0;
  unsigned serial = 0;
  explicit operator bool() const { return process != 0; }
  bool operator==(const WindowHandle&) const = default;
  // As a message parameter carries it (0 for none).
  std::uint64_t value() const { return (std::uint64_t(unsigned(process)) << 32) | serial; }
  static WindowHandle fromValue(std::uint64_t v) { return {int(v >> 32), unsigned(v & 0xFFFFFFFFu)}; }
};

// The record WM_COPYDATA carries: a number for the receiver (dwData) and the bytes (cbData of
// them).
struct CopyData {
  std::uintptr_t dwData = 0;
  std::vector<std::uint8_t> bytes;
};

// A message as the receiving window sees it.
struct PortMessage {
  unsigned message = WM_COPYDATA;
  std::uint64_t wParam = 0;  // for WM_COPYDATA the sender's window handle, 0 for none
  int senderProcess = 0;  // the process the message came from, as the system knows it
  CopyData data;
};

using PortHandler = std::function<std::intptr_t(const PortMessage&)>;

// Publishes a window for as long as the port lives. Needs an open machine.
class WindowPort {
 public:
  WindowPort(std::wstring title, std::wstring className, PortHandler handler);
  ~WindowPort();
  WindowPort(const WindowPort&) = delete;
  WindowPort& operator=(const WindowPort&) = delete;
  WindowHandle handle() const { return handle_; }
  bool published() const { return fd_ >= 0; }

 private:
  friend struct PortRegistry;
  WindowHandle handle_;
  int fd_ = -1;
  std::wstring title_, className_;
  PortHandler handler_;
};

// FindWindow over the whole machine: a live window with exactly this title, of one process when
// `process` is given; the newest when several have it (the one on top). Ports of processes that
// died are swept.
std::optional<WindowHandle> findMachineWindow(std::wstring_view title, int process = 0);

enum class SendMode {
  Normal,  // while waiting, handle the messages sent to this process's own ports
  Block,  // handle nothing while waiting (SMTO_BLOCK): the caller must not be re-entered
};

// SendMessageTimeout: the receiver's answer, or nothing when the window does not exist, its
// process ended before answering, or it did not answer within `timeout`.
std::optional<std::intptr_t> sendPortMessage(WindowHandle to, unsigned message, std::uint64_t wParam,
                                             const CopyData& data, std::chrono::milliseconds timeout,
                                             SendMode mode = SendMode::Normal);
inline std::optional<std::intptr_t> sendCopyData(WindowHandle to, std::uint64_t wParam,
                                                 const CopyData& data,
                                                 std::chrono::milliseconds timeout,
                                                 SendMode mode = SendMode::Normal) {
  return sendPortMessage(to, WM_COPYDATA, wParam, data, timeout, mode);
}

// The message loop of a program whose windows are ports: waits at most `timeout` for a message
// to one of this process's ports and handles it. True when one was handled.
bool handleNextPortMessage(std::chrono::milliseconds timeout);

// UTF-16 text as WM_COPYDATA carries it: the units little-endian with the terminating 0, so
// cbData is (characters + 1) x 2. And back: at most cbData / 2 units, up to the first 0.
std::vector<std::uint8_t> utf16Bytes(std::wstring_view text);
std::wstring textFromUtf16Bytes(const std::vector<std::uint8_t>& bytes);

}  // namespace plat
