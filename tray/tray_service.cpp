// Requests of the hosts.
#include "tray_service.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "requests.h"
#include "result_file.h"

namespace tray {

std::wstring folderKey(std::wstring_view folder) {
  std::wstring key = plat::upperCase(plat::fullPath(folder));
  for (wchar_t& c : key)
    if (c == L'/') c = L'\\';
  if (key.empty() || key.back() != L'\\') key += L'\\';
  return key;
}

TrayService::TrayService(RegisterStore& store, Settings settings)
    : store_(store), settings_(std::move(settings)) {}

RegisterDatabase* TrayService::database(const std::wstring& key) {
  auto it = open_.find(key);
  if (it != open_.end()) return it->second.get();
  auto root = settings_.installationRoot ? settings_.installationRoot() : std::nullopt;
  bool central = root && folderKey(*root) == key;
  auto db = store_.open(key, central);
  if (!db) return nullptr;
  return open_.emplace(key, std::move(db)).first->second.get();
}

std::optional<long long> TrayService::handle(int host, std::wstring_view text) {
  Request request = parseRequest(text);
  std::optional<long long> answer;
  switch (request.kind) {
    case Request::Open:
      current_.erase(host);
      if (!request.text.empty() && database(folderKey(request.text)))
        current_[host] = folderKey(request.text);
      break;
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

long long TrayService::runStatement(int host, const std::wstring& statement) {
  RegisterDatabase* db = nullptr;
  std::wstring text = statement;
  auto isFolder = [](const std::wstring& folder) {
    auto a = plat::getAttributes(folder);
    return a != plat::INVALID_FILE_ATTRIBUTES && (a & plat::FILE_ATTRIBUTE_DIRECTORY);
  };
  if (auto split = splitFolderTable(statement, isFolder)) {
    db = database(folderKey(split->folder));
    text = split->statement;
  } else if (auto it = current_.find(host); it != current_.end()) {
    db = database(it->second);
  }
  if (!db) return kStatementFailed;
  StatementResult result = db->run(text);
  if (!result.ok) return kStatementFailed;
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
  std::erase_if(open_, [this](const auto& entry) {
    for (const auto& [host, folder] : current_)
      if (folder == entry.first) return false;
    return true;
  });
}

}  // namespace tray
