// kcAreaWatch: keeps area labels up to date with their polylines. No LISP functions and no
// commands: a document list with its reactor, and a database reactor on every open drawing.
#include <memory>

#include "frame/module.h"
#include "space_reactors.h"

namespace {

class AreaWatchModule : public kc::Module {
 public:
  AreaWatchModule()
      : Module({.name = L"kcAreaWatch",
                .functions = {},
                .checksInstallation = false,
                .versionThreshold = 0,
                .folders = {},
                .loadMessage = L"\n反應裝置載入.",
                .guardedDispatch = false}) {}

 protected:
  void onInit(void*) override { documents_ = std::make_unique<areawatch::SpaceDocList>(); }
  void beforeRegister() override {
    if (documents_) documents_->attachToWorkingDatabase();
  }
  void onUnload() override { documents_.reset(); }

 private:
  std::unique_ptr<areawatch::SpaceDocList> documents_;
};

}  // namespace

KC_DEFINE_MODULE(AreaWatchModule)
