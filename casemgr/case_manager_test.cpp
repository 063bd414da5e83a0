// The case manager through the host, with the real tray program and the scripted user, on both
// storages of the registers (SQLite files, a PostgreSQL server): the case list and its context
// menu, adding, removing and renaming cases (names with apostrophes, folders stored with "/"),
// pick mode, a case's contents with its drawings without record, tidying, where the current
// register is left, and two workstations sharing one server.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "case_names.h"
#include "pg_server.h"
#include "platform/codepage.h"
#include "platform/common_dialogs.h"
#include "platform/copydata.h"
#include "platform/process_start.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/scripted_user.h"
#include "testing.h"

namespace {

namespace fs = std::filesystem;
using casemgr::sqlText;
using plat::scripted::Ui;

// The case list control's id, the dialog's IDC_LIST.
constexpr int kList = 2055;
using traytest::Storage;

// The case manager on a machine whose registers are kept by `storage`.
class CaseManagerOn : public kctest::HostTest {
 protected:
  explicit CaseManagerOn(Storage storage) : storage_(storage) {}
  void prepareMachine() override {
    try {
      server_ = traytest::keepRegistersOn(storage_);
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }
  void SetUp() override {
    HostTest::SetUp();
    // When KORA_SNAPSHOTS is set the scripted user saves its snapshots there; TearDown clears the
    // folder so later tests do not inherit it.
    if (const char* dir = std::getenv("KORA_SNAPSHOTS")) plat::scripted::setSnapshotFolder(dir);
  }
  void TearDown() override {
    plat::scripted::setSnapshotFolder({});
    HostTest::TearDown();
  }
  // Runs a statement on a folder's register; sql's answer.
  std::wstring sqlOn(const std::wstring& folder, const std::wstring& statement) {
    // open_db makes the folder's register current and sql then runs the statement on it; both
    // texts go through lispText because they sit inside LISP string literals.
    eval(L"(open_db \"" + lispText(folder) + L"\")");
    return show(L"(sql \"" + lispText(statement) + L"\")");
  }
  static std::wstring lispText(const std::wstring& text) {
    // A backslash or double quote gets a backslash in front, so "C:\job\" becomes "C:\\job\\"
    // inside the LISP string.
    std::wstring out;
    for (wchar_t c : text) {
      if (c == L'\\' || c == L'"') out += L'\\';
      out += c;
    }
    return out;
  }
  // A case folder with its register and PROJECT row, registered in the central register.
  void makeCase(const std::wstring& folder, const std::wstring& client, const std::wstring& name,
                bool registered = true) {
    // The folder must exist on the host drive before its register is opened.
    fs::create_directories(hostPath(folder));
    // The PROJECT row (scale -1) holds the client and case name; sqlText doubles apostrophes so
    // names like O'Brien stay whole.
    sqlOn(folder, L"insert into drawing values('','" + sqlText(client) + L"','" + sqlText(name) +
                      L"','','',-1,'PROJECT')");
    // With registered false the central register is left alone, so the case can enter it only
    // through "新增案件".
    if (registered)
      sqlOn(L"C:\\KORA_CAD\\", L"insert into project values('" + sqlText(folder) + L"','" +
                                   sqlText(client) + L"','" + sqlText(name) + L"')");
  }
  fs::path hostPath(const std::wstring& windowsPath) {
    // Drops the leading "C:\" and maps the rest under the machine's drive C, so "C:\job\" becomes
    // driveC()/"job/"; paths on other drives are not handled.
    std::wstring rest = windowsPath.substr(3);
    std::replace(rest.begin(), rest.end(), L'\\', L'/');
    return machine_->driveC() / rest;
  }
  // The rows of a query on the central register, as the result file holds them.
  std::wstring central(const std::wstring& statement) {
    sqlOn(L"C:\\KORA_CAD\\", statement);
    // sql leaves the query's rows in KCAD.OUT, each as its number followed by quoted values and
    // CRLF, e.g. 1 "C:\a\" "乙公司"; they are decoded from code page 950.
    std::ifstream in(machine_->driveC() / "KORA_CAD/Def/KCAD.OUT", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return plat::toWide(950, bytes);
  }
  static std::vector<std::wstring> column(Ui& ui, int subItem) {
    std::vector<std::wstring> cells;
    // The reference dynamic_cast throws std::bad_cast if the control is not a list view.
    auto& list = dynamic_cast<plat::ListView&>(ui.control(kList));
    for (int i = 0; i < list.itemCount(); ++i) cells.push_back(list.itemText(i, subItem));
    return cells;
  }
  // A scripted user who adds the cases `folders` through the case list, in one k_DwgMan.
  static std::string addingUi(const std::vector<std::string>& folders) {
    std::string ui = "window \"案件管理\"\n";
    // The script first right-clicks empty space once per folder, then for each folder chooses
    // "新增案件" (102) in menu #152 and types "C:/<folder>/KCAD.db" into control 1152 of the file
    // dialog before clicking OK (1).
    for (std::size_t i = 0; i < folders.size(); ++i) ui += "  rightclickat 300 200\n";
    for (const std::string& folder : folders) {
      ui += "window \"#152\"\n  click 102\n";
      ui += "window \"選取案件目錄\"\n  settext 1152 \"C:/" + folder + "/KCAD.db\"\n  click 1\n";
    }
    return ui;
  }

  Storage storage_;
  std::unique_ptr<traytest::PgServer> server_;
};

class CaseManager : public CaseManagerOn, public ::testing::WithParamInterface<Storage> {
 protected:
  // Each TEST_P runs once per storage given at the instantiation below.
  CaseManager() : CaseManagerOn(GetParam()) {}
};

TEST_P(CaseManager, ListsCasesAndSortsThemByAColumn) {
  // Case b is made before a, so a folder order in the list cannot come from insertion order.
  makeCase(L"C:\\b\\", L"甲公司", L"住宅");
  makeCase(L"C:\\a\\", L"乙公司", L"辦公室");
  bool shown = false;
  plat::scripted::onNextWindow([&](Ui& ui) {
    shown = true;
    EXPECT_EQ(column(ui, 0), (std::vector<std::wstring>{L"C:\\a\\", L"C:\\b\\"}));  // by folder
    EXPECT_EQ(column(ui, 1), (std::vector<std::wstring>{L"乙公司", L"甲公司"}));
    ui.clickColumn(kList, 2);  // by case name
    EXPECT_EQ(column(ui, 2), (std::vector<std::wstring>{L"住宅", L"辦公室"}));
  }, L"案件管理");
  // k_DwgMan answers nil when no case is picked.
  EXPECT_EQ(show(L"(k_DwgMan)"), L"nil");
  EXPECT_TRUE(shown);
}

TEST_P(CaseManager, PickModeReturnsTheChosenCase) {
  makeCase(L"C:\\job\\", L"王大明", L"住宅");
  // Pick mode off: "輸出索引" is greyed even with a case selected.
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickItem(kList, 0, plat::MouseButton::Right); }, L"案件管理");
  plat::scripted::onNextWindow([](Ui& ui) {
    EXPECT_FALSE(ui.enabled(105));
    EXPECT_TRUE(ui.enabled(104));
    // Clicking the greyed entry must not pick anything, so k_DwgMan still answers nil.
    ui.click(105);
  }, L"#152");
  EXPECT_EQ(show(L"(k_DwgMan)"), L"nil");
  // On with |useri1| + |useri5| = 51473.
  eval(L"(setvar \"useri1\" -30000) (setvar \"useri5\" 21473)");
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickItem(kList, 0, plat::MouseButton::Right); }, L"案件管理");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(105); }, L"#152");
  // The picked case comes back as a LISP list of folder, client and name, with the folder's
  // backslashes doubled by the printer.
  EXPECT_EQ(show(L"(k_DwgMan)"), L"(\"C:\\\\job\\\\\" \"王大明\" \"住宅\")");
  // With no case selected only "新增案件" is offered.
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickAt({300, 200}, plat::MouseButton::Right); }, L"案件管理");
  plat::scripted::onNextWindow([](Ui& ui) {
    EXPECT_FALSE(ui.enabled(105));
    EXPECT_FALSE(ui.enabled(104));
    EXPECT_FALSE(ui.enabled(103));
    EXPECT_TRUE(ui.enabled(102));
  }, L"#152");
  EXPECT_EQ(show(L"(k_DwgMan)"), L"nil");
}

