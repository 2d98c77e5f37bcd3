# Writes OUTPUT: a C++ table of every file in FOLDER and of the files made
# at build time listed in EXTRA, each one's bytes as a string literal of
# hexadecimal escapes (any byte passes unchanged).
file(GLOB files ${FOLDER}/*)
list(APPEND files ${EXTRA})
list(SORT files)
set(body "// Generated from the workbench's pages folder; do not edit.\n#include \"workbench/embedded_pages.h\"\n\nnamespace tvk::workbench {\n\nconst std::vector<EmbeddedPage>& EmbeddedPages() {\n    static const std::vector<EmbeddedPage> pages = {\n")
foreach(f ${files})
  get_filename_component(name ${f} NAME)
  file(READ ${f} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(APPEND body "        {\"${name}\", std::string_view(\"${escaped}\", ${size})},\n")
endforeach()
string(APPEND body "    };\n    return pages;\n}\n\n}  // namespace tvk::workbench\n")
file(WRITE ${OUTPUT} "${body}")
