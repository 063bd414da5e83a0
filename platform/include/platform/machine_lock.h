// Locks over the whole machine by name, for exchanges through a shared file that several
// processes of one machine make (a request that fills a file, then the reading of it). A lock is
// re-entrant within a process: the modules of one host take it in turn inside one another.
// Waiting for it is bounded; after the wait the holder goes on without it rather than hang.
#pragma once

#include <chrono>
#include <string>

namespace plat {

class MachineLock {
 public:
  MachineLock(std::string name, std::chrono::milliseconds wait);
  ~MachineLock();
  MachineLock(const MachineLock&) = delete;
  MachineLock& operator=(const MachineLock&) = delete;
  bool held() const { return held_; }

 private:
  std::string name_;
  bool held_ = false;
};

}  // namespace plat