TEST_P(CaseManager, NamesWithApostrophesThroughAddRenameAndRemove) {
  makeCase(L"C:\\Cases\\O'Brien\\", L"O'Brien", L"Tom's house", false);
  makeCase(L"C:\\Cases\\Bare\\", L"", L"", false);
  // Bare's register loses its PROJECT row, yet adding it must still register it, with empty client
  // and name as the rows below show.
  sqlOn(L"C:\\Cases\\Bare\\", L"delete from drawing");  // a case without PROJECT row
  auto addThrough = [&](const std::wstring& chosen) {
    // answerNextFileDialog stands in for the user in the file dialog; the menu is opened on empty
    // space before choosing 102.
    plat::scripted::answerNextFileDialog(chosen);
    plat::scripted::onNextWindow([](Ui& ui) { ui.clickAt({300, 200}, plat::MouseButton::Right); }, L"案件管理");
    plat::scripted::onNextWindow([](Ui& ui) { ui.click(102); }, L"#152");
    eval(L"(k_DwgMan)");
  };
  addThrough(L"C:\\Cases\\O'Brien\\KCAD.db");
  addThrough(L"C:\\Cases\\Bare\\KCAD.db");
  // Every query here excludes the row whose dir is 'DBF_Ver', so only cases are listed or counted.
  EXPECT_EQ(central(L"select dir,client,project from project where dir <> 'DBF_Ver' order by dir"),
            L"1 \"C:\\Cases\\Bare\\\" \"\" \"\"\r\n"
            L"2 \"C:\\Cases\\O'Brien\\\" \"O'Brien\" \"Tom's house\"\r\n");
  // The same folder in other letter case is refused.
  auto& boxes = plat::scripted::shownMessageBoxes();
  std::size_t before = boxes.size();
  addThrough(L"c:\\cases\\o'brien\\kcad.db");
  // Exactly one new message box must have appeared, and it must be the refusal.
  ASSERT_EQ(boxes.size(), before + 1);
  EXPECT_EQ(boxes.back().text, L"所選取的案件已經存在案件資料庫中");
  EXPECT_EQ(boxes.back().caption, L"新增案件");

  // Renamed to a 45-character name: the PROJECT row keeps it in pieces of 20, 20 and 5.
  std::wstring longName = L"O'Neil " + std::wstring(38, L'x');
  // In folder order "C:\Cases\Bare\" comes first, so row 1 is the O'Brien case.
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickItem(kList, 1, plat::MouseButton::Right); }, L"案件管理");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(104); }, L"#152");
  plat::scripted::onNextWindow([&](Ui& ui) {
    // Control 2022 holds the client and 2100 the case name when the rename dialog opens.
    EXPECT_EQ(ui.text(2022), L"O'Brien");
    EXPECT_EQ(ui.text(2100), L"Tom's house");
    ui.replaceText(2022, L"D'Arcy");
    ui.replaceText(2100, longName);
    ui.click(1);
  }, L"案件更名");
  eval(L"(k_DwgMan)");
  EXPECT_EQ(boxes.back().text, L"該案件在下次存圖時自動修改\n圖框上業主及案件名稱");
  // The central register keeps the whole 45-character name; only the case's own PROJECT row keeps
  // it in pieces.
  EXPECT_EQ(central(L"select client,project from project where dir like '%Brien%'"),
            L"1 \"D'Arcy\" \"" + longName + L"\"\r\n");
  // The PROJECT row is the one with scale -1; its drawing, dwgno, design and drawn columns hold
  // the client and the three pieces.
  sqlOn(L"C:\\Cases\\O'Brien\\", L"select drawing,dwgno,design,drawn from drawing where scale=-1");
  std::ifstream in(machine_->driveC() / "KORA_CAD/Def/KCAD.OUT", std::ios::binary);
  std::string row((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(plat::toWide(950, row), L"1 \"D'Arcy\" \"" + longName.substr(0, 20) + L"\" \"" +
                                        longName.substr(20, 20) + L"\" \"" + longName.substr(40) + L"\"\r\n");

  // Removed after the question is answered Yes.
  plat::scripted::answerNextMessageBox(plat::IDYES);
  // The Yes answer is set up before the run; the question's text is then read back from
  // shownMessageBoxes.
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickItem(kList, 1, plat::MouseButton::Right); }, L"案件管理");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(103); }, L"#152");
  eval(L"(k_DwgMan)");
  EXPECT_EQ(boxes.back().text, L"自案件管理資料庫中移除該案件?\n業主: D'Arcy\n案件: " + longName +
                                   L"\n目錄: C:\\Cases\\O'Brien\\");
  EXPECT_EQ(central(L"select dir from project where dir <> 'DBF_Ver'"), L"1 \"C:\\Cases\\Bare\\\"\r\n");
}

