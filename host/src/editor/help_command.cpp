// The HELP command: the commands the command line knows and the LISP functions of every loaded
// module, so a newcomer can see what there is to type.
#include <algorithm>

#include "host/modules.h"
#include "host/session.h"
#include "host_commands.h"

namespace host {

namespace {

// Words after an indent, wrapped before the line grows past 100 columns.
std::wstring wrapped(const std::vector<std::wstring>& words) {
  std::wstring text, line = L"  ";
  for (const std::wstring& w : words) {
    if (line.size() > 2 && line.size() + w.size() + 1 > 100) {
      text += L"\n" + line;
      line = L"  ";
    }
    line += (line.size() > 2 ? L" " : L"") + w;
  }
  return line.size() > 2 ? text + L"\n" + line : text;
}

}  // namespace

CommandEnd helpCommand(CommandInput&, Database&) {
  Session& session = *Session::active();
  std::vector<std::wstring> commands = hostCommandNames();
  commands.insert(commands.end(), {L"QUIT", L"EXIT"});
  for (const std::wstring& name : moduleCommandNames()) commands.push_back(name);
  std::sort(commands.begin(), commands.end());
  std::wstring text = L"\n指令 (在「指令:」提示下輸入; 輸入 (函數 引數...) 可呼叫 LISP 函數; QUIT 或 Ctrl-D 結束):" + wrapped(commands);
  for (const auto& module : session.modules().loaded()) {
    std::vector<std::wstring> functions;
    for (const auto& [name, code] : module->functions) functions.push_back(name);
    text += L"\n" + module->name + L" 的 LISP 函數:" + (functions.empty() ? L"\n  (無)" : wrapped(functions));
  }
  session.print(text);
  return CommandEnd::Done;
}

}  // namespace host
