// vl- files, folders and registry on a simulated machine: Windows paths resolved without regard
// to case, answers of nil for what is missing or refused, and registry values in the hives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lisp/interpreter.h"
#include "lisp_test_table.h"
#include "platform/calendar.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/temp_machine.h"

namespace lisp {
namespace {

namespace fs = std::filesystem;

using test::Case;

// Each test gets a fresh simulated machine whose drive holds Plans with a subfolder Old, a
// five-byte A1.dwg and b2.LSP, with C:\Plans as the current folder, so the relative names in the
// cases resolve there.
class VlFiles : public test::LispTable {
 protected:
  void SetUp() override {
    // One call makes both Plans and Plans/Old; Old is the folder the size, directory-p, listing
    // and delete cases expect.
    fs::create_directories(machine.drive() / "Plans" / "Old");
    // Five bytes, so the cases expect 5 for its size and for a copy, and 10 once a copy is
    // appended to a copy.
    std::ofstream(machine.drive() / "Plans" / "A1.dwg", std::ios::binary) << "12345";
    // The mixed case of base and extension lets the cases check that lookups ignore case, as
    // "b2.lsp" does in the rename case.
    std::ofstream(machine.drive() / "Plans" / "b2.LSP", std::ios::binary) << "(princ)";
    // Set after the files exist, so "A1.dwg", "copy.dwg" and the other bare names in every test
    // resolve inside Plans.
    plat::setCurrentDirectory(L"C:\\Plans");
  }
  // Reads raw bytes with no newline translation, so contents compare exactly after the copies.
  std::string bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }

