// Installing the data files: UTF-8 sources written in Big5 with CR LF, the users' phrase
// library and area-table layouts kept on reinstallation while the rest is renewed, and a character Big5 lacks refused.
#include "data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "platform/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// install() writes to C:\KORA_CAD\, and installed() reads that back under machine.drive(), so the
// constructor creates that root folder before any test runs.
class DataFiles : public ::testing::Test {
 protected:
  DataFiles() { fs::create_directories(machine.drive() / "KORA_CAD"); }
  void source(const std::string& path, const std::string& utf8) {
    fs::create_directories((data / path).parent_path());
    // The source bytes are written as given, in binary, so the test controls the exact line ends.
    std::ofstream(data / path, std::ios::binary) << utf8;
  }
  std::string installed(const std::string& path) {
    std::ifstream in(machine.drive() / "KORA_CAD" / path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  void install() { setup::installDataFiles(data, L"C:\\KORA_CAD\\"); }
  plat::TempMachine machine;
  // Must be declared after machine, because members are initialised in declaration order and this
  // one reads machine.root().
  fs::path data = machine.root() / "source-data";
};

TEST_F(DataFiles, AreWrittenInBig5WithCrLf) {
  source("Law/法規/建築技術規則.txt", "第一條\n樓梯寬度\r\n");
  install();
  // The bare "\n" gains a CR, while the existing "\r\n" is kept and not doubled; the expected
  // bytes come from code page 950.
  EXPECT_EQ(installed("Law/法規/建築技術規則.txt"), plat::fromWide(950, L"第一條\r\n樓梯寬度\r\n"));
}

TEST_F(DataFiles, TheFontAndSlidesAreCopiedByteForByte) {
  // The string's length is passed explicitly because the data starts with a NUL; the lone "\n"
  // must stay without a CR.
  const std::string bytes("\x00\x81\n\xff\x0d\x0a\xa4", 7);  // no text: not converted, no CR added
  source("System/KCAD.FNT", bytes);
  source("Blk/symbols.slb", bytes);
  install();
  EXPECT_EQ(installed("System/KCAD.FNT"), bytes);
  EXPECT_EQ(installed("Blk/symbols.slb"), bytes);
}

TEST_F(DataFiles, ReinstallingKeepsTheUsersPhrasesAndMaterialsAndRenewsTheRest) {
  source("GUsr/KCAD_00.PHS", "客廳\n");
  source("Usr/kcad_dor.mat", "木門\n");
  source("Usr/各層面積表.ATB", "K O R A  CAD  Area-Table File V1.0\n");
  source("Help/4spc.hlp", "[0061]\n");
  install();
  // The installed copies are overwritten between the two installs; only the GUsr and Usr files
  // keep these edits, and the help file is renewed.
  std::ofstream(machine.drive() / "KORA_CAD" / "GUsr" / "KCAD_00.PHS", std::ios::binary) << "mine\r\n";
  std::ofstream(machine.drive() / "KORA_CAD" / "Usr" / "kcad_dor.mat", std::ios::binary) << "my door\r\n";
  std::ofstream(machine.drive() / "KORA_CAD" / "Usr" / "各層面積表.ATB", std::ios::binary) << "edited\r\n";
  std::ofstream(machine.drive() / "KORA_CAD" / "Help" / "4spc.hlp", std::ios::binary) << "old\r\n";
  install();
  EXPECT_EQ(installed("GUsr/KCAD_00.PHS"), "mine\r\n");
  EXPECT_EQ(installed("Usr/kcad_dor.mat"), "my door\r\n");
  EXPECT_EQ(installed("Usr/各層面積表.ATB"), "edited\r\n");
  EXPECT_EQ(installed("Help/4spc.hlp"), "[0061]\r\n");
}

TEST_F(DataFiles, ACharacterBig5LacksIsRefused) {
  source("Help/bad.hlp", "台湾\n");  // 湾 is simplified: not in Big5
  EXPECT_THROW(install(), std::runtime_error);
  // The conversion throws before any write, so no partial file is left at the target.
  EXPECT_FALSE(fs::exists(machine.drive() / "KORA_CAD" / "Help" / "bad.hlp"));
}

}  // namespace
