// The registers as SQLite database files: "KCAD.db" in each folder (found in any letter case).
#pragma once

#include "register_store.h"

namespace tray {

// The format the central register's 'DBF_Ver' row records.
inline constexpr const wchar_t* kRegisterFormat = L"2";

class SqliteStore : public RegisterStore {
 public:
  std::unique_ptr<RegisterDatabase> open(const std::wstring& folder, bool central) override;
};

}  // namespace tray
