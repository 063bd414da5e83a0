// A document's drawing file. The host's drawing format is DXF, whatever the file's name: a
// drawing the suite names "plan.dwg" is saved under that name as DXF text, so the suite's lists
// and registers, which look for ".dwg" names, find it; a name ending in ".dxf" is as good. A real
// DWG file (binary, "AC10..." at its start) is recognised and refused with a message.
#pragma once

#include <string>

#include "dxf_file.h"
#include "host/document.h"

namespace host {

// Saves atomically (a crash leaves the old file whole), with a preview; the document takes the
// name, and DWGNAME, DWGPREFIX and DWGTITLED follow it. False with a message on failure.
bool saveDrawing(Document& doc, const std::wstring& path, int release, std::wstring& error);

// Opens the file in a new document, which becomes current; null with a message naming the file
// (and the line, for a damaged file) when it cannot be read. Nothing is opened half-read.
Document* openDrawing(const std::wstring& path, std::wstring& error);

// A file name as the commands take it: a full Windows path, ".dwg" added when it has no extension.
std::wstring drawingPath(const std::wstring& typed);

}  // namespace host
