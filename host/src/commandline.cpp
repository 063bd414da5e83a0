// The command line as the modules reach it: printing, the host's error report, the service
// registry and the command stack of module commands.
#include <cstdarg>
#include <cwchar>
#include <map>
#include <vector>

#include "host/edcmd.h"
#include "host/session.h"
#include "platform/format.h"

namespace {


// One registered module command. localName falls back to globalName when none is given.
struct CommandEntry {
  std::wstring group;
  std::wstring globalName;
  std::wstring localName;
  int flags;
  AcRxFunctionPtr function;
};

// Command and group names are compared without regard to case.
bool sameName(const std::wstring& a, const std::wstring& b) { return wcscasecmp(a.c_str(), b.c_str()) == 0; }

class CommandStack : public AcEdCommandStack {
 public:
  int addCommand(const ACHAR* group, const ACHAR* globalName, const ACHAR* localName, int flags,
                 AcRxFunctionPtr function) override {
    // A missing group, global name or function is refused with eKeyNotFound.
    if (!group || !globalName || !function) return eKeyNotFound;
    // lookup also matches local names and strips a leading "_". A new global name that equals any
    // existing global or local name is refused, whatever its group.
    if (lookup(globalName)) return eDuplicateKey;
    commands_.push_back({group, globalName, localName ? localName : globalName, flags, function});
    return eOk;
  }
  int removeCmd(const ACHAR* group, const ACHAR* globalName) override {
    // std::erase_if returns how many entries were removed. Removing nothing reports eKeyNotFound.
    auto n = std::erase_if(commands_, [&](auto& c) { return sameName(c.group, group) && sameName(c.globalName, globalName); });
    return n ? eOk : eKeyNotFound;
  }
  int removeGroup(const ACHAR* group) override {
    auto n = std::erase_if(commands_, [&](auto& c) { return sameName(c.group, group); });
    return n ? eOk : eKeyNotFound;
  }
  // A command by global name, local name, or global name with the "_" prefix.
  const CommandEntry* lookup(std::wstring name) const {
    // Only one leading underscore is dropped. "__LINE" is looked up as "_LINE".
    if (!name.empty() && name[0] == L'_') name.erase(0, 1);
    for (auto& c : commands_)
      if (sameName(c.globalName, name) || sameName(c.localName, name)) return &c;
    return nullptr;
  }

 private:
  std::vector<CommandEntry> commands_;
};

// The same stack is published in the system registry under ACAD_REGISTERED_COMMANDS. Modules
// registering through the registry therefore fill the table that runModuleCommand searches.
CommandStack theCommands;

}  // namespace

namespace host {

// Runs a module command by name; false when no module offers it.
bool runModuleCommand(const std::wstring& name) {
  const CommandEntry* c = theCommands.lookup(name);
  if (!c) return false;
  c->function();
  return true;
}

}  // namespace host

AcRxObject* AcRxDictionary::at(const ACHAR* key) const {
  auto it = entries_.find(key ? key : L"");
  return it == entries_.end() ? nullptr : it->second;
}

void AcRxDictionary::atPut(const ACHAR* key, AcRxObject* object) { entries_[key ? key : L""] = object; }

AcRxDictionary* acrxSysRegistry() {
  // The registry is built once, by a lambda run on the first call. It holds the dynamic linker and
  // the command stack.
  static AcRxDictionary registry = [] {
    AcRxDictionary d;
    d.atPut(L"DynamicLinker", dynamic_cast<AcRxObject*>(acrxDynamicLinker()));
    d.atPut(L"ACAD_REGISTERED_COMMANDS", &theCommands);
    return d;
  }();
  return &registry;
}

int acutPrintf(const ACHAR* format, ...) {
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  // The count returned is the formatted text's length in wide characters. It is returned even when
  // no session is active to print it.
  std::wstring text = plat::vformat(format, args);
  va_end(args);
  if (host::Session* s = host::Session::active()) s->print(text);
  return static_cast<int>(text.size());
}

int acedPrompt(const ACHAR* text) {
  if (host::Session* s = host::Session::active(); s && text) s->print(text);
  return RTNORM;
}

int acdbFail(const ACHAR* message) {
  host::Session* s = host::Session::active();
  // Without an active session nothing is recorded, and RTERROR is returned. Otherwise the message
  // is stored as a failure and printed on a new line. A null message counts as empty.
  if (!s) return RTERROR;
  std::wstring text = message ? message : L"";
  s->addFailure(text);
  s->print(L"\n" + text);
  return RTNORM;
}
