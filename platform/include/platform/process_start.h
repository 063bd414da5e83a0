// Starting programs installed on the machine's drives (CreateProcess). An installed program file
// is a launcher stub: an executable header ("MZ") and the name of the real program it stands
// for, which the platform runs from its own program folder (where the programs were built or
// installed side by side), on the same machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The bytes of a launcher stub standing for `program`, a file name of the program folder.
std::string launcherStub(std::string_view program);
// The program a stub names; nothing when the bytes are no launcher stub.
std::optional<std::string> stubProgram(std::string_view bytes);

// Starts the program file at a Windows path as a new process with no command line and no
// inherited handles; the process gets "--machine <this machine>" and lives on its own (it
// outlives its creator and is never its child). Its id; nothing when the file is missing, is
// no launcher stub, or names a program that does not exist.
std::optional<int> startProcess(std::wstring_view path);

// True while a process runs: one that ended but was not reaped (a zombie, which stays one where
// nothing reaps orphans) does not count.
bool processRunning(int pid);

// The process that started this one through startProcess; 0 when none did.
int creatorProcess();

// Opens a document or web address with the shell (ShellExecute "open"). The machine has no
// desktop to show it on: the request is printed on the console and kept for the tests.
void shellOpen(std::wstring_view target);

namespace scripted {
const std::vector<std::wstring>& shellOpened();  // what was opened, oldest first
void forgetShellOpened();
}  // namespace scripted

}  // namespace plat
