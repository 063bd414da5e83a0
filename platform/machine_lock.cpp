// Machine locks: an flock on "locks/<name>.lock" in the machine folder, counted per process.
#include "platform/machine_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <thread>

#include "platform/machine.h"

namespace plat {

namespace {

// Per-name record for this process: the lock file's descriptor, how many live MachineLock objects
// share it, and the pid that took it.
struct Held {
  int fd = -1;
  int count = 0;
  int process = 0;  // a child made by fork does not hold its parent's locks
};

std::map<std::string, Held>& heldLocks() {
  static std::map<std::string, Held> locks;
  return locks;
}

}  // namespace

MachineLock::MachineLock(std::string name, std::chrono::milliseconds wait) : name_(std::move(name)) {
  if (!machineOpen()) return;
  Held& h = heldLocks()[name_];
  // A record copied from the parent by fork is cleared here, so this process opens the file itself
  // and competes for the flock.
  if (h.process != ::getpid()) h = Held{};
  // Re-entry only raises the count, with no wait and no second flock.
  if (h.count > 0) {
    ++h.count;
    held_ = true;
    return;
  }
  std::error_code ec;
  auto folder = machineRoot() / "locks";
  std::filesystem::create_directories(folder, ec);
  int fd = ::open((folder / (name_ + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  auto deadline = std::chrono::steady_clock::now() + wait;
  // Polls a non-blocking flock every 2 ms until the deadline; a 0 ms wait tries once.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  h.fd = fd;
  h.count = 1;
  h.process = ::getpid();
  held_ = true;
}

MachineLock::~MachineLock() {
  if (!held_) return;
  Held& h = heldLocks()[name_];
  // Only the last holder unlocks and closes.
  if (--h.count > 0) return;
  ::flock(h.fd, LOCK_UN);
  ::close(h.fd);
  h.fd = -1;
}

}  // namespace plat
