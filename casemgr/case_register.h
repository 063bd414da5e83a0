// The case register's operations, each the statements it sends and the register it sends them
// to: the central register (the installation root's) for the case list, a case folder's for its
// drawings and its PROJECT row. After working on a case's register the central one is selected
// again before the central register is touched.
#pragma once

#include <string>
#include <vector>

#include "register_layer.h"

namespace casemgr {

enum class CaseSort { Client, Project, Dir };

struct Case {
  std::wstring folder, client, name;
};

class CaseRegister {
 public:
  CaseRegister(const RegisterLayer& layer, std::wstring root) : layer_(layer), root_(std::move(root)) {}

  void selectCentral() const { layer_.selectDatabase(root_); }
  void selectCase(const std::wstring& folder) const { layer_.selectDatabase(folder); }

  // The cases of the central register (which must be current), sorted by a column.
  std::vector<Case> cases(CaseSort sort) const;
  // Registers a case folder with the client and name of its PROJECT row (empty without one);
  // ends with the central register current.
  void add(const std::wstring& folder) const;
  // Removes a case from the central register, under both spellings of its folder.
  void remove(const std::wstring& folder) const;
  // Gives a case a new client and name in its own PROJECT row (the name in three pieces) and in
  // the central register; ends with the central register current.
  void rename(const std::wstring& folder, const std::wstring& client, const std::wstring& name) const;

  // The drawing records of the current (case) register, sorted by a column 0 to 5: each row is
  // file, drawing, dwgno, scale, cdate, drawn.
  Rows drawings(int sortColumn) const;
  // Deletes the record of a drawing file of a case folder.
  void deleteDrawing(const std::wstring& folder, const std::wstring& file) const;

 private:
  const RegisterLayer& layer_;
  std::wstring root_;
};

// The names, without folder and ".dwg", of the drawings in a case folder that no record names,
// sorted in descending order.
std::vector<std::wstring> drawingsWithoutRecord(const std::wstring& folder, const Rows& records);

}  // namespace casemgr
