// Reading the rows of a query from the result file "KCAD.OUT", as the tray program leaves them:
// text in the ANSI code page, read in pieces of at most 260 bytes (a longer line goes on as a
// new row). In each piece everything before the first blank is skipped; each field begins right
// after a blank; a field that opens with a double quote runs to the next one (quotes left out),
// any other runs up to and including the next blank, or to the end of the line with its line end.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace casemgr {

using Row = std::vector<std::wstring>;
using Rows = std::vector<Row>;

constexpr std::size_t kResultPieceBytes = 260;

// The fields of one piece, already in wide characters.
Row parseResultLine(std::wstring_view line);

// Turns one piece's bytes into wide characters (the ANSI code page's conversion).
using PieceDecoder = std::function<std::wstring(std::string_view)>;

// All rows of bytes as the file holds them (CR LF line ends read as LF).
Rows readResultRows(std::string_view bytes, const PieceDecoder& decode);

// The same from a file opened for reading; a read error ends it with the rows so far.
Rows readResultRows(std::FILE* file, const PieceDecoder& decode);

}  // namespace casemgr
