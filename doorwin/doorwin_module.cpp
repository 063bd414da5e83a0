// kcDoorWin: the door and window schedule's dialogs for the LISP programs that keep the schedule.
// dw_list picks or types a number, dw_browse shows the schedule with counts, dw_modify edits
// heights, sills and materials, dw_sort renumbers, dw_inscomb picks a combined block. The records
// come in as arguments and the results go back as LISP data; the module stores only "DW_Format".
#include <memory>

#include "browse_dialog.h"
#include "combined_dialog.h"
#include "frame/module.h"
#include "lisp_records.h"
#include "list_dialog.h"
#include "modify_dialogs.h"
#include "platform/window.h"
#include "renumber_dialog.h"

// kcDoorWin's resource tables, compiled from resources/kcDoorWin.rc.
void kcDoorWinResources(plat::ResourceSet& set);

namespace {

using doorwin::Record;

// Registers five LISP functions. Each one reads its arguments with the record readers, runs one
// modal dialog with this module's resources overridden, and hands the outcome back to LISP. That
// outcome is either a number or block name as a string, or a list built by ResultList. dw_sort
// also saves the chosen number format through writeNumberFormat, whatever the dialog's result. The
// module class fills its resource set from the compiled tables when it is constructed, and
// kFunctions maps each LISP name to its handler.
struct ChainDeleter {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// Builds a result list node by node.
class ResultList {
 public:
  // The opening RTLB is added at once, so every list built here starts with a bracket and needs
  // ret() to close it.
  ResultList() { add(RTLB); }
  resbuf* add(int restype) {
    resbuf* rb = acutNewRb(restype);
    // The first node becomes the head owned by the Chain and later nodes are linked after tail_,
    // so the whole chain is released together with head_.
    if (!head_) head_.reset(rb);
    else tail_->rbnext = rb;
    tail_ = rb;
    return rb;
  }
  void text(const std::wstring& value) { add(RTSTR)->resval.rstring = ::wcsdup(value.c_str()); }
  void real(double value) { add(RTREAL)->resval.rreal = value; }
  // ret adds the closing RTLE before passing the chain to acedRetList; the chain is still released
  // when the ResultList goes out of scope.
  void ret() {
    add(RTLE);
    acedRetList(head_.get());
  }

 private:
  Chain head_;
  resbuf* tail_ = nullptr;
};

// Reads the leading number of a text; a text with no number, such as a door's empty sill, gives 0.
double number(const std::wstring& text) { return std::wcstod(text.c_str(), nullptr); }

int dw_list(resbuf* args) {
  const resbuf* rb = args;
  // Needs a string (the initial number) followed by at least one more argument; otherwise no
  // dialog is shown and nothing goes back through acedRetStr.
  if (!rb || rb->restype != RTSTR || !rb->rbnext) return RTNORM;
  doorwin::ListDialog::Options options{.initialNumber = rb->resval.rstring};
  rb = rb->rbnext;
  // The titles argument is used only when it is a short, but it is skipped whatever it is, so the
  // later arguments stay aligned.
  if (rb->restype == RTSHORT) options.titles = rb->resval.rint;
  doorwin::skipArgument(rb);
  if (rb) {
    // Any non-nil value turns on new-number mode; when this argument is absent, rb is null and
    // readRecords gives no records.
    options.newNumber = rb->restype != RTNIL;
    doorwin::skipArgument(rb);
  }
  std::vector<Record> records = doorwin::readRecords(rb);
  // The override is held until the function returns, so it covers the dialog's construction and
  // its whole modal run.
  plat::ResourceOverride own(kc::thisModule().resources());
  doorwin::ListDialog dialog(std::move(records), doorwin::scheduleNumbers(), options, doorwin::hostMatch,
                             plat::foregroundWindow());
  // Only OK with a non-empty number returns a string; cancelling sends nothing back through
  // acedRetStr.
  if (dialog.doModal() == plat::IDOK && !dialog.number().empty()) acedRetStr(dialog.number().c_str());
  return RTNORM;
}

int dw_browse(resbuf* args) {
  const resbuf* rb = args;
  std::vector<Record> records = doorwin::readRecords(rb);
  // The count groups follow the records in the same argument chain, and readRecords has already
  // moved rb past the records.
  std::vector<doorwin::CountGroup> groups = doorwin::readCountGroups(rb);
  plat::ResourceOverride own(kc::thisModule().resources());
  doorwin::BrowseDialog dialog(std::move(records), std::move(groups), doorwin::countSummaryWanted(),
                               plat::foregroundWindow());
  dialog.doModal();
  return RTNORM;
}

int dw_modify(resbuf* args) {
  const resbuf* rb = args;
  std::vector<Record> records = doorwin::readRecords(rb);
  plat::ResourceOverride own(kc::thisModule().resources());
  doorwin::ModifyDialog dialog(std::move(records), plat::foregroundWindow());
  if (dialog.doModal() != plat::IDOK || dialog.rows().empty()) return RTNORM;
  ResultList result;
  for (const doorwin::OpeningTexts& row : dialog.rows()) {
    result.add(RTLB);
    result.text(row.number);
    // Height and sill go back as reals, e.g. "2.10" gives 2.1 and a door's empty sill gives 0;
    // number and material stay texts.
    result.real(number(row.height));
    result.real(number(row.sill));
    result.text(row.material);
    result.add(RTLE);
  }
  result.ret();
  return RTNORM;
}

int dw_sort(resbuf* args) {
  const resbuf* rb = args;
  std::vector<Record> records = doorwin::readRecords(rb);
  plat::ResourceOverride own(kc::thisModule().resources());
  doorwin::RenumberDialog dialog(records, doorwin::readNumberFormat(), doorwin::hostMatch, plat::foregroundWindow());
  const int answer = dialog.doModal();
  doorwin::writeNumberFormat(dialog.format());  // kept whether the user confirmed or not
  if (answer != plat::IDOK || dialog.renumbering().empty()) return RTNORM;
  ResultList result;
  // The pairs follow the list's displayed order and go back as dotted pairs, e.g. ("D1" . "D3").
  for (const auto& [existing, renumbered] : dialog.renumbering()) {
    result.add(RTLB);
    result.text(existing);
    result.add(RTDOTE);
    result.text(renumbered);
    result.add(RTLE);
  }
  result.ret();
  return RTNORM;
}

int dw_inscomb(resbuf*) {
  const int insunits = doorwin::drawingUnits();
  plat::ResourceOverride own(kc::thisModule().resources());
  doorwin::CombinedDialog dialog(doorwin::combinedBlocks(), insunits, plat::foregroundWindow());
  if (dialog.doModal() == plat::IDOK && !dialog.blockName().empty()) acedRetStr(dialog.blockName().c_str());
  return RTNORM;
}

const kc::FunctionRow kFunctions[] = {
    {L"dw_list", dw_list}, {L"dw_browse", dw_browse}, {L"dw_modify", dw_modify},
    {L"dw_sort", dw_sort}, {L"dw_inscomb", dw_inscomb},
};

class DoorWinModule : public kc::Module {
 public:
  DoorWinModule()
      : Module({.name = L"kcDoorWin",
                .functions = kFunctions,
                .checksInstallation = true,
                .versionThreshold = 2013.01,
                .folders = {},
                .loadMessage = L"\n門窗模組載入.",
                .loadMessageOnlyWhenInstalled = true,
                .versionTextId = 5103,
                .installTextId = 5104}) {
    // Fills the module's resource set with the compiled tables as soon as the module is
    // constructed.
    kcDoorWinResources(resourceSet());
  }
};

}  // namespace

KC_DEFINE_MODULE(DoorWinModule)