TEST_P(CaseManager, ACaseStoredWithSlashesIsStillRenamedAndRemoved) {
  fs::create_directories(machine_->driveC() / "slash");
  // The folder is stored with "/" straight into the central register, so rename and remove must
  // find it by that spelling.
  sqlOn(L"C:\\KORA_CAD\\", L"insert into project values('C:/slash/','甲','一')");
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickItem(kList, 0, plat::MouseButton::Right); }, L"案件管理");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(104); }, L"#152");
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.replaceText(2100, L"二");
    ui.click(1);
  }, L"案件更名");
  eval(L"(k_DwgMan)");
  EXPECT_EQ(central(L"select dir,client,project from project where dir <> 'DBF_Ver'"),
            L"1 \"C:/slash/\" \"甲\" \"二\"\r\n");
  plat::scripted::answerNextMessageBox(plat::IDYES);
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickItem(kList, 0, plat::MouseButton::Right); }, L"案件管理");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(103); }, L"#152");
  eval(L"(k_DwgMan)");
  EXPECT_EQ(central(L"select count(*) from project where dir <> 'DBF_Ver'"), L"1 0\r\n");
}

TEST_P(CaseManager, ACasesDrawingsBesideItsRecordsAndTidying) {
  makeCase(L"C:\\job\\", L"王大明", L"住宅");
  // Three records: A1 and gone by 林 at scale 100, then B2 changed to 陳 at 50; "gone" never gets a
  // drawing file.
  for (const wchar_t* d : {L"A1", L"gone", L"B2"})
    sqlOn(L"C:\\job\\", std::wstring(L"insert into drawing values('") + d +
                            L"','平面圖','" + d + L"-no','','林',100,'2024/01/02')");
  sqlOn(L"C:\\job\\", L"update drawing set drawn='陳', scale=50 where file='B2'");
  // A1 and B2 match records; Extra, beta and zeta have none and must be listed as "<沒有資料>".
  for (const char* f : {"A1.dwg", "B2.dwg", "zeta.dwg", "Extra.dwg", "beta.dwg"})
    std::ofstream(machine_->driveC() / "job" / f) << "drawing";
  // Leaves the central register current before k_DwgMan runs.
  sqlOn(L"C:\\KORA_CAD\\", L"select 1");
  bool shown = false;
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickItem(kList, 0); }, L"案件管理");
  plat::scripted::onNextWindow([&](Ui& ui) {
    shown = true;
    // Records by drafter (the first sort), then the drawings without record in ascending order.
    EXPECT_EQ(column(ui, 0), (std::vector<std::wstring>{L"A1", L"gone", L"B2", L"Extra", L"beta", L"zeta"}));
    EXPECT_EQ(column(ui, 1)[3], L"<沒有資料>");
    // A record's scale is shown as "1/" followed by it; a drawing without record shows an empty
    // scale.
    EXPECT_EQ(column(ui, 3), (std::vector<std::wstring>{L"1/100", L"1/100", L"1/50", L"", L"", L""}));
    ui.clickColumn(kList, 3);  // by scale: the records only
    EXPECT_EQ(column(ui, 0), (std::vector<std::wstring>{L"B2", L"A1", L"gone", L"Extra", L"beta", L"zeta"}));
    // Button 106 is "資料重整"; only "gone" lacks its file, so only its row disappears.
    ui.click(106);  // "資料重整": the record of the deleted drawing goes
    EXPECT_EQ(column(ui, 0), (std::vector<std::wstring>{L"B2", L"A1", L"Extra", L"beta", L"zeta"}));
    ui.click(1);  // "重選案件"
  }, L"王大明住宅 案件圖檔");
  EXPECT_EQ(show(L"(k_DwgMan)"), L"nil");
  EXPECT_TRUE(shown);
  // Back to the list selected the central register again; leaving from the contents with
  // "結 束" leaves the case's register current.
  EXPECT_EQ(show(L"(sql \"select dir from project where dir = 'C:\\\\job\\\\'\")"), L"1");
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickItem(kList, 0); }, L"案件管理");
  // Button 2 is Cancel, "結 束", which closes the list as well.
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(2); }, L"王大明住宅 案件圖檔");
  EXPECT_EQ(show(L"(k_DwgMan)"), L"nil");
  // The case's register is still current: A1 and B2 remain with scale >= 0, "gone" was tidied and
  // the PROJECT row has -1.
  EXPECT_EQ(show(L"(sql \"select file from drawing where scale >= 0\")"), L"2");
}

