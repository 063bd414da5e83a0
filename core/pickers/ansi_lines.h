// The ANSI text files the pickers share with the suite's LISP programs and users: phrase pages,
// help files and list files. A line is read into a 256-byte buffer, so it holds at most 255 bytes
// of the ANSI code page; files are always rewritten whole, so a crash mid-write leaves the old one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

constexpr std::size_t kLineBytes = 255;

// The lines of a text file, each without its line feed (and the carriage return before it, as a
// text-mode read drops it). A longer line keeps its first 255 bytes, never half a character; the
// rest of it is skipped. Nothing when the file cannot be opened.
std::optional<std::vector<std::wstring>> readAnsiLines(std::wstring_view path);

// How many bytes a text takes in the ANSI code page: also its width in the cells of a fixed-pitch
// font, where a Big5 character is two cells wide.
std::size_t ansiLength(std::wstring_view text);

// True when the text goes into the ANSI code page unchanged (no character becomes "?").
bool ansiRepresentable(std::wstring_view text);

// Replaces the file with the lines, each followed by a line feed; false when it cannot be written
// (a read-only file, a missing folder), the old file left as it was.
bool writeAnsiLines(std::wstring_view path, const std::vector<std::wstring>& lines);

}  // namespace core
