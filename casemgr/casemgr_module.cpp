// kcCaseMgr: the case manager. `k_DwgMan` opens the list of registered cases; the register is
// reached only through kcCore's open_db and sql. `k_LnkEditor` and `k_AttLinker` come with the
// link editors.
#include "case_list_dialog.h"
#include "case_register.h"
#include "frame/module.h"
#include "platform/window.h"

// kcCaseMgr's resource tables, compiled from resources/kcCaseMgr.rc.
void kcCaseMgrResources(plat::ResourceSet& set);

namespace {

std::wstring installationRoot;  // KDIR: its register is the central case register
std::wstring defaultsFolder;  // KCADDEF: where the result file is

// The sum of |useri1| and |useri5| that switches pick mode on.
constexpr int kPickModeKey = 51473;

int integerVariable(const wchar_t* name) {
  resbuf value{};
  if (acedGetVar(name, &value) != RTNORM) return 0;
  if (value.restype == RTSHORT) return value.resval.rint;
  if (value.restype == RTLONG) return int(value.resval.rlong);
  return 0;
}

int k_DwgMan(resbuf*) {
  bool pickMode = std::abs(integerVariable(L"useri1")) + std::abs(integerVariable(L"useri5")) == kPickModeKey;
  plat::ResourceOverride own(kc::thisModule().resources());
  casemgr::RegisterLayer layer(defaultsFolder);
  casemgr::CaseRegister reg(layer, installationRoot);
  reg.selectCentral();
  casemgr::dmIndex list(reg, pickMode, plat::mainWindow());
  if (list.doModal() == plat::IDOK && list.picked()) {
    const casemgr::Case& c = *list.picked();
    resbuf* result = acutBuildList(RTSTR, c.folder.c_str(), RTSTR, c.client.c_str(), RTSTR, c.name.c_str(), 0);
    acedRetList(result);
    acutRelRb(result);
  } else {
    acedRetNil();
  }
  return RTNORM;
}

// The link editors' rows, until they come: nil.
int notYetAvailable(resbuf*) { return RTNORM; }

const kc::FunctionRow kFunctions[] = {
    {L"k_DwgMan", k_DwgMan},
    {L"k_LnkEditor", notYetAvailable},
    {L"k_AttLinker", notYetAvailable},
};

// Tells the suite's LISP programs that this module, with its dynamic-block links, is loaded.
void setDynamicBlockSupport() {
  resbuf t{};
  t.restype = RTT;
  acedPutSym(L"K_DynBlkSup", &t);
}

class CaseMgrModule : public kc::Module {
 public:
  CaseMgrModule()
      : Module({.name = L"kcCaseMgr",
                .functions = kFunctions,
                .checksInstallation = true,
                .versionThreshold = 2007.01,
                .folders = {{L"KDIR", &installationRoot}, {L"KCADDEF", &defaultsFolder}},
                .loadMessage = L"\n案件管理模組載入.",
                .guardedDispatch = false,
                .versionTextId = 5103,
                .installTextId = 5104}) {
    kcCaseMgrResources(resourceSet());
  }

 protected:
  void onInit(void*) override { setDynamicBlockSupport(); }
  void beforeRegister() override { setDynamicBlockSupport(); }  // every document has it
};

}  // namespace

KC_DEFINE_MODULE(CaseMgrModule)