TEST_P(CaseManager, ACaseWhoseFolderLostItsRegisterIsReported) {
  // A registered folder with nothing on disk, so its register file is missing.
  sqlOn(L"C:\\KORA_CAD\\", L"insert into project values('C:\\nowhere\\','甲','一')");
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickItem(kList, 0); }, L"案件管理");
  EXPECT_EQ(show(L"(k_DwgMan)"), L"nil");
  auto& boxes = plat::scripted::shownMessageBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, L"所選案件不存在:\nC:\\nowhere\\");
  EXPECT_EQ(boxes.back().caption, L"案件管理");
}

TEST_P(CaseManager, TwoHostsAddingCasesAtOnceLoseNone) {
  constexpr int kEach = 6;
  // Each host gets six unregistered cases, named e.g. a0 to a5, and a script that adds all of
  // them.
  auto uiFor = [&](const std::string& host) {
    std::vector<std::string> folders;
    for (int i = 0; i < kEach; ++i) {
      folders.push_back(host + std::to_string(i));
      makeCase(L"C:\\" + plat::fromUtf8(folders.back()) + L"\\", plat::fromUtf8("業主" + folders.back()), L"案", false);
    }
    fs::path file = machine_->root() / (host + ".ui");
    std::ofstream(file) << addingUi(folders);
    return file.string();
  };
  std::string uiA = uiFor("a"), uiB = uiFor("b");
  auto run = [&](const std::string& ui) {
    // Each run is a separate kchost process on the same machine, evaluating k_DwgMan under its own
    // script.
    return kctest::runProgram("kchost", {"--machine", machine_->root().string(), "--ui", ui, "-e", "(k_DwgMan)"});
  };
  kctest::ProgramRun a, b;
  std::thread first([&] { a = run(uiA); });
  std::thread second([&] { b = run(uiB); });
  first.join();
  second.join();
  EXPECT_EQ(a.status, 0) << a.out << a.err;
  EXPECT_EQ(b.status, 0) << b.out << b.err;
  EXPECT_EQ(central(L"select count(*) from project where dir like 'C:\\a_\\' or dir like 'C:\\b_\\'"),
            L"1 " + std::to_wstring(2 * kEach) + L"\r\n");
  EXPECT_EQ(central(L"select client from project where dir = 'C:\\b3\\'"), L"1 \"業主b3\"\r\n")
      << plat::utf8(central(L"select * from project"));
}

