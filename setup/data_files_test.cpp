// The installation's data files: written in Big5, with at least ten phrase pages, and a
// reinstallation that replaces the help but keeps the phrases a user edited.
#include "data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/temp_machine.h"

namespace {

namespace fs = std::filesystem;

class DataFiles : public ::testing::Test {
 protected:
  DataFiles() {
    for (const char* sub : {"GUsr", "Help"}) fs::create_directories(machine.drive() / "KORA_CAD" / sub);
  }
  std::string get(const std::string& where) {
    std::ifstream in(machine.drive() / "KORA_CAD" / where, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  plat::TempMachine machine;
};

TEST_F(DataFiles, InstallsThePhraseLibraryAndHelpInBig5) {
  setup::installDataFiles(L"C:\\KORA_CAD\\");
  std::string index = get("GUsr/KCAD_PHS.IDX");
  EXPECT_EQ(index.substr(0, 13), plat::fromWide(950, L"住宅房間名稱\n"));
  int pages = 0;
  for (int i = 0; i < 100; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "GUsr/KCAD_%02d.PHS", i);
    if (fs::exists(machine.drive() / "KORA_CAD" / name)) ++pages;
  }
  EXPECT_GE(pages, 10);
  EXPECT_NE(get("GUsr/KCAD_00.PHS").find(plat::fromWide(950, L"客廳\n")), std::string::npos);
  EXPECT_NE(get("Help/4spc.hlp").find(plat::fromWide(950, L"[0061]")), std::string::npos);
}

TEST_F(DataFiles, ReinstallingKeepsEditedPhrasesAndRenewsHelp) {
  setup::installDataFiles(L"C:\\KORA_CAD\\");
  std::ofstream(machine.drive() / "KORA_CAD" / "GUsr" / "KCAD_00.PHS", std::ios::binary) << "mine\n";
  std::ofstream(machine.drive() / "KORA_CAD" / "Help" / "4spc.hlp", std::ios::binary) << "old\n";
  setup::installDataFiles(L"C:\\KORA_CAD\\");
  EXPECT_EQ(get("GUsr/KCAD_00.PHS"), "mine\n");
  EXPECT_NE(get("Help/4spc.hlp"), "old\n");
}

}  // namespace
