// law_ls and law_sr through the host, driven by the scripted user: browsing down to an article and
// back, searching with the joins, the result pairs and "上一層", handing the passage over through
// the exchange file, and files that are broken in every way a file can be.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "frame/module.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/image_files.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/scripted_user.h"
#include "testing.h"

namespace {

using plat::scripted::Ui;
using Lines = std::vector<std::wstring>;

// The first four match LawDialog's IDC_LINES, IDC_UP, IDC_ATTACH and IDC_CATEGORY; the rest belong
// to the search dialog.
constexpr int kLines = 1001, kUp = 1002, kAttach = 1003, kSearch = 1004, kCategory = 1005, kFirst = 1006,
              kSecond = 1007, kJoin = 1008;

// A regulation file of this library: two headings alike in their first 16 characters, a heading
// after an empty line, a line longer than 127 bytes, articles back to back.
const std::wstring kRules =
    L"建築技術規則摘錄（測試用）\n"
    L"[法條條文]\n"
    L"建築技術規則建築設計施工編第三十三條 樓梯寬度\n"
    L"樓梯及平臺寬度不得小於一點二公尺。\n"
    L"@>\n"
    L"[法條條文]\n"
    L"建築技術規則建築設計施工編第三十四條 樓梯平臺\n"
    L"平臺深度不得小於樓梯寬度。\n"
    L"@>\n"
    L"[法條條文]\n"
    L"\n"
    L"第九十二條 走廊寬度\n"
    L"走廊" + std::wstring(65, L'寬') + L"\n"
    L"@>\n"
    L"[法條條文]\n"
    L"第六十條 停車位\n"
    L"每輛停車位為寬二點五公尺，長五點五公尺。\n"
    L"@>\n";

class LawDialogsTest : public kctest::HostTest {
 protected:
  LawDialogsTest() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    plat::scripted::clearScenes();
    // The installation record points the law folder at C:\Law\, away from the root, while the
    // exchange file stays under C:\KORA_CAD\Def\.
    auto record = plat::reg::Key::create(plat::reg::Root::CurrentUser, kc::kInstallKey);
    record->setString(L"Version", L"2025.01");
    record->setString(L"KCADLAW", L"C:\\Law\\");
    record->setString(L"KCADDEF", L"C:\\KORA_CAD\\Def\\");
    record->setString(L"KCADHLP", L"C:\\KORA_CAD\\Help\\");
    ASSERT_TRUE(session().loadModule(L"kcStatute"));  // creates C:\Law and its categories
    // Written only after the module has made the category folders.
    writeRegulation(L"建築技術規則", big5(kRules));
  }
  void TearDown() override {
    // Cleared again so a handler a test left unused cannot answer a window in the next test.
    plat::scripted::clearScenes();
    HostTest::TearDown();
  }

