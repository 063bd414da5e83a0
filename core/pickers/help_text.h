// The suite's help files: "<first four characters of the topic>.hlp" in the help folder, holding
// sections that start at a line "[<rest of the topic>]" and end at a line "[End]". A backquote in
// a line starts a markup code; the viewer shows each line with its codes applied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The help file of a topic in a folder that ends with a separator: 4spc0061 -> <folder>4spc.hlp.
std::wstring helpFilePath(std::wstring_view folder, std::wstring_view topic);
// The line that opens a topic's section: 4spc0061 -> [0061].
std::wstring helpSectionHeader(std::wstring_view topic);

// A help line as the viewer shows it. The line is cut at every backquote and each piece, the
// first one too, begins with its code: C pads the line to 38 cells (when it has 37 or fewer) and
// adds "|"; B, F and R are dropped; S(...) and s[...] are dropped with their bracket; any other
// first character stays and the backquote before it is kept, unless the line is still empty.
std::wstring renderHelpLine(std::wstring_view line);

// The rendered lines of a topic's section; none when the file or the section is missing.
std::vector<std::wstring> helpSection(std::wstring_view folder, std::wstring_view topic);

}  // namespace core