  // A member, so it is constructed before SetUp runs and machine.drive() can be used there.
  plat::TempMachine machine;
};

// Name parts are string work on the argument alone: the base drops the folder and only the last
// extension ("a.b.dwg" gives "a.b"), a root folder keeps its separator, a bare name has an empty
// folder, no extension gives nil and a non-string is a type error.
TEST_F(VlFiles, FileNameParts) {
  const Case cases[] = {
      {L"(vl-filename-base \"c:\\\\acadwin\\\\acad.exe\")", L"\"acad\""},
      {L"(vl-filename-base \"c:/plans/a.b.dwg\")", L"\"a.b\""},
      {L"(vl-filename-directory \"c:\\\\acadwin\\\\acad.exe\")", L"\"c:\\\\acadwin\""},
      {L"(vl-filename-directory \"C:\\\\a.txt\")", L"\"C:\\\\\""},
      {L"(vl-filename-directory \"acad.exe\")", L"\"\""},
      {L"(vl-filename-extension \"c:\\\\acadwin\\\\acad.exe\")", L"\".exe\""},
      {L"(vl-filename-extension \"c:\\\\acadwin\\\\acad\")", L"nil"},
      {L"(vl-filename-extension 5)", L"error: bad argument type: stringp: 5"},
  };
  expectAll(cases);
}

// The cases depend on their order: copy.dwg is made, refused, appended to, renamed and deleted in
// turn, so moving one changes the answers of those after it.
TEST_F(VlFiles, FilesAndFolders) {
  const Case cases[] = {
      {L"(vl-file-size \"c:/PLANS/a1.DWG\")", L"5"},
      {L"(vl-file-size \"C:\\\\Plans\\\\Old\")", L"0"},
      {L"(vl-file-size \"nosuch.dwg\")", L"nil"},
      {L"(vl-file-directory-p \"C:\\\\plans\\\\old\")", L"T"},
      {L"(vl-file-directory-p \"A1.dwg\")", L"nil"},
      {L"(vl-directory-files \"C:\\\\Plans\" \"*.dwg\")", L"(\"A1.dwg\")"},
      {L"(vl-directory-files \"C:\\\\Plans\" nil 1)", L"(\"A1.dwg\" \"b2.LSP\")"},
      {L"(vl-directory-files \"C:\\\\Plans\" nil -1)", L"(\".\" \"..\" \"Old\")"},
      {L"(vl-directory-files \"C:\\\\NoSuch\")", L"nil"},
      {L"(vl-mkdir \"C:\\\\Plans\\\\新\")", L"T"},
      {L"(vl-mkdir \"C:\\\\Plans\\\\新\")", L"nil"},  // already there
      {L"(vl-mkdir \"C:\\\\No\\\\Parent\")", L"nil"},
      {L"(vl-file-copy \"A1.dwg\" \"copy.dwg\")", L"5"},
      {L"(vl-file-copy \"A1.dwg\" \"copy.dwg\")", L"nil"},  // the target exists
      {L"(vl-file-copy \"A1.dwg\" \"copy.dwg\" T)", L"5"},  // appended
      {L"(vl-file-size \"copy.dwg\")", L"10"},
      {L"(vl-file-copy \"nosuch\" \"x\")", L"nil"},
      {L"(vl-file-rename \"copy.dwg\" \"renamed.dwg\")", L"T"},
      {L"(vl-file-rename \"b2.lsp\" \"renamed.dwg\")", L"nil"},  // the new name is taken
      {L"(vl-file-delete \"RENAMED.dwg\")", L"T"},
      {L"(vl-file-delete \"RENAMED.dwg\")", L"nil"},
      {L"(vl-file-delete \"Old\")", L"nil"},  // a folder is no file
  };
  expectAll(cases);
  // Appending writes only the target; the source keeps its five bytes.
  EXPECT_EQ(bytes(machine.drive() / "Plans" / "A1.dwg"), "12345");
  // The folder with a non-ASCII name must exist on the file system under that same name.
  EXPECT_TRUE(fs::is_directory(machine.drive() / "Plans" / "新"));
}

TEST_F(VlFiles, ReadOnlyFileIsNotDeleted) {
  // The read-only attribute is set through the platform layer, so vl-file-delete must answer nil
  // and leave the file in place.
  plat::setAttributes(L"C:\\Plans\\A1.dwg", plat::FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(run(L"(vl-file-delete \"A1.dwg\")"), L"nil");
  EXPECT_TRUE(fs::exists(machine.drive() / "Plans" / "A1.dwg"));
}

TEST_F(VlFiles, SystimeIsTheModificationTime) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  // tm_mon counts from zero, so 2 gives the 3 in the expected list.
  t.tm_mon = 2;
  t.tm_mday = 15;
  t.tm_hour = 9;
  t.tm_min = 30;
  t.tm_sec = 5;
  // A negative tm_isdst lets mktime decide whether daylight saving applies, so the local clock
  // time stays 9:30:05 either way.
  t.tm_isdst = -1;
  std::time_t when = std::mktime(&t);
  // last_write_time takes the file clock's time, so the system-clock instant is converted with
  // from_sys.
  fs::last_write_time(machine.drive() / "Plans" / "A1.dwg",
                      fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when)));
  // The list reads year, month, weekday, day of month, hour, minute and second, then a 0, as the
  // tm fields set above line up against it.
  EXPECT_EQ(run(L"(vl-file-systime \"A1.dwg\")"), L"(2024 3 5 15 9 30 5 0)");  // a Friday
  EXPECT_EQ(run(L"(vl-file-systime \"nosuch\")"), L"nil");
}

TEST_F(VlFiles, MktempNamesAFreeFile) {
  // The counter starts at 001 in the current folder; once a file takes that name the next call
  // moves on to 002.
  EXPECT_EQ(run(L"(vl-filename-mktemp)"), L"\"C:\\\\Plans\\\\$VL~~001\"");
  std::ofstream(machine.drive() / "Plans" / "$VL~~001", std::ios::binary) << "";
  EXPECT_EQ(run(L"(vl-filename-mktemp)"), L"\"C:\\\\Plans\\\\$VL~~002\"");
  // A pattern's base and extension wrap the counter and a given folder replaces the current one;
  // below, nil keeps the current folder and the third argument supplies the extension.
  EXPECT_EQ(run(L"(vl-filename-mktemp \"room.txt\" \"C:\\\\Plans\\\\Old\")"),
            L"\"C:\\\\Plans\\\\Old\\\\room001.txt\"");
  EXPECT_EQ(run(L"(vl-filename-mktemp \"x\" nil \"csv\")"), L"\"C:\\\\Plans\\\\x001.csv\"");
}

