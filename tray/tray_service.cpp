// Requests of the hosts.
#include "tray_service.h"

#include <utility>

#include "platform/codepage.h"
#include "platform/files.h"
#include "requests.h"
#include "result_file.h"

namespace tray {

// Example: "c:/kora_cad" becomes "C:\KORA_CAD\" (the tests expect "C:\job\" as "C:\JOB\"), so
// spellings that differ only in case, separators or the final backslash share one key in open_ and
// current_.
std::wstring folderKey(std::wstring_view folder) {
  std::wstring key = plat::upperCase(plat::fullPath(folder));
  for (wchar_t& c : key)
    if (c == L'/') c = L'\\';
  if (key.empty() || key.back() != L'\\') key += L'\\';
  return key;
}

TrayService::TrayService(RegisterStore& store, Settings settings)
    : store_(store), settings_(std::move(settings)) {}

namespace {

// A path that does not exist gives invalid attributes, so it counts as no folder; so does a file.
bool isFolder(const std::wstring& folder) {
  auto a = plat::getAttributes(folder);
  return a != plat::INVALID_FILE_ATTRIBUTES && (a & plat::FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring serverAwayMessage(const std::wstring& why) {
  return L"無法連線到案件資料庫伺服器，案件及圖檔資料暫時無法讀寫。\n"
         L"請確認網路及伺服器正常後再試一次。\n\n" + why;
}

// A register already open is returned without checking the disk again. A register that fails to
// open without the server being away is not cached, so the next request tries again. The central
// mark is decided by comparing keys, so any spelling of the installation root matches.
TrayService::Opened TrayService::database(const std::wstring& key) {
  auto it = open_.find(key);
  if (it != open_.end()) return {it->second.get()};
  if (!isFolder(key)) return {};
  auto root = settings_.installationRoot ? settings_.installationRoot() : std::nullopt;
  bool central = root && folderKey(*root) == key;
  OpenedRegister opened = store_.open(key, central);
  if (opened.serverAway) {
    serverWentAway(*opened.serverAway);
    return {nullptr, true};
  }
  if (!opened.database) return {};
  // A server reached again re-arms the notice, so a later outage tells the user once more.
  serverAway_ = false;
  return {open_.emplace(key, std::move(opened.database)).first->second.get()};
}

void TrayService::serverWentAway(const std::wstring& why) {
  // The user is told once per outage; later failures are silent until some request reaches the
  // server.
  if (serverAway_) return;
  serverAway_ = true;
  notices_.push_back(serverAwayMessage(why));
}

std::vector<std::wstring> TrayService::takeNotices() { return std::exchange(notices_, {}); }

// "open" drops the old selection before anything else, so opening an empty text or a missing
// folder leaves the host with nothing selected. closeUnused runs after every request, so a
// register no host still selects is closed at once.
std::optional<long long> TrayService::handle(int host, std::wstring_view text) {
  Request request = parseRequest(text);
  std::optional<long long> answer;
  switch (request.kind) {
    case Request::Open: {
      current_.erase(host);
      if (request.text.empty()) break;
      // A folder whose server is away stays selected: its statements try again.
      std::wstring key = folderKey(request.text);
      Opened opened = database(key);
      if (opened.database || opened.serverAway) current_[host] = key;
      break;
    }
    case Request::Close:
      current_.erase(host);
      break;
    case Request::Statement:
      answer = runStatement(host, request.text);
      break;
  }
  closeUnused();
  return answer;
}

std::optional<long long> TrayService::runStatement(int host, const std::wstring& statement) {
  Opened opened;
  std::wstring text = statement;
  // A table named with its folder takes that folder's register for this one statement and leaves
  // the host's selection alone. If no host selects that folder, its register is closed again after
  // the request.
  if (auto split = splitFolderTable(statement, isFolder)) {
    opened = database(folderKey(split->folder));
    text = split->statement;
  } else if (auto it = current_.find(host); it != current_.end()) {
    opened = database(it->second);
  }
  if (opened.serverAway) return std::nullopt;
  if (!opened.database) return kStatementFailed;
  StatementResult result = opened.database->run(text);
  if (result.serverAway) {
    serverWentAway(result.error);
    return std::nullopt;
  }
  serverAway_ = false;
  if (!result.ok) return kStatementFailed;
  // Statements that are not queries answer 0 and leave the result file untouched.
  if (!result.query) return 0;
  // A query leaves its rows, none included, in the result file.
  auto file = settings_.resultFile ? settings_.resultFile() : std::nullopt;
  if (!file || !writeResultFile(*file, result.rows)) return kStatementFailed;
  return (long long)result.rows.size();
}

void TrayService::forgetHost(int host) {
  current_.erase(host);
  closeUnused();
}

std::optional<std::wstring> TrayService::currentFolder(int host) const {
  auto it = current_.find(host);
  if (it == current_.end()) return std::nullopt;
  return it->second;
}

// Registers no host has selected are closed, so none stays open behind a user's back.
void TrayService::closeUnused() {
  // An entry is kept only while some host's folder equals its key; each entry scans every host.
  std::erase_if(open_, [this](const auto& entry) {
    for (const auto& [host, folder] : current_)
      if (folder == entry.first) return false;
    return true;
  });
}

}  // namespace tray
