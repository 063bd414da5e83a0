// kcCore's bridge to the suite's tray program, which owns the register databases: starting it at
// init, and passing it requests — "open <folder>", "close" and SQL statements — as WM_COPYDATA
// messages to its window, found by title. The answer to a statement arrives, while the request
// is outstanding, at a hidden receiver window that lives for one `sql` call.
#pragma once

#include "host/ads.h"

namespace core {

// String ids of kcCore's table.
constexpr int IDS_TRAY_MISSING = 116;  // "因防毒軟體誤判刪除部份檔案，..."
constexpr int IDS_TRAY_TITLE = 128;  // "KORA CAD 系統匣程式"
constexpr int IDD_COMMANDER = 273;  // the receiver window "KORA CAD Commander"

// The machine lock of the result file "KCAD.OUT": a statement and the reading of its rows.
inline constexpr const char* kResultFileLock = "KCAD.OUT";

// The suite's support page, opened when the tray program cannot be started.
inline constexpr const wchar_t* kSupportPage = L"https://www.koracad.com.tw/faq/";

// The init step: rebuilds "System\kcApp.ex0" from its installation copy when needed, starts it
// and waits (a bounded time) for its window. On failure the user is told and sent to the
// support page.
void startTrayProgram();

namespace fn {
int sql(resbuf* args);
int open_db(resbuf* args);
int close_db(resbuf* args);
}  // namespace fn

}  // namespace core
