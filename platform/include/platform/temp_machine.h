// A fresh machine in a temporary folder for one test: opened on construction, removed on
// destruction. Header-only, for the test programs of every folder.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/machine.h"

namespace plat {

// Removes a test's machine folder. Programs the test started (the tray program ends a moment
// after its last host) may still be tidying their files in it, so a removal that races with them
// is tried again for a while instead of failing the test.
inline void removeTestFolder(const std::filesystem::path& root) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    if (!ec && !std::filesystem::exists(root, ec)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

class TempMachine {
 public:
  TempMachine() {
    std::string dir = (std::filesystem::temp_directory_path() / "kcmachine-XXXXXX").string();
    if (!::mkdtemp(dir.data())) throw std::runtime_error("cannot make a temporary machine folder");
    root_ = dir;
    openMachine(root_);
  }
  ~TempMachine() { removeTestFolder(root_); }
  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path drive(char letter = 'c') const { return root_ / (std::string("drive_") + letter); }

 private:
  std::filesystem::path root_;
};

}  // namespace plat
