# Makes the page's shell file: src/web/page.html with the ZIP archiver
# (fflate, from npm) put in place of its "<!-- fflate -->" line, with the
# archiver's licence before its code, so that the page stays one file.
#   cmake -DPAGE=page.html -DFFLATE=umd/index.js -DLICENCE=LICENSE -DOUT=page.html -P webpage.cmake
file(READ ${PAGE} page)
file(READ ${FFLATE} code)
file(READ ${LICENCE} licence)
string(FIND "${page}" "<!-- fflate -->" at)
if(at LESS 0)
  message(FATAL_ERROR "${PAGE} has no <!-- fflate --> line")
endif()
string(FIND "${code}" "</script" closes)
string(FIND "${licence}" "*/" ends)
if(NOT closes LESS 0 OR NOT ends LESS 0)
  message(FATAL_ERROR "${FFLATE} cannot be put into a script element as it stands")
endif()
string(REPLACE "<!-- fflate -->"
  "<script>\n/* fflate, the ZIP archiver of this page:\n${licence}*/\n${code}\n</script>" page "${page}")
file(WRITE ${OUT} "${page}")
