// Regulation files as the library reads them. A file is text in the machine's ANSI code page,
// read in text mode (CR LF becomes LF, a Ctrl-Z ends it) in pieces of at most 127 bytes, so a
// longer line arrives as several lines; a piece never ends inside a double-byte character. An
// article runs from a line beginning "[法條條文]" to a line beginning "@>" (or the end of the
// file); lines outside articles are ignored. Its heading is its first line that holds more than
// its line end. Lines keep their line ends, so writing them one after another gives the text back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace statute {

constexpr std::size_t kPieceBytes = 127;  // what one read of the 128-byte line buffer takes
constexpr std::size_t kKeyLength = 16;    // characters of a heading that identify its article

// Text-mode translation of raw bytes: CR LF becomes LF, the first Ctrl-Z ends the text.
std::string textMode(std::string raw);

// Walks a text's lines as the reader takes them: pieces of at most kPieceBytes, each ending
// after its line end or where the next character would not fit.
class PieceReader {
 public:
  PieceReader(std::string_view text, unsigned codePage);
  std::optional<std::string_view> next();
  const std::array<bool, 256>& leadBytes() const { return lead_; }

 private:
  std::string_view rest_;
  std::array<bool, 256> lead_{};
};

// True when the piece holds nothing but its line end (or nothing at all).
bool isEmptyLine(std::string_view piece);

// Walks a text's articles: for each, its lines after the start line up to the end line.
class ArticleReader {
 public:
  ArticleReader(std::string_view text, unsigned codePage);
  bool next();  // false when no article is left
  const std::vector<std::string_view>& lines() const { return lines_; }
  // The heading; empty when every line of the article is empty.
  std::string_view heading() const;
  const std::array<bool, 256>& leadBytes() const { return pieces_.leadBytes(); }

 private:
  PieceReader pieces_;
  std::optional<std::string> start_, end_;  // the markers in the code page; none if unmappable
  std::vector<std::string_view> lines_;
};

// The identity of a heading line: its first kKeyLength characters without its line end.
std::wstring lineKey(std::wstring_view line);

// The headings of a file's articles, in file order, as read (line ends kept); articles without
// a heading are left out.
std::vector<std::wstring> articleHeadings(std::string_view text, unsigned codePage);
// What choosing a heading shows: the first line of the file whose key is `key`, and every line
// after it up to, not including, the next line beginning with "@>". Empty when no line has it.
std::vector<std::wstring> passage(std::string_view text, unsigned codePage, std::wstring_view key);

}  // namespace statute
