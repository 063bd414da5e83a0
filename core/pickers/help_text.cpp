// Help sections and their markup. Widths are counted in ANSI bytes, the cells of the fixed-pitch
// font the help files are laid out for (a Big5 character takes two), so a column rule lines up
// under Chinese text as well as under Latin.
#include "pickers/help_text.h"

#include "pickers/ansi_lines.h"

namespace core {

namespace {

constexpr std::size_t kColumnRule = 38;  // where the "C" code puts its "|"

// Pieces of a line between backquotes; empty pieces (doubled, leading or trailing backquotes)
// carry no code and vanish, as the line was always split.
std::vector<std::wstring_view> pieces(std::wstring_view line) {
  std::vector<std::wstring_view> out;
  while (!line.empty()) {
    std::size_t at = line.find(L'`');
    std::wstring_view piece = line.substr(0, at);
    if (!piece.empty()) out.push_back(piece);
    if (at == std::wstring_view::npos) break;
    line.remove_prefix(at + 1);
  }
  return out;
}

// The text after a code whose argument ends at `close`; nothing when the bracket never closes.
std::wstring_view afterBracket(std::wstring_view piece, wchar_t close) {
  std::size_t at = piece.find(close, 1);
  return at == std::wstring_view::npos ? std::wstring_view() : piece.substr(at + 1);
}

bool startsWith(std::wstring_view text, std::wstring_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

std::wstring helpFilePath(std::wstring_view folder, std::wstring_view topic) {
  return std::wstring(folder) + std::wstring(topic.substr(0, 4)) + L".hlp";
}

std::wstring helpSectionHeader(std::wstring_view topic) {
  return L"[" + std::wstring(topic.size() > 4 ? topic.substr(4) : std::wstring_view()) + L"]";
}

std::wstring renderHelpLine(std::wstring_view line) {
  std::wstring out;
  for (std::wstring_view piece : pieces(line)) {
    wchar_t code = piece.front();
    std::wstring_view rest = piece.substr(1);
    switch (code) {
      case L'C':
        if (std::size_t width = ansiLength(out); width < kColumnRule) out.append(kColumnRule - width, L' ');
        out += L'|';
        out += rest;
        break;
      case L'B': case L'F': case L'R':
        out += rest;
        break;
      case L'S':
        out += afterBracket(piece, L')');
        break;
      case L's':
        out += afterBracket(piece, L']');
        break;
      default:
        if (!out.empty()) out += L'`';
        out += piece;
    }
  }
  return out;
}

std::vector<std::wstring> helpSection(std::wstring_view folder, std::wstring_view topic) {
  std::vector<std::wstring> shown;
  auto lines = readAnsiLines(helpFilePath(folder, topic));
  if (!lines) return shown;
  std::wstring header = helpSectionHeader(topic);
  auto line = lines->begin();
  while (line != lines->end() && !startsWith(*line, header)) ++line;
  if (line == lines->end()) return shown;
  for (++line; line != lines->end() && !startsWith(*line, L"[End]"); ++line)
    shown.push_back(renderHelpLine(*line));
  return shown;
}

}  // namespace core
