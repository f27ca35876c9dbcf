# scriptversie.cmake: at install, writes the build's version into an installed script, on its
# line "VERSIE=''". Takes SCRIPT (the installed file) and TEKST (the build's version line).
file(READ "${TEKST}" versie)
string(STRIP "${versie}" versie)
file(READ "${SCRIPT}" inhoud)
string(FIND "${inhoud}" "\nVERSIE=''\n" plek)
if(plek LESS 0)
  message(FATAL_ERROR "${SCRIPT} has no line VERSIE='' to write the version on")
endif()
string(REPLACE "\nVERSIE=''\n" "\nVERSIE='${versie}'\n" inhoud "${inhoud}")
file(WRITE "${SCRIPT}" "${inhoud}")
