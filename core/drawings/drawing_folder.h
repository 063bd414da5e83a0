// Drawing files in a folder, as the drawing list shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// A folder as the drawing list opens it: every "/" made "\", and a "\" at the end.
std::wstring normalisedFolder(std::wstring_view folder);

// The names of the files matching "*.dwg" in a folder (ending with "\"), in the order the file
// system enumerates them; folders are left out.
std::vector<std::wstring> drawingNames(const std::wstring& folder);

// True when the file may carry a preview: a DWG whose version tag ("AC1015": the four characters
// at byte 2) reads as a release after 1011, the first that stores one, or a DXF text (it begins
// with a group code), whose THUMBNAILIMAGE the preview reader looks for; false for a file that
// cannot be read.
bool isPreviewable(std::wstring_view path);

}  // namespace core
