// kcCore's drawing dialogs, owned by the foreground window and made from kcCore's resources (the
// caller makes them current): the drawing list with the chosen drawing's preview, and the preview
// of one drawing.
#pragma once

#include <optional>
#include <string>

namespace core {

// The drawing list (dialog 257) of a normalised folder: the chosen drawing's full path, or nothing.
std::optional<std::wstring> pickDrawing(const std::wstring& folder);

// The preview of one drawing (dialog 258), until the user closes it.
void showDrawingPreview(const std::wstring& path);

}  // namespace core
