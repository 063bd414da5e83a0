// Argument checking and results of the drawing list, preview and folder picker.
#include "drawings/drawing_handlers.h"

#include "drawings/drawing_dialogs.h"
#include "drawings/drawing_folder.h"
#include "frame/args.h"
#include "frame/module.h"
#include "platform/common_dialogs.h"
#include "platform/window.h"

namespace core::fn {

int k_dwglist(resbuf* args) {
  auto folder = kc::Args(args).takeString();
  if (!folder) return RTNORM;
  plat::ResourceOverride own(kc::thisModule().resources());
  if (auto chosen = pickDrawing(normalisedFolder(*folder))) acedRetStr(chosen->c_str());
  return RTNORM;
}

int k_dwgview(resbuf* args) {
  auto path = kc::Args(args).takeString();
  if (!path) return RTNORM;
  plat::ResourceOverride own(kc::thisModule().resources());
  showDrawingPreview(*path);
  acedRetNil();
  return RTNORM;
}

int k_seldir(resbuf* args) {
  kc::Args in(args);
  auto title = in.takeString();
  if (!title) return RTNORM;
  // Without an initial folder the browser opens at the current folder.
  std::wstring initial = in.takeString().value_or(L"");
  if (auto folder = plat::browseForFolder(plat::foregroundWindow(), *title, initial))
    acedRetStr(folder->c_str());
  return RTNORM;
}

int k_docname(resbuf*) { return RTNORM; }

}  // namespace core::fn
