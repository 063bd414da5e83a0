// The result-file reader.
#include "result_reader.h"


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

Rows readResultRows(std::string_view bytes, const PieceDecoder& decode) {
  Rows rows;
  std::string piece;
  for (std::size_t i = 0; i < bytes.size();) {
    char c = bytes[i++];
    if (c == '\r' && i < bytes.size() && bytes[i] == '\n') c = bytes[i++];  // text mode: CR LF as LF
    piece += c;
    if (c != '\n' && piece.size() < kResultPieceBytes && i < bytes.size()) continue;
    rows.push_back(parseResultLine(decode(piece)));
    piece.clear();
  }
  return rows;
}

Rows readResultRows(std::FILE* file, const PieceDecoder& decode) {
  // Read whole, then in pieces; a read error ends the bytes, and so the rows, where it happened.
  std::string bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  return readResultRows(bytes, decode);
}

}  // namespace casemgr
