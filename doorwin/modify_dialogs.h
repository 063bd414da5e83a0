// Editing heights, sills and materials: the list of openings (dialog 3007, "門窗資料修改") and
// the data dialog of one opening (dialog 3008), whose buttons call kcCore's number pad and
// material list.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "schedule.h"

namespace doorwin {

// One row as the lists show it; a door's sill is empty.
struct OpeningTexts {
  std::wstring number, width, height, sill, material;
};
OpeningTexts openingTexts(const Record& r);

class ModifyDialog : public plat::Dialog {
 public:
  ModifyDialog(std::vector<Record> records, plat::Window* parent);
  // The rows as they stand, in row order.
  const std::vector<OpeningTexts>& rows() const { return rows_; }

 protected:
  bool onInitDialog() override;

 private:
  void edit(int row);

  std::vector<Record> records_;
  std::vector<OpeningTexts> rows_;
};

class DataDialog : public plat::Dialog {
 public:
  DataDialog(OpeningTexts opening, plat::Window* parent);
  const OpeningTexts& opening() const { return opening_; }

 protected:
  bool onInitDialog() override;
  void onOK() override;

 private:
  void askHeight();
  void askSill();
  void pickMaterial();

  OpeningTexts opening_;
  std::wstring userFolder_;
};

}  // namespace doorwin
