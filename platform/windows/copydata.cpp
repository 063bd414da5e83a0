// Window ports: a listening Unix-domain socket per published window in the machine's "windows"
// folder ("<process>-<serial>.sock"), and beside it the window's title and class
// ("<process>-<serial>.title", written after the socket listens, so a window found by title can
// be reached). One connection carries one message and its answer. The sender's process is taken
// from the connection itself, never from what the sender says.
#include "platform/copydata.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/process_start.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kMagic = 0x4B43574D;  // "KCWM"

struct Header {
  std::uint32_t magic;
  std::uint32_t message;
  std::uint64_t wParam;
  std::uint64_t dwData;
  std::uint32_t cbData;
  std::uint32_t reserved;
};

fs::path windowsFolder() { return machineRoot() / "windows"; }

std::string baseName(WindowHandle h) {
  return std::to_string(h.process) + "-" + std::to_string(h.serial);
}

// Fills a socket address for a socket file. A path too long for the address is reached through
// a descriptor of its folder, which `folderFd` keeps open until the caller is done.
bool socketAddress(const fs::path& file, sockaddr_un& address, int& folderFd) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::string path = file.string();
  folderFd = -1;
  if (path.size() >= sizeof address.sun_path) {
    folderFd = ::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return false;
    path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + file.filename().string();
    if (path.size() >= sizeof address.sun_path) return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

bool readAll(int fd, void* data, std::size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

void setTimeouts(int fd, std::chrono::milliseconds timeout) {
  timeval tv{};
  tv.tv_sec = timeout.count() / 1000;
  tv.tv_usec = (timeout.count() % 1000) * 1000;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Writes a port's title file whole under its final name (it need not survive a crash: the port
// does not either).
bool writeTitleFile(const fs::path& file, const std::string& entry) {
  fs::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!(out << entry)) return false;
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  return !ec;
}

// How long a receiver waits for the rest of a message that has begun to arrive.
constexpr std::chrono::milliseconds kReadTimeout{5000};

}  // namespace

// The ports of this process.
struct PortRegistry {
  static std::vector<WindowPort*>& ports() {
    static std::vector<WindowPort*> list;
    return list;
  }
  static unsigned nextSerial() {
    static unsigned serial = 0;
    return ++serial;
  }
  static WindowPort* find(unsigned serial) {
    for (WindowPort* p : ports())
      if (p->handle_.serial == serial) return p;
    return nullptr;
  }

  // Accepts one connection on a port and answers the message it carries.
  static void serve(WindowPort* port) {
    int c = ::accept4(port->fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return;
    setTimeouts(c, kReadTimeout);
    ucred peer{};
    socklen_t length = sizeof peer;
    ::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &peer, &length);
    Header header{};
    PortMessage message;
    bool ok = readAll(c, &header, sizeof header) && header.magic == kMagic;
    if (ok) {
      message.message = header.message;
      message.wParam = header.wParam;
      message.senderProcess = peer.pid;
      message.data.dwData = std::uintptr_t(header.dwData);
      message.data.bytes.resize(header.cbData);
      ok = header.cbData <= (1u << 24) && readAll(c, message.data.bytes.data(), header.cbData);
    }
    if (ok) {
      std::int64_t answer = deliver(port, message);
      writeAll(c, &answer, sizeof answer);
    }
    ::close(c);
  }

  static std::intptr_t deliver(WindowPort* port, const PortMessage& message) {
    try {
      return port->handler_ ? port->handler_(message) : 0;
    } catch (...) {
      return 0;  // a handler's failure ends at the window, as an unhandled message would
    }
  }

  // Waits for a message to any port of this process; true when one was served.
  static bool serveNext(int extraFd, std::chrono::milliseconds timeout, bool* extraReady) {
    std::vector<pollfd> fds;
    std::vector<unsigned> serials;
    if (extraFd >= 0) fds.push_back({extraFd, POLLIN, 0});
    for (WindowPort* p : ports())
      if (p->fd_ >= 0) {
        fds.push_back({p->fd_, POLLIN, 0});
        serials.push_back(p->handle_.serial);
      }
    if (fds.empty()) {
      ::usleep(useconds_t(timeout.count() * 1000));
      return false;
    }
    int n = ::poll(fds.data(), fds.size(), int(timeout.count()));
    if (n <= 0) return false;
    std::size_t first = 0;
    if (extraFd >= 0) {
      first = 1;
      if (fds[0].revents) {
        *extraReady = true;
        return false;
      }
    }
    for (std::size_t i = first; i < fds.size(); ++i)
      if (fds[i].revents & POLLIN) {
        // The port may have gone while an earlier message was handled.
        if (WindowPort* p = find(serials[i - first])) serve(p);
        return true;
      }
    return false;
  }
};

WindowPort::WindowPort(std::wstring title, std::wstring className, PortHandler handler)
    : title_(std::move(title)), className_(std::move(className)), handler_(std::move(handler)) {
  handle_ = {int(::getpid()), PortRegistry::nextSerial()};
  std::error_code ec;
  fs::create_directories(windowsFolder(), ec);
  fs::path socketFile = windowsFolder() / (baseName(handle_) + ".sock");
  fs::remove(socketFile, ec);
  sockaddr_un address;
  int folderFd = -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  bool ok = fd >= 0 && socketAddress(socketFile, address, folderFd) &&
            ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd, 64) == 0;
  if (folderFd >= 0) ::close(folderFd);
  std::string entry = utf8(title_) + "\n" + utf8(className_) + "\n";
  if (ok) ok = writeTitleFile(windowsFolder() / (baseName(handle_) + ".title"), entry);
  if (!ok) {
    if (fd >= 0) ::close(fd);
    fs::remove(socketFile, ec);
    return;
  }
  fd_ = fd;
  PortRegistry::ports().push_back(this);
}

