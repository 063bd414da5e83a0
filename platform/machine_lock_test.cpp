// Machine locks: re-entrant within a process, exclusive between processes, a bounded wait.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/machine_lock.h"
#include "platform/temp_machine.h"

namespace {

using namespace std::chrono_literals;

// Whether another process can take the lock within a short wait.
bool takenElsewhere(const char* name) {
  pid_t child = ::fork();
  if (child == 0) {
    plat::MachineLock lock(name, 50ms);
    ::_exit(lock.held() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(MachineLocks, ReentrantInAProcessExclusiveBetweenProcesses) {
  plat::TempMachine machine;
  {
    plat::MachineLock outer("KCAD.OUT", 1000ms);
    ASSERT_TRUE(outer.held());
    {
      plat::MachineLock inner("KCAD.OUT", 0ms);  // the same process takes it again at once
      EXPECT_TRUE(inner.held());
    }
    EXPECT_FALSE(takenElsewhere("KCAD.OUT"));  // still held by the outer one
    EXPECT_TRUE(takenElsewhere("other"));
  }
  EXPECT_TRUE(takenElsewhere("KCAD.OUT"));
}

}  // namespace
