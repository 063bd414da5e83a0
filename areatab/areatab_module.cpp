// kcAreaTab: the layouts of area tables. k_SpcTbl lets the user choose or create an area-table
// file, preview, edit and rule it, and answers its path; k_SpcTblView shows the result file the
// LISP program computed and answers the action chosen (99 place, 98 save as text, 0 end).
#include "atb_file.h"
#include "frame/args.h"
#include "frame/module.h"
#include "platform/window.h"
#include "table_dialogs.h"

// kcAreaTab's resource tables, compiled from resources/kcAreaTab.rc.
void kcAreaTabResources(plat::ResourceSet& set);

namespace {

std::wstring userFolder;

int k_SpcTbl(resbuf*) {
  plat::ResourceOverride own(kc::thisModule().resources());
  auto file = areatab::chooseTableFile(plat::foregroundWindow(), userFolder);
  if (file) file = areatab::runTableDialog(*file, plat::foregroundWindow());
  if (!file) return acedRetNil(), RTNORM;
  acedRetStr(areatab::atbPath(file->folder, file->name).c_str());
  return RTNORM;
}

int k_SpcTblView(resbuf* args) {
  auto path = kc::Args(args).takeString();
  if (!path) return acedRetInt(0), RTNORM;
  plat::ResourceOverride own(kc::thisModule().resources());
  acedRetInt(areatab::runResultViewer(*path, plat::foregroundWindow()));
  return RTNORM;
}

const kc::FunctionRow kFunctions[] = {
    {L"k_SpcTbl", k_SpcTbl},
    {L"k_SpcTblView", k_SpcTblView},
};

class AreaTabModule : public kc::Module {
 public:
  AreaTabModule()
      : Module({.name = L"kcAreaTab",
                .functions = kFunctions,
                .checksInstallation = true,
                .folders = {{.registryName = L"KCADUSR", .target = &userFolder}},
                .loadMessage = L"\n面積模組載入.",
                .versionTextId = 5103,
                .installTextId = 5104}) {
    kcAreaTabResources(resourceSet());
  }
};

}  // namespace

KC_DEFINE_MODULE(AreaTabModule)
