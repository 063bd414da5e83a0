// The undo journal: the open step, the history of closed steps and groups, and undoing a step by
// handing the database back the states the step saved.
#include "db/undo.h"

#include <algorithm>

#include "host/ads.h"

namespace host {

// No prior state is recorded for a new object; try_emplace keeps only the first entry per id, so a
// step holds each object as it was before the step's first change.
void UndoJournal::objectMade(ObjectId id) {
  if (recording()) open_.objects.try_emplace(id, std::nullopt);
}

void UndoJournal::objectChanging(const Object& before) {
  if (recording()) open_.objects.try_emplace(before.id, before);
}

// Only an entry made in this step is dropped, so an object made and deleted in one step leaves
// nothing to undo; a changed object keeps its saved state.
void UndoJournal::objectDropped(ObjectId id) {
  auto it = open_.objects.find(id);
  if (it != open_.objects.end() && !it->second) open_.objects.erase(it);
}

void UndoJournal::tableChanging(const std::wstring& table, const std::vector<ObjectId>& records) {
  if (recording()) open_.tableRecords.try_emplace(table, records);
}

void UndoJournal::varChanging(const std::wstring& name, const Value& before) {
  if (recording()) open_.vars.try_emplace(name, before);
}

// Read from UNDOCTL on each call, so a script that sets the variable changes the journal at once.
int UndoJournal::control() const { return db_.vars().getInt(L"UNDOCTL"); }

void UndoJournal::setControl(int value) { db_.vars().setReadOnly(L"UNDOCTL", static_cast<short>(value)); }

void UndoJournal::pushStep(UndoStep step) {
  // An empty step is ignored, so a command that changed nothing keeps the redo list.
  if (step.empty()) return;
  redo_.clear();  // a change after an undo: there is nothing to redo any more
  history_.push_back(std::move(step));
  if (control() & kUndoOneStep) {
    history_.erase(history_.begin(), history_.end() - 1);
    marks_.clear();
  }
}

// Objects that no longer exist, and names that cannot be read, are left out of the result.
UndoStep UndoJournal::currentStateOf(const UndoStep& step) const {
  UndoStep now;
  for (const auto& [id, before] : step.objects) {
    const Object* obj = db_.object(id);
    if (obj) now.objects.emplace(id, *obj);
  }
  for (const auto& [name, records] : step.tableRecords)
    if (const auto* current = db_.records(name)) now.tableRecords.emplace(name, *current);
  for (const auto& [name, value] : step.vars) {
    Value current;
    if (db_.vars().get(name, current) == RTNORM) now.vars.emplace(name, current);
  }
  return now;
}

// Reverts a step, keeping how the drawing was before it in `inverse`.
void UndoJournal::revertRecording(UndoStep step, std::vector<UndoStep>& inverse) {
  inverse.push_back(currentStateOf(step));
  db_.revert(step);
}

void UndoJournal::endStep() {
  if (groupActive()) return;
  pushStep(std::move(open_));
  open_ = {};
}

void UndoJournal::beginGroup() {
  if (!(control() & kUndoOn)) return;
  endGroup();
  endStep();
  setFlag(kUndoGroupActive, true);
}

void UndoJournal::endGroup() {
  if (!groupActive()) return;
  setFlag(kUndoGroupActive, false);
  endStep();
}

// The newest step is reverted first and its inverse goes into taken; with 5 steps, undo(2) leaves
// 3, and any mark at 4 or 5 is dropped.
int UndoJournal::undo(int steps) {
  endGroup();
  endStep();
  int undone = 0;
  undoing_ = true;
  std::vector<UndoStep> taken;
  for (; undone < steps && !history_.empty(); ++undone) {
    UndoStep step = std::move(history_.back());
    history_.pop_back();
    revertRecording(std::move(step), taken);
  }
  std::erase_if(marks_, [&](std::size_t at) { return at > history_.size(); });
  undoing_ = false;
  // Redo is replaced only when something was undone, so undo on an empty history keeps what could
  // be redone.
  if (undone) redo_ = std::move(taken);
  return undone;
}

void UndoJournal::mark() {
  // No mark is set in one-step mode, and a second mark at the same history size is not added.
  if (!(control() & kUndoOn) || (control() & kUndoOneStep)) return;
  endGroup();
  endStep();
  if (marks_.empty() || marks_.back() != history_.size()) marks_.push_back(history_.size());
}

bool UndoJournal::hasMark() const {
  return std::any_of(marks_.begin(), marks_.end(), [&](std::size_t at) { return at <= history_.size(); });
}

bool UndoJournal::back() {
  endGroup();
  endStep();
  // marks the undone steps passed no longer hold
  std::erase_if(marks_, [&](std::size_t at) { return at > history_.size(); });
  bool marked = !marks_.empty();
  std::size_t to = marked ? marks_.back() : 0;
  if (marked) marks_.pop_back();
  // With 7 steps and marks at 2 and 5, this undoes 2 steps, leaves 5 and keeps the mark at 2; with
  // no mark everything is undone.
  undo(static_cast<int>(history_.size() - to));
  return marked;
}

bool UndoJournal::redo() {
  endStep();
  if (redo_.empty()) return false;
  std::vector<UndoStep> steps = std::move(redo_);
  redo_.clear();
  undoing_ = true;
  std::vector<UndoStep> undoAgain;
  // the latest undone step was taken first: put them back in the order they were made
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) revertRecording(std::move(*it), undoAgain);
  undoing_ = false;
  for (UndoStep& step : undoAgain) history_.push_back(std::move(step));
  return true;
}

void UndoJournal::setEnabled(bool on, bool oneStep) {
  if (on) {
    endGroup();  // a change of control ends an active group
    endStep();
  } else {
    history_.clear();
    marks_.clear();
    redo_.clear();
    open_ = {};
  }
  // Turning undo off also clears kUndoAuto; turning it on keeps that bit and the other bits of
  // UNDOCTL.
  int value = control() & ~(kUndoOn | kUndoOneStep | kUndoGroupActive | (on ? 0 : kUndoAuto));
  if (on) value |= kUndoOn | (oneStep ? kUndoOneStep : 0);
  setControl(value);
  if (oneStep && history_.size() > 1) history_.erase(history_.begin(), history_.end() - 1);
}

// Writes through setReadOnly, so no range check; UNDOCTL has Document scope, so the write makes no
// undo record of its own.
void UndoJournal::setFlag(int bit, bool on) { setControl(on ? control() | bit : control() & ~bit); }

}  // namespace host
