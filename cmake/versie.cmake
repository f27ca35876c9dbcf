# versie.cmake: writes the programs' version, the project's own with git describe where the
# source has a work tree, into BRON_VERSIE (a C++ unit) and TEKST_VERSIE (one line, for the
# scripts at install). Run at every build (cmake -P), so that a new commit or an edit shows;
# the files are replaced only when their content changes, so nothing is rebuilt for nothing.
# Takes PROJECTVERSIE, BRON (the source folder), UNIT and TEKST.
set(versie "${PROJECTVERSIE}")
# Only this project's own work tree: a source tree unpacked inside another repository has none.
find_program(GIT git)
if(GIT AND EXISTS "${BRON}/.git")
  execute_process(COMMAND "${GIT}" -C "${BRON}" describe --always --dirty --abbrev=7
    OUTPUT_VARIABLE beschrijving OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
    RESULT_VARIABLE gelukt)
  if(gelukt EQUAL 0 AND NOT beschrijving STREQUAL "")
    set(versie "${versie} (git ${beschrijving})")
  endif()
endif()
file(WRITE "${UNIT}.nieuw"
  "// Written by cmake/versie.cmake at build time: the version of this build.\n"
  "#include \"versie.hpp\"\n\n"
  "const char VERSIE[] = \"${versie}\";\n")
file(WRITE "${TEKST}.nieuw" "${versie}\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${UNIT}.nieuw" "${UNIT}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${TEKST}.nieuw" "${TEKST}")
file(REMOVE "${UNIT}.nieuw" "${TEKST}.nieuw")
