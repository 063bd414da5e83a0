// kcStatute: the building regulations library. law_ls browses it by category, file and article;
// law_sr searches a category for one or two keywords. Both hand the shown passage to the calling
// LISP program through the exchange file and answer T, or nil when the user leaves without one.
#include "frame/module.h"
#include "law_library.h"
#include "law_list_dialog.h"
#include "law_search_dialog.h"
#include "platform/window.h"

// kcStatute's resource tables, compiled from resources/kcStatute.rc.
void kcStatuteResources(plat::ResourceSet& set);

namespace {

std::wstring lawFolder, defaultsFolder, helpFolder;

// Runs one of the dialogs in the module's resources: T when it ended through "貼附圖面".
template <class DialogType>
int runDialog() {
  plat::ResourceOverride own(kc::thisModule().resources());
  statute::LawLibrary library(lawFolder, defaultsFolder);
  DialogType dialog(library, plat::foregroundWindow());
  if (dialog.doModal() == plat::IDOK)
    acedRetT();
  else
    acedRetNil();
  return RTNORM;
}

int law_ls(resbuf*) { return runDialog<statute::LawList>(); }
int law_sr(resbuf*) { return runDialog<statute::LawSearch>(); }

const kc::FunctionRow kFunctions[] = {
    {L"law_ls", law_ls},
    {L"law_sr", law_sr},
};

class StatuteModule : public kc::Module {
 public:
  StatuteModule()
      : Module({.name = L"kcStatute",
                .functions = kFunctions,
                .checksInstallation = true,
                .folders = {{.registryName = L"KCADLAW", .target = &lawFolder,
                             .fallbackName = L"KDIR", .fallbackSubfolder = L"Law\\"},
                            {.registryName = L"KCADDEF", .target = &defaultsFolder},
                            {.registryName = L"KCADHLP", .target = &helpFolder}},
                .loadMessage = L"\n法令檢索模組載入.",
                .versionTextId = 5103,
                .installTextId = 5104}) {
    kcStatuteResources(resourceSet());
  }

 protected:
  // The library's folders exist from the start, so that files can be dropped into them.
  void onInit(void*) override {
    if (!lawFolder.empty()) statute::LawLibrary(lawFolder, defaultsFolder).createFolders();
  }
};

}  // namespace

KC_DEFINE_MODULE(StatuteModule)