WindowPort::~WindowPort() {
  std::erase(PortRegistry::ports(), this);
  if (fd_ < 0) return;
  std::error_code ec;
  // The title goes first: nobody finds the window once it stops listening.
  fs::remove(windowsFolder() / (baseName(handle_) + ".title"), ec);
  fs::remove(windowsFolder() / (baseName(handle_) + ".sock"), ec);
  ::close(fd_);
}

// True when a window's port takes connections (a port of this process: when it is still up).
static bool reachable(WindowHandle h) {
  if (h.process == int(::getpid())) return PortRegistry::find(h.serial) != nullptr;
  int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (c < 0) return false;
  sockaddr_un address;
  int folderFd = -1;
  bool ok = socketAddress(windowsFolder() / (baseName(h) + ".sock"), address, folderFd) &&
            ::connect(c, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (folderFd >= 0) ::close(folderFd);
  ::close(c);
  return ok;
}

std::optional<WindowHandle> findMachineWindow(std::wstring_view title, int process) {
  if (!machineOpen()) return std::nullopt;
  std::error_code ec;
  struct Found {
    fs::file_time_type time;
    WindowHandle handle;
  };
  std::vector<Found> found;
  for (auto& entry : fs::directory_iterator(windowsFolder(), ec)) {
    if (entry.path().extension() != ".title") continue;
    std::string stem = entry.path().stem().string();
    WindowHandle h;
    if (std::sscanf(stem.c_str(), "%d-%u", &h.process, &h.serial) != 2) continue;
    if (process && h.process != process) continue;
    if (!processRunning(h.process)) {  // left behind by a process that died: sweep it
      fs::remove(entry.path(), ec);
      fs::remove(windowsFolder() / (stem + ".sock"), ec);
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (fromUtf8(line) != title) continue;
    found.push_back({entry.last_write_time(ec), h});
  }
  // Where several have the title, one may be of a process on its way out, which has closed its
  // windows before the system counts it as ended: only reachable ones count then.
  if (found.size() > 1) std::erase_if(found, [](const Found& f) { return !reachable(f.handle); });
  if (found.empty()) return std::nullopt;
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.time != b.time) return a.time > b.time;
    return a.handle.value() > b.handle.value();
  });
  return found.front().handle;
}

std::optional<std::intptr_t> sendPortMessage(WindowHandle to, unsigned message, std::uint64_t wParam,
                                             const CopyData& data, std::chrono::milliseconds timeout,
                                             SendMode mode) {
  if (!to || !machineOpen()) return std::nullopt;
  if (to.process == int(::getpid())) {
    WindowPort* port = PortRegistry::find(to.serial);
    if (!port) return std::nullopt;
    PortMessage local{message, wParam, int(::getpid()), data};
    return PortRegistry::deliver(port, local);
  }
  int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (c < 0) return std::nullopt;
  sockaddr_un address;
  int folderFd = -1;
  bool ok = socketAddress(windowsFolder() / (baseName(to) + ".sock"), address, folderFd) &&
            ::connect(c, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (folderFd >= 0) ::close(folderFd);
  setTimeouts(c, timeout);
  Header header{kMagic, message, wParam, std::uint64_t(data.dwData),
                std::uint32_t(data.bytes.size()), 0};
  ok = ok && writeAll(c, &header, sizeof header) &&
       writeAll(c, data.bytes.data(), data.bytes.size());
  std::optional<std::intptr_t> answer;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (ok) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    bool ready = false;
    if (mode == SendMode::Normal) {
      PortRegistry::serveNext(c, left, &ready);
    } else {
      pollfd one{c, POLLIN, 0};
      ready = ::poll(&one, 1, int(left.count())) > 0;
    }
    if (!ready) continue;
    std::int64_t value = 0;
    if (readAll(c, &value, sizeof value)) answer = std::intptr_t(value);
    break;  // answered, or the receiver's end closed without an answer
  }
  ::close(c);
  return answer;
}

bool handleNextPortMessage(std::chrono::milliseconds timeout) {
  return PortRegistry::serveNext(-1, timeout, nullptr);
}

std::vector<std::uint8_t> utf16Bytes(std::wstring_view text) {
  std::u16string units = utf16(text);
  std::vector<std::uint8_t> bytes;
  bytes.reserve((units.size() + 1) * 2);
  for (char16_t u : units) {
    bytes.push_back(std::uint8_t(u & 0xFF));
    bytes.push_back(std::uint8_t(u >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

std::wstring textFromUtf16Bytes(const std::vector<std::uint8_t>& bytes) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    units.push_back(unit);
  }
  return fromUtf16(units);
}

}  // namespace plat
