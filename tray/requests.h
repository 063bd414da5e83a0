// The tray program's requests as the suite sends them: "open <folder>", "close", or one SQL
// statement. A statement may name its table with a folder in front ("delete from
// C:\job\drawing where ..."); it then runs on that folder's register, as plain SQL naming the
// table alone.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tray {

struct Request {
  enum Kind { Open, Close, Statement } kind = Statement;
  std::wstring text;  // the folder of Open; the statement of Statement
};

Request parseRequest(std::wstring_view text);

struct FolderStatement {
  std::wstring folder;  // ends with its separator
  std::wstring statement;  // with the table named alone
};

// The folder in front of the table after "from", "into" or "update", where `folderExists` says
// the folder is one (folder names may hold blanks); nothing for a statement without one.
std::optional<FolderStatement> splitFolderTable(
    std::wstring_view statement, const std::function<bool(const std::wstring&)>& folderExists);

}  // namespace tray
