// kcCore's registry functions called from LISP: writes into existing keys only, reads through
// the 260-byte buffer, listings of subkeys and value names, and their silent failures.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/registry.h"
#include "testing.h"

namespace {

using plat::reg::Key;
using plat::reg::Root;

// Sub B and sub a differ in case, so the listing test can show the order the subkeys come in;
// Empty has no subkeys and no values.
class RegistryFunctions : public kctest::HostTest {
 protected:
  RegistryFunctions() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(session().loadModule(L"kcCore"));
    Key::create(Root::CurrentUser, L"Software\\Test\\Sub B");
    Key::create(Root::CurrentUser, L"Software\\Test\\sub a");
    Key::create(Root::CurrentUser, L"Software\\Empty");
  }
  // nullopt when the key is missing, the value is missing, or the value has no text.
  std::optional<std::wstring> userValue(const wchar_t* path, const wchar_t* name) {
    auto key = Key::open(Root::CurrentUser, path);
    if (!key) return std::nullopt;
    auto value = key->query(name);
    return value ? value->text() : std::nullopt;
  }
};

TEST_F(RegistryFunctions, WritesAndReadsStringsInBothHives) {
  // Key paths match regardless of case: the value written under Software\Test is read back through
  // software\TEST and SOFTWARE\test.
  EXPECT_EQ(show(LR"((rgcset "Software\\Test" "業主" "王大明"))"), L"nil");
  EXPECT_EQ(userValue(L"software\\TEST", L"業主"), L"王大明");
  EXPECT_EQ(show(LR"((rgcval "SOFTWARE\\test" "業主"))"), L"\"王大明\"");
  // The local machine's 32-bit record is reached through Wow6432Node in the path.
  EXPECT_EQ(show(LR"((rglval "SOFTWARE\\Wow6432Node\\Vantor\\KORA_CAD" "KDIR"))"),
            L"\"C:\\\\KORA_CAD\\\\\"");
  EXPECT_EQ(show(LR"((rglset "SOFTWARE\\Wow6432Node\\Vantor\\KORA_CAD" "OEM" "A"))"), L"nil");
  EXPECT_EQ(show(LR"((rglval "SOFTWARE\\Wow6432Node\\Vantor\\KORA_CAD" "OEM"))"), L"\"A\"");
  // Written as REG_SZ with its terminator.
  auto value = Key::open(Root::CurrentUser, L"Software\\Test")->query(L"業主");
  EXPECT_EQ(value->type, plat::reg::Type::Sz);
  // 3 UTF-16 characters of 2 bytes, plus a 2-byte terminator, make 8 bytes.
  EXPECT_EQ(value->byteSize(), 8u);
}

TEST_F(RegistryFunctions, AWriteToAMissingKeyCreatesNothing) {
  // The missing intermediate key Nowhere is not created either.
  EXPECT_EQ(show(LR"((rgcset "Software\\Nowhere\\Deeper" "x" "1"))"), L"nil");
  EXPECT_FALSE(Key::open(Root::CurrentUser, L"Software\\Nowhere"));
}

TEST_F(RegistryFunctions, ReadsTakeAtMost129Characters) {
  auto key = Key::open(Root::CurrentUser, L"Software\\Test");
  // 129 characters take 258 bytes, plus a 2-byte terminator, which fills the 260-byte buffer
  // exactly; 130 would need 262, so that value reads as nil and is not cut.
  key->setString(L"fits", std::wstring(129, L'甲'));
  key->setString(L"long", std::wstring(130, L'a'));
  key->setDword(L"number", 7);
  EXPECT_EQ(show(LR"((strlen (rgcval "Software\\Test" "fits")))"), L"129");
  struct Case {
    const wchar_t* call;
  } nilCases[] = {
      {LR"((rgcval "Software\\Test" "long"))"},  // too long for the buffer: not cut, nil
      {LR"((rgcval "Software\\Test" "missing"))"},
      {LR"((rgcval "Software\\Missing" "fits"))"},
      {LR"((rgcval "Software\\Test"))"},
      {LR"((rgcval "Software\\Test" 1))"},
  };
  for (auto& c : nilCases) EXPECT_EQ(show(c.call), L"nil") << plat::utf8(c.call);
}

TEST_F(RegistryFunctions, NamesAndTextsPastTheirLimitsAreRefusedWhole) {
  // 255 is the limit for names and texts: at 256 nothing is written, neither the full name nor a
  // name cut to 255 characters.
  std::wstring name255(255, L'n'), name256(256, L'n');
  std::wstring text255(255, L't'), text256(256, L't');
  auto set = [&](const std::wstring& name, const std::wstring& text) {
    return show(L"(rgcset \"Software\\\\Test\" \"" + name + L"\" \"" + text + L"\")");
  };
  set(name255, L"ok");
  set(name256, L"cut");
  set(L"text", text256);
  set(L"text2", text255);
  EXPECT_EQ(userValue(L"Software\\Test", name255.c_str()), L"ok");
  EXPECT_FALSE(userValue(L"Software\\Test", name256.substr(0, 255).c_str()) == L"cut");
  EXPECT_FALSE(userValue(L"Software\\Test", name256.c_str()));
  EXPECT_FALSE(userValue(L"Software\\Test", L"text"));
  EXPECT_EQ(userValue(L"Software\\Test", L"text2"), text255);
}

TEST_F(RegistryFunctions, ListsSubkeysAndValueNames) {
  auto key = Key::open(Root::CurrentUser, L"Software\\Test");
  key->setString(L"z", L"1");
  key->setString(L"a", L"2");
  // Subkeys come in the store's enumeration order, which here is not the order of creation; value
  // names follow creation order.
  EXPECT_EQ(show(LR"((rgckls "Software\\Test"))"), L"(\"sub a\" \"Sub B\")");
  EXPECT_EQ(show(LR"((rgcvls "Software\\Test"))"), L"(\"z\" \"a\")");  // creation order
  EXPECT_EQ(show(LR"((rglkls "SOFTWARE\\Wow6432Node\\Vantor"))"), L"(\"KORA_CAD\")");
  EXPECT_EQ(show(LR"((car (rglvls "SOFTWARE\\Wow6432Node\\Vantor\\KORA_CAD")))"), L"\"Version\"");
  // An empty key, a missing key, a missing argument and a numeric argument all give nil.
  for (const wchar_t* call :
       {LR"((rgckls "Software\\Empty"))", LR"((rgcvls "Software\\Empty"))",
        LR"((rgckls "Software\\Missing"))", LR"((rglvls "Software\\Missing"))", L"(rgckls)",
        L"(rgckls 5)"})
    EXPECT_EQ(show(call), L"nil") << plat::utf8(call);
}

TEST_F(RegistryFunctions, AListingFailsWhenOneNamePassesItsBuffer) {
  // A 256-character subkey passes the 255-character limit, so the whole listing is nil; value
  // names allow 511 characters, and one of 512 makes that listing nil as well.
  Key::create(Root::CurrentUser, L"Software\\Long\\" + std::wstring(256, L'k'));
  EXPECT_EQ(show(LR"((rgckls "Software\\Long"))"), L"nil");
  auto key = Key::open(Root::CurrentUser, L"Software\\Empty");
  key->setString(std::wstring(511, L'v'), L"1");
  EXPECT_EQ(show(LR"((strlen (car (rgcvls "Software\\Empty"))))"), L"511");
  key->setString(std::wstring(512, L'w'), L"1");
  EXPECT_EQ(show(LR"((rgcvls "Software\\Empty"))"), L"nil");
}

}  // namespace