  // Encodes to code page 950 and turns each LF into CR LF: "a\nb" gives "a\r\nb"; a 0x0A byte is
  // always a line feed in Big5, whose trail bytes never fall below 0x40.
  static std::string big5(const std::wstring& text) {
    std::string bytes;
    for (char c : plat::fromWide(950, text)) {
      if (c == '\n') bytes += '\r';
      bytes += c;
    }
    return bytes;
  }
  std::filesystem::path host(const std::wstring& path) { return *plat::resolveForCreate(path); }
  void writeRegulation(const std::wstring& title, const std::string& bytes, const wchar_t* category = L"法規") {
    std::ofstream(host(L"C:\\Law\\" + std::wstring(category) + L"\\" + title + L".txt"), std::ios::binary) << bytes;
  }
  std::string exchange() {
    std::ifstream in(host(L"C:\\KORA_CAD\\Def\\KCAD.Out"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(LawDialogsTest, BrowsingDownToAnArticleAndAttachingIt) {
  writeRegulation(L"建築法", big5(L"[法條條文]\n第一條 目的\n為實施建築管理，特制定本法。\n@>\n"));
  plat::scripted::onNextWindow([](Ui& ui) {
    EXPECT_EQ(ui.items(kCategory), (Lines{L"法規", L"解釋函令", L"文獻"}));
    EXPECT_EQ(ui.selection(kCategory), 0);
    EXPECT_EQ(ui.items(kLines), (Lines{L"建築技術規則", L"建築法"}));
    // At the title level neither Up nor attaching is possible.
    EXPECT_FALSE(ui.enabled(kUp));
    EXPECT_FALSE(ui.enabled(kAttach));

    ui.select(kLines, L"建築技術規則");
    // Choosing a title adds it to the window title and lists the file's article headings, each
    // with its line feed.
    EXPECT_EQ(ui.window().text(), L"法令分類檢索 - 建築技術規則");
    EXPECT_EQ(ui.items(kLines), (Lines{L"建築技術規則建築設計施工編第三十三條 樓梯寬度\n",
                                       L"建築技術規則建築設計施工編第三十四條 樓梯平臺\n",
                                       L"第九十二條 走廊寬度\n", L"第六十條 停車位\n"}));
    EXPECT_TRUE(ui.enabled(kUp));
    EXPECT_FALSE(ui.enabled(kAttach));

    // Alike in 16 characters: the second heading shows the first article.
    ui.select(kLines, 1);
    EXPECT_EQ(ui.items(kLines), (Lines{L"建築技術規則建築設計施工編第三十三條 樓梯寬度\n", L"樓梯及平臺寬度不得小於一點二公尺。\n"}));
    EXPECT_TRUE(ui.enabled(kAttach));
    ui.select(kLines, 1);  // choosing at the article level does nothing
    EXPECT_EQ(ui.items(kLines).size(), 2u);

    ui.click(kUp);
    ui.select(kLines, 2);  // the heading after an empty line; its long line arrives as two
    // The line holds 67 characters, 134 bytes of Big5; the first piece takes 63 characters, 126
    // bytes, since a 64th would pass 127.
    EXPECT_EQ(ui.items(kLines), (Lines{L"第九十二條 走廊寬度\n", L"走廊" + std::wstring(61, L'寬'),
                                       std::wstring(4, L'寬') + L"\n"}));
    ui.click(kAttach);
  }, L"法令分類檢索");
  EXPECT_EQ(show(L"(law_ls)"), L"T");
  // The exchange file gets the article with the long line whole again and CR LF endings, without
  // its [法條條文] marker or the empty line before the heading.
  EXPECT_EQ(exchange(), big5(L"第九十二條 走廊寬度\n走廊" + std::wstring(65, L'寬') + L"\n"));
}

TEST_F(LawDialogsTest, UpAndCategoryChangesGoBackALevel) {
  writeRegulation(L"容積釋疑", big5(L"[法條條文]\n一、容積\n說明\n@>\n"), L"解釋函令");
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.select(kLines, 0);
    ui.select(kLines, 0);
    ui.click(kUp);
    // The first Up goes from the article back to the four headings.
    EXPECT_EQ(ui.items(kLines).size(), 4u);
    EXPECT_FALSE(ui.enabled(kAttach));
    ui.click(kUp);
    EXPECT_EQ(ui.window().text(), L"法令分類檢索");
    EXPECT_EQ(ui.items(kLines), (Lines{L"建築技術規則"}));
    ui.select(kLines, 0);
    // Changing the category drops back to its title list, resets the window title and disables Up,
    // even from the heading level.
    ui.select(kCategory, 1);
    EXPECT_EQ(ui.window().text(), L"法令分類檢索");
    EXPECT_EQ(ui.items(kLines), (Lines{L"容積釋疑"}));
    EXPECT_FALSE(ui.enabled(kUp));
    ui.select(kCategory, 2);
    EXPECT_TRUE(ui.items(kLines).empty());
    // Control 2 is the cancel id in the Windows convention, so law_ls returns nil.
    ui.click(2);
  }, L"法令分類檢索");
  EXPECT_EQ(show(L"(law_ls)"), L"nil");
}

TEST_F(LawDialogsTest, BrokenFilesAreListedAndSearchedWithoutHarm) {
  writeRegulation(L"空檔", "");
  writeRegulation(L"非Big5", "[\xFF\xFE\x81]\r\n\x80\x80\x80\xA4\r\n@>\r\n\xA4");
  writeRegulation(L"無條文", big5(L"只有說明，沒有樓梯的條文。\n"));
  writeRegulation(L"未完", big5(L"[法條條文]\n第一條 未完\n樓梯寬度未寫完"));
  // The explicit length 9 keeps the embedded NUL bytes in the string.
  writeRegulation(L"二進位", std::string("\0\x1A[\xE6\xB3\x95\0\n", 9) + std::string(5000, '\xA4'));
  plat::scripted::onNextWindow([](Ui& ui) {
    for (const wchar_t* title : {L"空檔", L"非Big5", L"無條文", L"二進位"}) {
      ui.select(kLines, title);
      // Each broken file opens to an empty list and Up still returns to the titles.
      EXPECT_TRUE(ui.items(kLines).empty()) << plat::utf8(title);
      ui.click(kUp);
    }
    ui.select(kLines, L"未完");
    // A file that ends without @> still gives its article, and its last line keeps no line feed.
    EXPECT_EQ(ui.items(kLines), (Lines{L"第一條 未完\n"}));
    ui.select(kLines, 0);
    EXPECT_EQ(ui.items(kLines), (Lines{L"第一條 未完\n", L"樓梯寬度未寫完"}));
    ui.close();
  }, L"法令分類檢索");
  EXPECT_EQ(show(L"(law_ls)"), L"nil");

  plat::scripted::onNextWindow([](Ui& ui) {
    ui.type(kFirst, L"樓梯");
    ui.click(kSearch);
    // Hits come as pairs, title then indented heading; the broken files give none, and 未完 matches
    // in its unfinished last line.
    EXPECT_EQ(ui.items(kLines), (Lines{L"建築技術規則\n", L"    建築技術規則建築設計施工編第三十三條 樓梯寬度\n",
                                       L"建築技術規則\n", L"    建築技術規則建築設計施工編第三十四條 樓梯平臺\n",
                                       L"未完\n", L"    第一條 未完\n"}));
    // Index 4 is the title half of the 未完 pair, which opens that article.
    ui.select(kLines, 4);
    EXPECT_EQ(ui.items(kLines), (Lines{L"第一條 未完\n", L"樓梯寬度未寫完"}));
    ui.close();
  }, L"法令進階檢索");
  EXPECT_EQ(show(L"(law_sr)"), L"nil");
}

TEST_F(LawDialogsTest, TheSearchControlsFollowTheKeywords) {
  plat::scripted::onNextWindow([](Ui& ui) {
    // The join box offers empty, 和 and 或; every search control starts disabled.
    EXPECT_EQ(ui.items(kJoin), (Lines{L"", L"和", L"或"}));
    for (int id : {kSearch, kJoin, kSecond, kUp, kAttach}) EXPECT_FALSE(ui.enabled(id)) << id;
    ui.type(kFirst, L"樓");
    EXPECT_TRUE(ui.enabled(kSearch));
    EXPECT_TRUE(ui.enabled(kJoin));
    EXPECT_FALSE(ui.enabled(kSecond));
    ui.select(kJoin, L"和");
    EXPECT_TRUE(ui.enabled(kSecond));
    ui.select(kJoin, 0);
    // The second keyword is enabled only with a first keyword and a non-empty join.
    EXPECT_FALSE(ui.enabled(kSecond));
    ui.select(kJoin, L"或");
    ui.replaceText(kFirst, L"");
    // Emptying the first keyword disables search, join and second keyword together.
    for (int id : {kSearch, kJoin, kSecond}) EXPECT_FALSE(ui.enabled(id)) << id;
    ui.type(kFirst, L"梯");
    EXPECT_TRUE(ui.enabled(kSecond));  // the join is still "或"
    ui.close();
  }, L"法令進階檢索");
  EXPECT_EQ(show(L"(law_sr)"), L"nil");
}

TEST_F(LawDialogsTest, SearchingShowingAHitGoingBackAndAttaching) {
  const Lines both = {L"建築技術規則\n", L"    建築技術規則建築設計施工編第三十三條 樓梯寬度\n",
                      L"建築技術規則\n", L"    建築技術規則建築設計施工編第三十四條 樓梯平臺\n"};
  plat::scripted::onNextWindow([&](Ui& ui) {
    ui.type(kFirst, L"平臺");
    ui.select(kJoin, L"和");
    ui.type(kSecond, L"樓梯");
    ui.click(kSearch);
    // With 和 both keywords must be in the article: only the two stair articles hold both 平臺 and
    // 樓梯.
    EXPECT_EQ(ui.items(kLines), both);
    EXPECT_FALSE(ui.enabled(kAttach));

    ui.replaceText(kSecond, L"停車");
    ui.click(kSearch);
    // No article holds both 平臺 and 停車, so the list empties and a message box says so.
    EXPECT_TRUE(ui.items(kLines).empty());
    ui.select(kJoin, L"或");
    ui.click(kSearch);  // the parking article holds only the second keyword
    EXPECT_EQ(ui.items(kLines), (Lines{both[0], both[1], both[2], both[3], L"建築技術規則\n", L"    第六十條 停車位\n"}));

    ui.select(kLines, 3);  // either line of a pair; alike in 16 characters, the first article shows
    EXPECT_EQ(ui.items(kLines), (Lines{L"建築技術規則建築設計施工編第三十三條 樓梯寬度\n", L"樓梯及平臺寬度不得小於一點二公尺。\n"}));
    EXPECT_TRUE(ui.enabled(kUp));
    EXPECT_TRUE(ui.enabled(kAttach));
    ui.select(kLines, 1);  // choosing in the article does nothing
    EXPECT_EQ(ui.items(kLines).size(), 2u);

    ui.click(kUp);
    // Up from a hit restores the six result lines.
    EXPECT_EQ(ui.items(kLines).size(), 6u);
    EXPECT_EQ(ui.items(kLines)[5], L"    第六十條 停車位\n");
    EXPECT_FALSE(ui.enabled(kAttach));
    ui.select(kLines, 4);
    EXPECT_EQ(ui.items(kLines), (Lines{L"第六十條 停車位\n", L"每輛停車位為寬二點五公尺，長五點五公尺。\n"}));
    ui.click(kAttach);
  }, L"法令進階檢索");
  EXPECT_EQ(show(L"(law_sr)"), L"T");
  EXPECT_EQ(exchange(), big5(L"第六十條 停車位\n每輛停車位為寬二點五公尺，長五點五公尺。\n"));
  auto& boxes = plat::scripted::shownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);  // the search that found nothing
  EXPECT_EQ(boxes[0].text, L"找不到任何符合條件的法令");
  EXPECT_EQ(boxes[0].caption, L"法令進階檢索");
  // Masking with 0xF0 keeps only the icon bits of the flags.
  EXPECT_EQ(boxes[0].flags & 0xF0, plat::MB_ICONEXCLAMATION);
}

TEST_F(LawDialogsTest, AWordOnlyAtTheStartOfAnArticleIsNotFound) {
  plat::scripted::onNextWindow([](Ui& ui) {
    // The word begins the first two headings and the file's first line but no article body, and
    // the search finds nothing.
    ui.type(kFirst, L"建築技術規則");
    ui.click(kSearch);
    EXPECT_TRUE(ui.items(kLines).empty());
    ui.close();
  }, L"法令進階檢索");
  show(L"(law_sr)");
  ASSERT_EQ(plat::scripted::shownMessageBoxes().size(), 1u);
}

TEST_F(LawDialogsTest, AnUnwritableExchangeFileIsReportedAndNothingIsHandedOver) {
  plat::createDirectory(L"C:\\KORA_CAD\\Def");
  std::ofstream(host(L"C:\\KORA_CAD\\Def\\KCAD.Out"), std::ios::binary) << "old\r\n";
  // Read-only, so writing the exchange file fails.
  plat::setAttributes(L"C:\\KORA_CAD\\Def\\KCAD.Out", plat::FILE_ATTRIBUTE_READONLY);
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.select(kLines, 0);
    // Title 0, then heading 3, the parking article.
    ui.select(kLines, 3);
    ui.click(kAttach);
    EXPECT_TRUE(ui.window().exists());  // still open: the user may cancel
    ui.close();
  }, L"法令分類檢索");
  EXPECT_EQ(show(L"(law_ls)"), L"nil");
  // The old content survives: a failed write leaves the file as it was.
  EXPECT_EQ(exchange(), "old\r\n");
  auto& boxes = plat::scripted::shownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The message names the exchange path and carries the dialog's first title as caption.
  EXPECT_EQ(boxes[0].text, L"無法寫入交換檔 C:\\KORA_CAD\\Def\\KCAD.Out，請確認該資料夾可以寫入。");
  EXPECT_EQ(boxes[0].caption, L"法令分類檢索");
}

}  // namespace