// The cases share one key in order: values written under long and short hive names read back in
// any case, a key with a subkey is refused deletion until the subkey goes, and an unknown hive or
// a real value is an error.
TEST_F(VlFiles, Registry) {
  const Case cases[] = {
      {L"(vl-registry-write \"HKEY_CURRENT_USER\\\\Software\\\\Kora\\\\Test\" \"Name\" \"王大明\")", L"\"王大明\""},
      {L"(vl-registry-read \"HKEY_CURRENT_USER\\\\software\\\\KORA\\\\test\" \"name\")", L"\"王大明\""},
      {L"(vl-registry-write \"HKCU\\\\Software\\\\Kora\\\\Test\" \"Count\" 42)", L"42"},
      {L"(vl-registry-read \"HKCU\\\\Software\\\\Kora\\\\Test\" \"Count\")", L"42"},
      {L"(vl-registry-write \"HKCU\\\\Software\\\\Kora\\\\Test\\\\Sub\")", L"\"\""},
      {L"(vl-registry-read \"HKCU\\\\Software\\\\Kora\\\\Test\\\\Sub\")", L"\"\""},
      {L"(vl-registry-descendents \"HKCU\\\\Software\\\\Kora\\\\Test\")", L"(\"Sub\")"},
      {L"(vl-registry-descendents \"HKCU\\\\Software\\\\Kora\\\\Test\" T)", L"(\"Name\" \"Count\")"},
      {L"(vl-registry-read \"HKCU\\\\Software\\\\Kora\\\\Test\" \"Missing\")", L"nil"},
      {L"(vl-registry-read \"HKCU\\\\Software\\\\NoSuchKey\")", L"nil"},
      {L"(vl-registry-delete \"HKCU\\\\Software\\\\Kora\\\\Test\")", L"nil"},  // it has a subkey
      {L"(vl-registry-delete \"HKCU\\\\Software\\\\Kora\\\\Test\" \"Count\")", L"T"},
      {L"(vl-registry-read \"HKCU\\\\Software\\\\Kora\\\\Test\" \"Count\")", L"nil"},
      {L"(vl-registry-delete \"HKCU\\\\Software\\\\Kora\\\\Test\\\\Sub\")", L"T"},
      {L"(vl-registry-delete \"HKCU\\\\Software\\\\Kora\\\\Test\")", L"T"},
      {L"(vl-registry-read \"HKCU\\\\Software\\\\Kora\\\\Test\" \"Name\")", L"nil"},
      {L"(vl-registry-read \"HKEY_NOWHERE\\\\X\")", L"error: bad argument value: \"HKEY_NOWHERE\\\\X\""},
      {L"(vl-registry-write \"HKCU\\\\Software\\\\Kora\" \"v\" 1.5)", L"error: bad argument type: stringp: 1.5"},
  };
  expectAll(cases);
}

TEST_F(VlFiles, RegistryWritesLandInTheHive) {
  // The value must reach the platform registry itself, so it is read back through plat::reg rather
  // than LISP.
  run(L"(vl-registry-write \"HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\Kora\" \"Root\" \"C:\\\\KORA_CAD\\\\\")");
  auto key = plat::reg::Key::open(plat::reg::Root::LocalMachine, L"SOFTWARE\\Kora");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->query(L"Root")->text(), L"C:\\KORA_CAD\\");
}

}  // namespace
}  // namespace lisp
