// Reading the suite's text files line by line, as a text-mode fgets into a fixed buffer reads
// them, which is how the suite's programs read the area-table and result files (their bytes come
// from plat::readFileBytes): CR LF is one line feed, and a line longer than the buffer comes in
// pieces. Each line is given without its line end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace areatab {

// Lines of bytes, one fgets at a time.
class LineReader {
 public:
  // `maxChars`: the characters a read takes at most, its line feed included (the buffer less one).
  LineReader(std::string_view bytes, std::size_t maxChars) : rest_(bytes), maxChars_(maxChars) {}

  std::optional<std::string> next() {
    if (rest_.empty()) return std::nullopt;
    std::string line;
    while (line.size() < maxChars_ && !rest_.empty()) {
      if (rest_.starts_with("\r\n")) {
        rest_.remove_prefix(2);
        return line;
      }
      const char c = rest_.front();
      rest_.remove_prefix(1);
      if (c == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      line += c;
    }
    return line;
  }

 private:
  std::string_view rest_;
  std::size_t maxChars_;
};

}  // namespace areatab
