# kc_embed_data_files(OUTPUT FOLDER)
# Writes a C++ source defining setup::embeddedDataFiles(): every file under FOLDER, by its path
# below FOLDER (in Windows form) and its bytes. Configuration reruns when a file changes.
function(kc_embed_data_files output folder)
  file(GLOB_RECURSE files RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*)
  list(SORT files)
  set(arrays "")
  set(rows "")
  set(n 0)
  foreach(rel IN LISTS files)
    file(READ ${folder}/${rel} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const unsigned char file${n}[] = {${bytes}0};\n")
    string(REPLACE "/" "\\\\" winpath "${rel}")
    string(APPEND rows "    {L\"${winpath}\", {reinterpret_cast<const char*>(file${n}), ${size}}},\n")
    math(EXPR n "${n} + 1")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT
"// Generated from setup/data by cmake/EmbedDataFiles.cmake: do not edit.
#include \"data_files.h\"

namespace setup {

namespace {
${arrays}}  // namespace

std::span<const EmbeddedFile> embeddedDataFiles() {
  static const EmbeddedFile files[] = {
${rows}  };
  return files;
}

}  // namespace setup
" @ONLY)
endfunction()
