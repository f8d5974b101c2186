# Writes OUT, a C++ file holding every file of DIST as a byte array, for the app scheme.
# When DIST has no index.html (the front end was not built), a placeholder page takes its
# place so the desktop shell still builds and shows why the windows are empty.
# Usage: cmake -DDIST=<ui/dist> -DOUT=<file.cpp> -P embed_ui.cmake
cmake_minimum_required(VERSION 3.25)

set(files "")
if(EXISTS "${DIST}/index.html")
  file(GLOB_RECURSE files RELATIVE "${DIST}" "${DIST}/*")
  list(SORT files)
endif()

set(body "")
set(table "")
set(index 0)
if(files)
  foreach(rel IN LISTS files)
    file(READ "${DIST}/${rel}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "const unsigned char file_${index}[] = {${bytes}0x00};\n")
    string(APPEND table "    {\"/${rel}\", file_${index}, ${size}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
else()
  set(page [=[<!doctype html>
<html lang="it"><head><meta charset="utf-8"><title>brumeta</title></head>
<body>
<h1>brumeta</h1>
<p>L'interfaccia non e' stata compilata: manca ui/dist. Esegui scripts/run o la build con npm.</p>
</body></html>
]=])
  string(HEX "${page}" hex)
  string(LENGTH "${page}" size)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char file_0[] = {${bytes}0x00};\n")
  string(APPEND table "    {\"/index.html\", file_0, ${size}},\n")
endif()

file(WRITE "${OUT}.tmp" "// Generated from ui/dist by embed_ui.cmake; do not edit.
#include \"platform/linux/shell/embedded_ui.hpp\"

namespace brumeta::platform::linux_desktop {
namespace {
${body}
const EmbeddedFile files[] = {
${table}};
} // namespace

std::span<const EmbeddedFile> embedded_ui_files() { return files; }

} // namespace brumeta::platform::linux_desktop
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
