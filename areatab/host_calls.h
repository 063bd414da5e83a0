// What the module asks of other modules through the host: kcCore's strlist splits the widths
// line of an area-table file, and its chhlp shows a help topic.
#pragma once

#include <string>

#include "atb_format.h"

namespace areatab {

// strlist through acedInvoke; nullopt when the call does not answer RTNORM.
std::optional<std::vector<Piece>> splitWithStrlist(const std::wstring& text, const std::wstring& delimiters);

// chhlp through acedInvoke with the topic; what it answers, or a failure, is ignored.
void showHelp(const wchar_t* topic);

}  // namespace areatab
