// Drawings as DXF files: the whole database written in release 2018 (UTF-8) or 2000 (the ANSI
// code page), and read back from ASCII DXF of releases 12 to 2018.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"

namespace host::dxf {

enum class Version { R2000, R2018 };

// The DXF text of the drawing, with the preview (a device-independent bitmap without its file
// header, as the THUMBNAILIMAGE section holds it; empty for none).
std::string write(const Database& db, Version version, std::string_view preview = {});

// What reading kept out of the drawing, for the command line.
struct ReadReport {
  std::size_t entities = 0;  // made
  std::vector<std::wstring> skipped;  // "MTEXT × 3", "ATTRIB refused at line 120"...
  Version version = Version::R2018;  // the release to save it in again
};

// Reads the bytes into a new, empty-drawn database (as the Database constructor makes it).
// Throws dxf::Error (dxf_groups.h) naming the line of a structural fault before anything is made;
// entities it cannot take are skipped and listed.
ReadReport read(std::string_view bytes, Database& db);

// A preview of the drawing's model space: lines, arcs and polylines drawn black on white.
std::string preview(const Database& db, int width, int height);

}  // namespace host::dxf
