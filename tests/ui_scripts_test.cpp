// kchost's scripted user end to end: snapshots on demand and numbered on across runs, the help
// pages an installation carries shown in the calculator's help panel, and failing scenes reported
// with their script lines and the windows that did open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/codepage.h"
#include "testing.h"

namespace {

class UiScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kora-ui-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root = pattern;
  }
  void TearDown() override { plat::removeTestFolder(root); }
  kctest::ProgramRun kchost(const std::string& script, std::vector<std::string> args) {
    std::ofstream(root / "run.ui") << script;
    args.insert(args.begin(), {"--machine", (root / "machine").string(), "--ui", (root / "run.ui").string(),
                               "--snapshots", (root / "shots").string()});
    return kctest::runProgram("kchost", args);
  }
  std::filesystem::path root;
};

TEST_F(UiScriptsTest, TheCalculatorsHelpPageIsInstalledInBig5AndItsLinksOpenTheOtherPage) {
  auto run = kchost(
      "window \"計算機\"\n"
      "  click 1009\n"
      "  snapshot \"說明\"\n"
      "  clicklink 2058 \"算式寫法\"\n"
      "  snapshot \"算式寫法\"\n"
      "  click 2\n",
      {"-e", "(ExpCal)"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::filesystem::path help = root / "machine" / "drive_c" / "KORA_CAD" / "Help";
  std::ifstream in(help / "rCaCal.html", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(bytes.find(plat::fromWide(950, L"計算機")), std::string::npos);  // Big5, not UTF-8
  EXPECT_EQ(bytes.find("計算機"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(help / "rCaExp.html"));
  EXPECT_TRUE(std::filesystem::exists(root / "shots" / "001-計算機-說明.png"));
  EXPECT_TRUE(std::filesystem::exists(root / "shots" / "001-計算機-算式寫法.png"));
}

TEST_F(UiScriptsTest, SnapshotNumbersGoOnInAFolderThatHoldsShots) {
  const std::string script = "window \"計算機\"\n  click 2\n";
  ASSERT_EQ(kchost(script, {"-e", "(c:digit)"}).status, 0);
  auto run = kchost(script, {"-e", "(c:digit)"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* name : {"001-計算機-open.png", "001-計算機-close.png", "002-計算機-open.png", "002-計算機-close.png"})
    EXPECT_TRUE(std::filesystem::exists(root / "shots" / name)) << name;
}

TEST_F(UiScriptsTest, AFailingSceneIsNamedByItsLineAndEndsThere) {
  auto run = kchost(
      "# two scenes\n"
      "window \"計算機\"\n"
      "  scroll 218 3\n"
      "  click 101\n"
      "window \"關於\"\n"
      "  close\n",
      {"-e", "(c:digit)"});
  EXPECT_EQ(run.status, 1);
  // The step that could not be done ends its scene: the pad was left to the absent user, not
  // confirmed by the click after it.
  EXPECT_NE(run.err.find("; error: ui line 3, scene at line 2 (window \"計算機\"): control 218 (Edit) has no scroll bar"),
            std::string::npos) << run.err;
  EXPECT_NE(run.err.find("; error: ui scene at line 5 (window \"關於\") found no window; the windows that opened: "
                         "\"計算機\" (#3004)"), std::string::npos) << run.err;
  EXPECT_NE(run.out.rfind("nil"), std::string::npos) << run.out;
}

}  // namespace
