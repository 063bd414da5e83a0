// The tray program's work, apart from its window and processes: which register each host has
// selected, the registers open, one statement per request, and the result file of queries.
//
// Every module and LISP program of one host shares that host's current register (whatever was
// selected last is what the next statement works on); two hosts on one machine each have their
// own, so that one host's selection never sends the other's statements to a wrong register.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "register_store.h"

namespace tray {

// The answer to a statement that could not run: refused, failed, or no register selected.
constexpr long long kStatementFailed = -1;

class TrayService {
 public:
  struct Settings {
    // The installation root (KDIR), whose register is the central case register.
    std::function<std::optional<std::wstring>()> installationRoot;
    // The result file "KCAD.OUT" of the defaults folder, as a file of this system.
    std::function<std::optional<std::filesystem::path>()> resultFile;
  };

  TrayService(RegisterStore& store, Settings settings);

  // One request of a host process. For a statement, the count to answer: the rows it produced,
  // or kStatementFailed. Nothing for "open" and "close", which get no answer, nor for a
  // statement whose register's server is away: the host takes that as a tray that did not
  // answer. The user is told once when the server goes away; each request tries it again.
  std::optional<long long> handle(int host, std::wstring_view request);
  // A host has gone: its selection is dropped.
  void forgetHost(int host);
  std::optional<std::wstring> currentFolder(int host) const;
  // What the user is to be told since the last call (the registers' server gone away), shown by
  // the tray between requests so that no request waits on a message box.
  std::vector<std::wstring> takeNotices();

 private:
  struct Opened {
    RegisterDatabase* database = nullptr;
    bool serverAway = false;
  };
  Opened database(const std::wstring& folder);
  std::optional<long long> runStatement(int host, const std::wstring& statement);
  void closeUnused();
  void serverWentAway(const std::wstring& why);

  RegisterStore& store_;
  Settings settings_;
  std::map<int, std::wstring> current_;  // host -> the folder it selected (as keyed below)
  std::map<std::wstring, std::unique_ptr<RegisterDatabase>> open_;  // by folder key
  bool serverAway_ = false;  // the user has been told, and no request has reached it since
  std::vector<std::wstring> notices_;
};

// What the tray tells the user when the registers' server is away.
std::wstring serverAwayMessage(const std::wstring& why);

// A folder as the registers are keyed: full, upper case, "\" separators, ending with one.
std::wstring folderKey(std::wstring_view folder);

}  // namespace tray
