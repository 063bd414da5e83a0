// The library on disk: its folders, the titles of a category's files in file-system order, and
// the exchange file, written whole in Big5 with CR LF or not at all.
#include "law_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/temp_machine.h"

namespace statute {
namespace {

class LawLibraryTest : public ::testing::Test {
 protected:
  // The folders are made in the constructor body, after machine_ is built; only the defaults
  // folder is prepared, so any test that needs the regulations folder calls createFolders first.
  LawLibraryTest() {
    plat::createDirectory(L"C:\\KORA_CAD");
    plat::createDirectory(L"C:\\KORA_CAD\\Def");
  }
  // The helpers reach the files through std streams at host paths under machine_.drive(), so they
  // check what the library wrote without going through plat.
  std::filesystem::path host(const char* relative) const { return machine_.drive() / relative; }
  std::string read(const char* relative) const {
    std::ifstream in(host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const char* relative, std::string_view bytes) const {
    std::ofstream(host(relative), std::ios::binary) << bytes;
  }

  plat::TempMachine machine_;
  // Both folders end with a separator, as the constructor expects.
  LawLibrary library_{L"C:\\KORA_CAD\\Law\\", L"C:\\KORA_CAD\\Def\\"};
};

TEST_F(LawLibraryTest, CreatesTheFolderAndItsCategories) {
  library_.createFolders();
  for (const char* folder : {"KORA_CAD/Law/法規", "KORA_CAD/Law/解釋函令", "KORA_CAD/Law/文獻"})
    EXPECT_TRUE(std::filesystem::is_directory(host(folder))) << folder;
  // A regulations folder whose parent is missing is left missing.
  LawLibrary(L"C:\\Missing\\Law\\", L"C:\\KORA_CAD\\Def\\").createFolders();
  // createFolders makes one level only, so the missing parent C:\Missing is not created.
  EXPECT_FALSE(std::filesystem::exists(host("Missing")));
}

TEST_F(LawLibraryTest, TitlesAreTheTxtFilesInFileSystemOrder) {
  library_.createFolders();
  write("KORA_CAD/Law/法規/建築法.txt", "");
  write("KORA_CAD/Law/法規/b.TXT", "");
  write("KORA_CAD/Law/法規/a.txt", "");
  write("KORA_CAD/Law/法規/notes.doc", "");
  std::filesystem::create_directory(host("KORA_CAD/Law/法規/folder.txt"));
  // The directory named folder.txt and notes.doc are skipped, and b.TXT still matches the *.txt
  // pattern.
  EXPECT_EQ(library_.titles(L"法規"), (std::vector<std::wstring>{L"a", L"b", L"建築法"}));
  EXPECT_TRUE(library_.titles(L"文獻").empty());
  // The doubled separator comes from the law folder's own trailing separator plus the one that
  // categoryFolder adds.
  EXPECT_EQ(library_.filePath(L"法規", L"a"), L"C:\\KORA_CAD\\Law\\\\法規\\a.txt");
}

TEST_F(LawLibraryTest, TheExchangeFileHoldsTheItemsInBig5WithCrLf) {
  // "未完" and "之行\n" become one line, because items carry their own line ends. Each \n is written
  // as \r\n, and readExchange gives the lines back ending in \n only.
  ASSERT_TRUE(library_.writeExchange({L"建築法\n", L"    第1條 目的\n", L"未完", L"之行\n"}));
  EXPECT_EQ(read("KORA_CAD/Def/KCAD.Out"), plat::fromWide(950, L"建築法\r\n    第1條 目的\r\n未完之行\r\n"));
  auto lines = library_.readExchange();
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::wstring>{L"建築法\n", L"    第1條 目的\n", L"未完之行\n"}));
}

TEST_F(LawLibraryTest, ALongResultLineComesBackWhole) {
  // One heading line, longer than a regulation piece, must come back from readExchange as a single
  // line.
  const std::wstring heading = L"    " + std::wstring(63, L'長') + L"\n";  // 130 bytes
  ASSERT_TRUE(library_.writeExchange({L"檔\n", heading}));
  EXPECT_EQ(library_.readExchange(), (std::vector<std::wstring>{L"檔\n", heading}));
}

TEST_F(LawLibraryTest, AnUnwritableExchangeFileIsLeftAsItWas) {
  write("KORA_CAD/Def/KCAD.Out", "old\r\n");
  // A read-only exchange file makes writeExchange answer false before it opens anything, so the
  // old bytes stay.
  plat::setAttributes(L"C:\\KORA_CAD\\Def\\KCAD.Out", plat::FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(library_.writeExchange({L"new\n"}));
  EXPECT_EQ(read("KORA_CAD/Def/KCAD.Out"), "old\r\n");

  // With no defaults folder, writing fails and reading gives nullopt.
  LawLibrary nowhere(L"C:\\KORA_CAD\\Law\\", L"C:\\Missing\\");
  EXPECT_FALSE(nowhere.writeExchange({L"new\n"}));
  EXPECT_FALSE(nowhere.readExchange());
}

}  // namespace
}  // namespace statute
