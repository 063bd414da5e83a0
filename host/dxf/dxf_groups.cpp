// Splitting an ASCII DXF file into groups and sections. Line ends may be LF or CR LF; a UTF-8
// byte-order mark is skipped; blank padding around codes is allowed. Binary DXF and DWG files are
// recognised by their first bytes and refused with a message that says what they are.
#include "dxf_groups.h"

#include <charconv>

namespace dxf {
namespace {

class Lines {
 public:
  explicit Lines(std::string_view bytes) : rest_(bytes) {
    if (rest_.substr(0, 3) == "\xEF\xBB\xBF") rest_.remove_prefix(3);
  }
  bool next(std::string_view& line) {
    if (rest_.empty()) return false;
    std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    // With no further LF, the rest of the bytes is this last line.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number_;
    return true;
  }
  std::size_t number() const { return number_; }

 private:
  std::string_view rest_;
  std::size_t number_ = 0;
};

// Only spaces and tabs are trimmed; the CR has already been taken off by Lines.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Takes lines two at a time, a code and a value. The value keeps its untrimmed bytes, and the
// group records the value's line. Blank lines are skipped only before the first group; later they
// fail as a missing code.
std::vector<RawGroup> readGroups(std::string_view bytes) {
  std::vector<RawGroup> groups;
  Lines lines(bytes);
  std::string_view codeLine, value;
  while (lines.next(codeLine)) {
    std::string_view text = trimmed(codeLine);
    if (text.empty() && groups.empty()) continue;
    int code = 0;
    // from_chars takes no plus sign and must use up the whole text, so codes like "+10" or "10x"
    // are refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
      throw Error(lines.number(), "此處應為群組碼");
    if (!lines.next(value)) throw Error(lines.number(), "檔案在群組中結束：缺少群組的值");
    if (code != 999) groups.push_back({code, value, lines.number()});  // 999: a comment
  }
  return groups;
}

// The word must match exactly, in capitals, once spaces and tabs are trimmed.
bool isZero(const RawGroup& g, std::string_view word) { return g.code == 0 && trimmed(g.value) == word; }

}  // namespace

// The ranges are tested in order; codes outside all of them, such as 0 to 9, 100 and 1000 to 1003,
// are String.
ValueType valueTypeOf(int code) {
  if (code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
      (code >= 480 && code <= 481) || code == 1005)
    return ValueType::Handle;
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
    return ValueType::Real;
  if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || code == 1060 || code == 1070)
    return ValueType::Int16;
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) ||
      code == 1071)
    return ValueType::Int32;
  if (code >= 160 && code <= 169) return ValueType::Int64;
  if (code >= 290 && code <= 299) return ValueType::Bool;
  if ((code >= 310 && code <= 319) || code == 1004) return ValueType::Binary;
  return ValueType::String;
}

// Text with no backslash or caret is returned as it is. Each escape that is resolved becomes one
// character, so the result is never longer. "\U+" needs four hex digits: for example, "\U+0041"
// gives 'A', with the six extra characters skipped by i += 6. With a bad digit the backslash is
// kept as it is.
std::wstring unescape(std::wstring text) {
  if (text.find(L'\\') == std::wstring::npos && text.find(L'^') == std::wstring::npos) return text;
  auto hexDigit = [](wchar_t h) {
    return h >= L'0' && h <= L'9' ? h - L'0' : h >= L'a' && h <= L'f' ? h - L'a' + 10 : h >= L'A' && h <= L'F' ? h - L'A' + 10 : -1;
  };
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'\\' && i + 7 <= text.size() && (text[i + 1] == L'U' || text[i + 1] == L'u') && text[i + 2] == L'+') {
      int v = 0;
      bool hex = true;
      for (std::size_t k = 3; k < 7; ++k) {
        int d = hexDigit(text[i + k]);
        hex = hex && d >= 0;
        v = v * 16 + (d < 0 ? 0 : d);
      }
      if (hex) {
        out += static_cast<wchar_t>(v);
        i += 6;
        continue;
      }
    }
    // A caret before '@' to '_' gives that character minus 64: "^J" gives 74 - 64 = 10, a line
    // feed.
    if (c == L'^' && i + 1 < text.size() && (text[i + 1] == L' ' || (text[i + 1] >= L'@' && text[i + 1] <= L'_'))) {
      out += text[i + 1] == L' ' ? L'^' : static_cast<wchar_t>(text[i + 1] - 64);
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

File parse(std::string_view bytes) {
  if (bytes.substr(0, 22) == "AutoCAD Binary DXF\r\n\x1a")
    throw Error(1, "這是二進位 DXF 檔案，只能讀取 ASCII DXF");
  if (bytes.substr(0, 4) == "AC10" || bytes.substr(0, 4) == "AC20")
    throw Error(1, "這是 DWG 圖檔，無法在此開啟其圖形，請開啟存成 DXF 的圖檔");
  std::vector<RawGroup> groups = readGroups(bytes);
  File file;
  std::size_t i = 0;
  // The line of the last group, used when the file ends inside a section: 6 in the test file that
  // stops at "LINE"; 1 for a file with no groups.
  std::size_t lastLine = groups.empty() ? 1 : groups.back().line;
  while (i < groups.size()) {
    const RawGroup& g = groups[i];
    if (isZero(g, "EOF")) return file;
    if (!isZero(g, "SECTION")) throw Error(g.line, "應為 SECTION，卻是「" + std::string(trimmed(g.value)) + "」");
    if (i + 1 >= groups.size() || groups[i + 1].code != 2)
      throw Error(g.line, "區段沒有名稱");
    Section section{std::string(trimmed(groups[i + 1].value)), {}};
    std::size_t start = i;
    for (i += 2; i < groups.size() && !isZero(groups[i], "ENDSEC"); ++i) {
      if (isZero(groups[i], "SECTION") || isZero(groups[i], "EOF"))
        throw Error(groups[i].line, "區段 " + section.name + " 在此行之前沒有 ENDSEC");
      section.groups.push_back(groups[i]);
    }
    if (i >= groups.size())
      throw Error(lastLine, "檔案在區段 " + section.name + " 中結束（區段始於第 " +
                                std::to_string(groups[start].line) + " 行）");
    ++i;  // ENDSEC
    if (section.name == "HEADER") {
      // A $ACADVER or $DWGCODEPAGE group takes its value from the group right after it.
      for (std::size_t k = 0; k + 1 < section.groups.size(); ++k) {
        if (section.groups[k].code != 9) continue;
        std::string_view name = trimmed(section.groups[k].value);
        if (name == "$ACADVER") file.version = trimmed(section.groups[k + 1].value);
        if (name == "$DWGCODEPAGE") file.codePage = trimmed(section.groups[k + 1].value);
      }
    }
    file.sections.push_back(std::move(section));
  }
  // An empty file, or one holding only EOF, has no section and is refused.
  if (file.sections.empty()) throw Error(lastLine, "檔案中沒有 DXF 區段");
  return file;  // a file without EOF after its last section is accepted, as CAD programs do
}

}  // namespace dxf
