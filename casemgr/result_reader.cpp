// The result-file reader.
#include "result_reader.h"

#include "platform/codepage.h"

namespace casemgr {

Row parseResultLine(std::wstring_view line) {
  Row fields;
  std::size_t at = line.find(L' ');
  while (at != std::wstring_view::npos) {
    std::size_t start = at + 1;
    if (start < line.size() && line[start] == L'"') {
      std::size_t close = line.find(L'"', start + 1);
      if (close == std::wstring_view::npos) {
        fields.emplace_back(line.substr(start + 1));
        break;
      }
      fields.emplace_back(line.substr(start + 1, close - start - 1));
      at = line.find(L' ', close + 1);
    } else {
      std::size_t blank = line.find(L' ', start);
      // The field keeps its closing blank, or the rest of the line with the line end.
      fields.emplace_back(line.substr(start, blank == std::wstring_view::npos ? std::wstring_view::npos
                                                                              : blank - start + 1));
      at = blank;
    }
  }
  return fields;
}

namespace {

// Pieces of at most kResultPieceBytes bytes, each ending at a line end or at that size.
template <typename NextByte>
Rows readPieces(NextByte next) {
  Rows rows;
  std::string piece;
  int c;
  bool ended = false;
  while (!ended) {
    c = next();
    if (c == EOF) {
      ended = true;
    } else {
      piece += char(c);
      if (c != '\n' && piece.size() < kResultPieceBytes) continue;
    }
    if (piece.empty()) break;
    rows.push_back(parseResultLine(plat::toWide(plat::ansiCodePage(), piece)));
    piece.clear();
  }
  return rows;
}

}  // namespace

Rows readResultRows(std::FILE* file) {
  return readPieces([file] {
    int c = std::fgetc(file);
    if (c == '\r') {  // text mode: CR LF arrives as LF
      int after = std::fgetc(file);
      if (after == '\n') return int('\n');
      if (after != EOF) std::ungetc(after, file);
    }
    return c;
  });
}

Rows readResultRows(std::string_view bytes) {
  std::size_t i = 0;
  return readPieces([&]() -> int {
    if (i >= bytes.size()) return EOF;
    unsigned char c = bytes[i++];
    if (c == '\r' && i < bytes.size() && bytes[i] == '\n') return bytes[i++];
    return c;
  });
}

}  // namespace casemgr