TEST_P(CaseManager, TheModuleSetsItsSymbolAndRefusesUnknownCodes) {
  // Loading the module sets K_DynBlkSup to T; an unknown command code answers nil.
  EXPECT_EQ(show(L"K_DynBlkSup"), L"T");
  EXPECT_EQ(show(L"(k_LnkEditor)"), L"nil");
}

// Workstations of an office whose registers are on one PostgreSQL server.
class SharedRegister : public CaseManagerOn {
 protected:
  SharedRegister() : CaseManagerOn(Storage::Postgres) {}
  void TearDown() override {
    CaseManagerOn::TearDown();
    std::error_code ec;
    // The second machine's folder is removed quietly; an error is ignored through the error_code.
    if (!other_.empty()) fs::remove_all(other_, ec);
  }
  // A second workstation: a machine of its own, installed by kcsetup naming the same server.
  std::string otherWorkstation() {
    other_ = machine_->root().string() + "-second";
    // kcsetup installs the second machine with the running server's connection string, so both
    // machines share one set of registers.
    auto setup = kctest::runProgram("kcsetup", {"--machine", other_.string(), "--register-server", server_->conninfo()});
    EXPECT_EQ(setup.status, 0) << setup.err;
    return other_.string();
  }
  // kchost on a machine, running LISP.
  static kctest::ProgramRun lispOn(const std::string& machine, const std::vector<std::string>& expressions) {
    std::vector<std::string> args{"--machine", machine};
    // Each expression is passed as its own -e argument, in order.
    for (const auto& e : expressions) {
      args.push_back("-e");
      args.push_back(e);
    }
    return kctest::runProgram("kchost", args);
  }
  fs::path other_;
};

