// The case register's statements. Every value set between apostrophes goes through sqlText.
#include "case_register.h"

#include "case_names.h"
#include "platform/files.h"

namespace casemgr {

namespace {

// Returns the row's field at i, or a shared empty string when the row is shorter, so a short or
// empty row from the result file gives empty values instead of an out-of-range read.
const std::wstring& field(const Row& row, std::size_t i) {
  static const std::wstring none;
  return i < row.size() ? row[i] : none;
}

}  // namespace

std::vector<Case> CaseRegister::cases(CaseSort sort) const {
  // Client and Project pick their column and any other sort orders by dir; the query leaves out
  // rows with an empty dir and the 'DBF_Ver' row.
  const wchar_t* column = sort == CaseSort::Client ? L"client" : sort == CaseSort::Project ? L"project" : L"dir";
  Rows rows = layer_.runStatement(
      std::wstring(L"select dir,client,project from project where dir <> '' and dir <> 'DBF_Ver' order by ") +
      column);
  std::vector<Case> list;
  // Each row's columns, in order dir, client, project, become folder, client and name.
  for (const Row& r : rows) list.push_back({field(r, 0), field(r, 1), field(r, 2)});
  return list;
}

void CaseRegister::add(const std::wstring& folder) const {
  // The case's PROJECT row (scale -1) is read from the case's own register, then the central one
  // is selected again, because the insert belongs in the central register.
  selectCase(folder);
  Rows project = layer_.runStatement(L"select drawing,dwgno,design,drawn from drawing where scale=-1");
  selectCentral();
  if (!project.empty()) {
    // Only the first PROJECT row counts; its three name pieces are joined again, e.g. "ab", "cd",
    // "" give the name "abcd".
    const Row& r = project.front();
    layer_.runStatement(L"insert into project values('" + sqlText(folder) + L"','" +
                        sqlText(field(r, 0)) + L"','" +
                        sqlText(field(r, 1) + field(r, 2) + field(r, 3)) + L"')");
  } else {
    layer_.runStatement(L"insert into project values('" + sqlText(folder) + L"','','')");
  }
}

void CaseRegister::remove(const std::wstring& folder) const {
  // The central register may hold a folder under either spelling, e.g. "C:\a\" or "C:/a/", so both
  // are deleted.
  for (const std::wstring& spelling : {withBackslashes(folder), withSlashes(folder)})
    layer_.runStatement(L"delete from project where dir='" + sqlText(spelling) + L"'");
}

void CaseRegister::rename(const std::wstring& folder, const std::wstring& client,
                          const std::wstring& name) const {
  selectCase(folder);
  // The name is stored in the case's PROJECT row as three pieces of at most 20 characters, e.g. 45
  // characters give 20, 20 and 5.
  auto pieces = splitCaseName(name);
  layer_.runStatement(L"update drawing set drawing='" + sqlText(client) + L"',dwgno='" +
                      sqlText(pieces[0]) + L"',design='" + sqlText(pieces[1]) + L"',drawn='" +
                      sqlText(pieces[2]) + L"' where cdate='PROJECT' and scale = -1");
  // Back on the central register, the case's row is updated under both folder spellings.
  selectCentral();
  for (const std::wstring& spelling : {withSlashes(folder), withBackslashes(folder)})
    layer_.runStatement(L"update project set client='" + sqlText(client) + L"', project='" +
                        sqlText(name) + L"' where dir='" + sqlText(spelling) + L"'");
}

Rows CaseRegister::drawings(int sortColumn) const {
  static const wchar_t* kColumns[] = {L"file", L"drawing", L"dwgno", L"scale", L"cdate", L"drawn"};
  // A column outside 0 to 5, e.g. -1 or 9, sorts by drawn; scale>=0 keeps the PROJECT row (scale
  // -1) out of the list.
  if (sortColumn < 0 || sortColumn > 5) sortColumn = 5;
  return layer_.runStatement(
      std::wstring(L"select file,drawing,dwgno,scale,cdate,drawn from drawing where scale>=0 order by ") +
      kColumns[sortColumn]);
}

void CaseRegister::deleteDrawing(const std::wstring& folder, const std::wstring& file) const {
  layer_.runStatement(L"delete from " + folder + L"drawing where file='" + sqlText(file) + L"'");
}

std::vector<std::wstring> drawingsWithoutRecord(const std::wstring& folder, const Rows& records) {
  std::vector<std::wstring> names;
  for (const plat::FindData& f : plat::findFiles(folder + L"*.dwg")) {
    if (f.attributes & plat::FILE_ATTRIBUTE_DIRECTORY) continue;
    std::wstring name = f.name;
    auto dot = name.rfind(L'.');
    // The name is cut at its last dot, so "plan.v2.dwg" gives "plan.v2".
    names.push_back(dot == std::wstring::npos ? name : name.substr(0, dot));
  }
  sortDescending(names);
  std::vector<std::wstring> files;
  for (const Row& r : records) files.push_back(field(r, 0));
  // Names are sorted descending, then those matching a record's first field (its file), without
  // regard to case, are dropped.
  removeRecorded(names, files);
  return names;
}

}  // namespace casemgr
