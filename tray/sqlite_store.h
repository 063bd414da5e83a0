// The registers as SQLite database files: "KCAD.db" in each folder (found in any letter case).
#pragma once

#include "register_store.h"

namespace tray {

class SqliteStore : public RegisterStore {
 public:
  OpenedRegister open(const std::wstring& folder, bool central) override;
};

}  // namespace tray
