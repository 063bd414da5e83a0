// The regulations library on disk: the regulations folder with its three category folders of
// regulation files ("*.txt", one document each, titled by the file name without ".txt"), and the
// exchange file "KCAD.Out" in the defaults folder through which a chosen passage, and the search's
// result list, go to the caller. The exchange file is text in the ANSI code page, one list item
// after another (items carry their own line ends, written as CR LF), replaced as a whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace statute {

// The categories, in the order the dialogs offer them.
inline constexpr const wchar_t* kCategories[] = {L"法規", L"解釋函令", L"文獻"};

// A whole file as text mode reads it; nullopt when it cannot be opened.
std::optional<std::string> readTextFile(const std::wstring& path);

class LawLibrary {
 public:
  // Both folders end with a path separator.
  LawLibrary(std::wstring lawFolder, std::wstring defaultsFolder);

  // Creates the regulations folder when it is missing, then its category folders; failures
  // leave the library empty and are not reported.
  void createFolders() const;

  // The titles of a category's files, in the order the file system gives them.
  std::vector<std::wstring> titles(const std::wstring& category) const;
  // The path of a category's file by its title.
  std::wstring filePath(const std::wstring& category, const std::wstring& title) const;

  std::wstring exchangePath() const { return defaults_ + L"KCAD.Out"; }
  // Replaces the exchange file with the items, or leaves it as it was and answers false.
  bool writeExchange(const std::vector<std::wstring>& items) const;
  // The exchange file's lines, line ends kept; nullopt when it cannot be read.
  std::optional<std::vector<std::wstring>> readExchange() const;

 private:
  std::wstring categoryFolder(const std::wstring& category) const;
  std::wstring law_, defaults_;
};

}  // namespace statute
