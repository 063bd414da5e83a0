// kcCore: the suite's core module. Its frame differs from the others': no installation gate and no
// load message; at init it keeps the suite version in step, at every document load it seeds the
// user's installation record and sets the folder symbols, and every call is guarded so that
// nothing a handler throws reaches the host.
#include <memory>

#include "about/about_box.h"
#include "commands/command_handlers.h"
#include "commands/message_handlers.h"
#include "conversion/script_sun_handlers.h"
#include "curves/curve_handlers.h"
#include "drawings/drawing_handlers.h"
#include "files/file_handlers.h"
#include "frame/docdata.h"
#include "frame/module.h"
#include "install_record.h"
#include "numberpad/number_pad.h"
#include "numbers/number_handlers.h"
#include "reactors/doc_react.h"
#include "reactors/editor_react.h"
#include "pickers/picker_handlers.h"
#include "registry/registry_handlers.h"
#include "slides/slide_handlers.h"
#include "strings/string_handlers.h"
#include "suite_version.h"
#include "texttiles/text_handlers.h"
#include "tray/tray_bridge.h"
#include "workstate/input_handlers.h"

// kcCore's resource tables, compiled from resources/kcCore.rc.
void kcCoreResources(plat::ResourceSet& set);

namespace {

double suiteVersion = 0;

int k_ver(resbuf*) {
  acedRetReal(suiteVersion);
  return RTNORM;
}


// The installation root the start-up LISP keeps in kdir; nothing when kdir is not a string.
std::optional<std::wstring> installationRoot() {
  resbuf* value = nullptr;
  std::optional<std::wstring> root;
  if (acedGetSym(L"kdir", &value) == RTNORM && value && value->restype == RTSTR)
    root = value->resval.rstring;
  acutRelRb(value);
  return root;
}

const kc::FunctionRow kFunctions[] = {
    {L"k_ver", k_ver},
    {L"dwg2bak", core::fn::dwg2bak}, {L"fremove", core::fn::fremove}, {L"frename", core::fn::frename},
    {L"fcopy", core::fn::fcopy}, {L"cwd", core::fn::cwd}, {L"flist", core::fn::flist},
    {L"dlist", core::fn::dlist}, {L"sltpath", core::fn::sltpath}, {L"cdd", core::fn::cdd},
    {L"md", core::fn::md}, {L"fhid", core::fn::fhid}, {L"ftime", core::fn::ftime},
    {L"srtstr", core::fn::srtstr}, {L"rtod", core::fn::rtod}, {L"dtor", core::fn::dtor},
    {L"tan", core::fn::tan}, {L"asin", core::fn::asin}, {L"d236", core::fn::d236},
    {L"362d", core::fn::f362d}, {L"wc", core::fn::wc}, {L"uc", core::fn::uc}, {L"mid", core::fn::mid},
    {L"k_fcmd", core::fn::k_fcmd}, {L"lcmd", core::fn::lcmd},
    {L"strrep", core::fn::strrep},
    {L"progress", core::fn::progress},
    {L"strlist", core::fn::strlist}, {L"keystate", core::fn::keystate},
    {L"sh_txt", core::fn::sh_txt}, {L"chmsg", core::fn::chmsg}, {L"yes_no", core::fn::yes_no},
    {L"fl_len", core::fn::fl_len},
    {L"side", core::fn::side},
    {L"sldwin", core::fn::sldwin},
    {L"strfind", core::fn::strfind},
    {L"sld_sc", core::fn::sld_sc}, {L"sh_sld", core::fn::sh_sld},
    {L"cxl", core::fn::cxl},
    {L"blkext", core::fn::blkext}, {L"blk2sld", core::fn::blk2sld},
    {L"curv_len", core::fn::curv_len}, {L"curv_area", core::fn::curv_area}, {L"curv_cen", core::fn::curv_cen},
    {L"clockwise_polygon", core::fn::clockwise_polygon},
    {L"sql", core::fn::sql}, {L"open_db", core::fn::open_db}, {L"close_db", core::fn::close_db},
    {L"rglset", core::fn::rglset}, {L"rgcset", core::fn::rgcset},
    {L"rglval", core::fn::rglval}, {L"rgcval", core::fn::rgcval}, {L"rglkls", core::fn::rglkls},
    {L"rgckls", core::fn::rgckls}, {L"rglvls", core::fn::rglvls}, {L"rgcvls", core::fn::rgcvls},
    {L"k_about", core::k_about},
    {L"c:digit", core::c_digit},
    {L"kce", core::fn::kce}, {L"k_phrase", core::fn::k_phrase}, {L"chhlp", core::fn::chhlp},
    {L"k_listsel", core::fn::k_listsel},
    {L"k_seldir", core::fn::k_seldir}, {L"k_docname", core::fn::k_docname},
    {L"k_dwglist", core::fn::k_dwglist}, {L"k_dwgview", core::fn::k_dwgview},
    {L"k_G2B", core::fn::k_G2B}, {L"k_B2G", core::fn::k_B2G}, {L"k_sunang", core::fn::k_sunang},
};

class CoreModule : public kc::Module {
 public:
  CoreModule()
      : Module({.name = L"kcCore",
                .functions = kFunctions,
                .checksInstallation = false,
                .versionThreshold = 0,
                .folders = {},
                .loadMessage = L"",
                .guardedDispatch = true}) {
    kcCoreResources(resourceSet());
  }

 protected:
  void onInit(void*) override {
    // The tray is found through the user's record, which a first session has not seeded yet.
    core::seedUserRecord();
    core::startTrayProgram();
    suiteVersion = 0;
    if (auto root = installationRoot()) suiteVersion = core::syncSuiteVersion(*root);
    editorReactor_ = std::make_unique<core::KCADEditorReact>();
    editorReactor_->attach();
    docReactor_ = std::make_unique<core::KCADDocReact>();
  }
  void onUnload() override {
    if (editorReactor_) editorReactor_->detach();
    editorReactor_.reset();
    docReactor_.reset();
  }
  void beforeRegister() override {
    core::seedUserRecord();
    core::setFolderSymbols();
  }

 private:
  AsdkDataManager<CDocData> documents_;  // the module's record of each open document
  std::unique_ptr<core::KCADEditorReact> editorReactor_;
  std::unique_ptr<core::KCADDocReact> docReactor_;
};

}  // namespace

KC_DEFINE_MODULE(CoreModule)