TEST_F(SharedRegister, TwoWorkstationsAddCasesAtOnceAndSeeEachOthersRenames) {
  ASSERT_TRUE(server_);
  std::string second = otherWorkstation();
  constexpr int kEach = 5;
  std::vector<std::string> mine, theirs;
  std::vector<std::string> theirCases;  // the second workstation makes its case folders itself
  for (int i = 0; i < kEach; ++i) {
    mine.push_back("a" + std::to_string(i));
    makeCase(L"C:\\" + plat::fromUtf8(mine.back()) + L"\\", L"甲", L"案", false);
    theirs.push_back("b" + std::to_string(i));
    // The second machine's drive C is its folder's drive_c, so its case folders are made there.
    fs::create_directories(fs::path(second) / "drive_c" / theirs.back());
    // "C:\\\\" in C++ is "C:\\" in the LISP text, which reads as C:\.
    theirCases.push_back("(open_db \"C:\\\\" + theirs.back() +
                         "\\\\\") (sql \"insert into drawing values('','乙','案','','',-1,'PROJECT')\")");
  }
  auto made = lispOn(second, theirCases);
  ASSERT_EQ(made.status, 0) << made.err;
  fs::path uiA = machine_->root() / "a.ui", uiB = fs::path(second) / "b.ui";
  std::ofstream(uiA) << addingUi(mine);
  std::ofstream(uiB) << addingUi(theirs);
  kctest::ProgramRun a, b;
  std::thread first([&] {
    a = kctest::runProgram("kchost", {"--machine", machine_->root().string(), "--ui", uiA.string(), "-e", "(k_DwgMan)"});
  });
  std::thread other([&] {
    b = kctest::runProgram("kchost", {"--machine", second, "--ui", uiB.string(), "-e", "(k_DwgMan)"});
  });
  first.join();
  other.join();
  EXPECT_EQ(a.status, 0) << a.out << a.err;
  EXPECT_EQ(b.status, 0) << b.out << b.err;
  // Five cases from each workstation, ten in all.
  EXPECT_EQ(central(L"select count(*) from project where dir <> 'DBF_Ver'"), L"1 " + std::to_wstring(2 * kEach) + L"\r\n");
  EXPECT_EQ(central(L"select client from project where dir = 'C:\\b3\\'"), L"1 \"乙\"\r\n");

  // A case of this workstation renamed here is renamed there.
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickItem(kList, 2, plat::MouseButton::Right); }, L"案件管理");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(104); }, L"#152");
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.replaceText(2022, L"丙公司");
    ui.replaceText(2100, L"新案名");
    ui.click(1);
  }, L"案件更名");
  eval(L"(k_DwgMan)");
  auto seen = lispOn(second, {"(open_db \"C:\\\\KORA_CAD\\\\\")",
                              "(sql \"select dir,client,project from project where dir = 'C:\\\\a2\\\\'\")"});
  EXPECT_EQ(seen.status, 0) << seen.err;
  std::ifstream in(fs::path(second) / "drive_c/KORA_CAD/Def/KCAD.OUT", std::ios::binary);
  std::string row((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The second machine reads the rename back through its own KCAD.OUT.
  EXPECT_EQ(plat::toWide(950, row), L"1 \"C:\\a2\\\" \"丙公司\" \"新案名\"\r\n");
}

TEST_F(SharedRegister, AnAcknowledgedWriteOutlivesTheTrayAndAServerAwayIsNoAnswer) {
  ASSERT_TRUE(server_);
  // The tray program is found by its window title, so its process can be killed right after the
  // insert is answered.
  auto tray = plat::findMachineWindow(L"KORA CAD 系統匣程式");
  ASSERT_TRUE(tray);
  eval(LR"x((open_db "C:\\KORA_CAD\\"))x");
  EXPECT_EQ(show(LR"x((sql "insert into project values('C:\\kept\\','甲','一')"))x"), L"0");
  ::kill(tray->process, SIGKILL);  // the moment after the answer
  // Waits at most 250 × 20 ms = 5 s for the process to exit.
  for (int i = 0; i < 250 && plat::processRunning(tray->process); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  restartSession();
  // The insert answered before the kill must still be there after the restart.
  EXPECT_EQ(central(L"select client from project where dir = 'C:\\kept\\'"), L"1 \"甲\"\r\n");

  // The server away: sql answers as when the tray does not answer, and nothing else changes.
  server_->stop();
  // sql answers with a row count: 0 with the server stopped, and one row for the count once it is
  // back.
  EXPECT_EQ(show(LR"x((sql "select count(*) from project"))x"), L"0");
  server_->start();
  EXPECT_EQ(show(LR"x((sql "select count(*) from project"))x"), L"1");
}

// Each parameterised test is named after its storage.
INSTANTIATE_TEST_SUITE_P(Storages, CaseManager, ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         [](const auto& info) { return traytest::storageName(info.param); });

}  // namespace
