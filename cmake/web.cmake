# MODALIS in the browser.
#
# Configured with emscripten's toolchain (the `web` preset, `make web`), the
# project builds the same program as WebAssembly:
#   modalis.html       the page: one self-contained file (it opens from
#                      file:// without a server), the page's canvas as screen
#   modalis-wasm.js    the same program for node (headless runs, tests), with
#   modalis-node.js    its runner: node modalis-node.js --headless --script S
#   fflate.LICENSE     the licence of the page's ZIP archiver
# The bitmap fonts and the built-in character set come from a native build's
# build-time tools (MODALIS_NATIVE_DIR); the fonts, the delivered
# preferences and the help text are embedded. No emscripten port is used;
# the one thing fetched is the ZIP archiver, from the npm registry into
# <build>/npm the first time (after that the build works offline).
#
# In a native build with the tests, the same project is built for the
# browser beside it (in <build>/web) and the tests run it in node and in
# headless Chromium; without emscripten those tests report themselves skipped.

set(MODALIS_WEB_DIR ${CMAKE_SOURCE_DIR}/src/web)
# Debian's emscripten runs its JavaScript tools with the system's node; a node
# from elsewhere does not search Debian's module folder by itself.
set(MODALIS_NODE_PATH /usr/share/nodejs CACHE PATH "Folder of the node modules emscripten's tools need")

if(EMSCRIPTEN)
  set(MODALIS_NATIVE_DIR ${CMAKE_SOURCE_DIR}/build/release CACHE PATH
    "Native build whose runtime folder holds the fonts and whose tools folder the built-in character set")
  set(MODALIS_TESTS OFF CACHE BOOL "" FORCE)
  set(MODALIS_BENCH OFF CACHE BOOL "" FORCE)
  target_compile_options(modalis_options INTERFACE -fexceptions)
  # No enrolment of the tables of shared state: every run of the page or of
  # node is a program of its own, only the native tests compare with the
  # tables as they started (base/record.h), and the page's size counts.
  target_compile_definitions(modalis_options INTERFACE MODALIS_TABLE_COPIES=0)
  target_link_options(modalis_options INTERFACE -fexceptions)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${MODALIS_NODE_PATH})
endif()

function(modalis_web_targets)
  if(EMSCRIPTEN)
    _modalis_web_build()
  elseif(MODALIS_TESTS)
    _modalis_web_tests()
  endif()
endfunction()

# --- the browser build ---------------------------------------------------------------------
function(_modalis_web_build)
  set(native_runtime ${MODALIS_NATIVE_DIR}/runtime)
  set(romfont ${MODALIS_NATIVE_DIR}/tools/romfont8x16.cpp)
  set(fonts dub8 dub8b dub10 dub12b sym8 math8)
  set(embedded "")
  set(embed_flags "")
  foreach(f ${fonts})
    list(APPEND embedded ${native_runtime}/${f}.FNT)
  endforeach()
  foreach(f ${embedded})
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "${f} is missing: build the native fonts first (make web does)")
    endif()
  endforeach()
  if(NOT EXISTS ${romfont})
    message(FATAL_ERROR "${romfont} is missing: build the native tools first (make web does)")
  endif()
  # Program files live in /modalis; the page copies them into the current
  # folder of drive C: at start.
  foreach(f ${embedded})
    get_filename_component(n ${f} NAME)
    list(APPEND embed_flags "SHELL:--embed-file ${f}@/modalis/${n}")
  endforeach()
  list(APPEND embedded ${CMAKE_SOURCE_DIR}/data/kvt.ini)
  list(APPEND embed_flags "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data/kvt.ini@/modalis/kvt.ini")
  # The help screens' text, beside the fonts as natively.
  list(APPEND embedded ${CMAKE_SOURCE_DIR}/data/modalis.hlp)
  list(APPEND embed_flags "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data/modalis.hlp@/modalis/modalis.hlp")
  # The licences of the fonts the generated files derive from.
  foreach(n xfonts-100dpi xfonts-base console-setup-linux)
    if(EXISTS ${native_runtime}/${n}.copyright)
      list(APPEND embedded ${native_runtime}/${n}.copyright)
      list(APPEND embed_flags "SHELL:--embed-file ${native_runtime}/${n}.copyright@/modalis/licences/${n}.copyright")
    endif()
  endforeach()

  # The built-in 8 x 16 character set, as the native build generated it.
  add_library(modalis_romfont STATIC ${romfont})
  target_link_libraries(modalis_romfont PRIVATE modalis_options)

  set(common
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sSINGLE_FILE=1
    -sMODULARIZE=1 -sEXPORT_NAME=createModalis
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS]"
    -lidbfs.js
    "SHELL:--pre-js ${MODALIS_WEB_DIR}/drive.js"
    ${embed_flags})
  set(deps ${embedded} ${MODALIS_WEB_DIR}/drive.js)

  # The node build is the shell's own program target, linked for node.
  set_target_properties(modalis PROPERTIES
    OUTPUT_NAME modalis-wasm SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${deps}")
  target_link_options(modalis PRIVATE ${common} -sENVIRONMENT=node)
  configure_file(${MODALIS_WEB_DIR}/modalis-node.js ${CMAKE_BINARY_DIR}/modalis-node.js COPYONLY)

  # The ZIP archiver of the page, fflate: installed from npm into the build
  # folder as src/web/package-lock.json pins it, put into the page (which
  # opens from file:// and so stays one file), its licence beside the page.
  find_program(MODALIS_NPM npm)
  if(NOT MODALIS_NPM)
    message(FATAL_ERROR "npm is missing: it installs the page's ZIP archiver (scripts/setup.sh)")
  endif()
  set(npmdir ${CMAKE_BINARY_DIR}/npm)
  set(fflate ${npmdir}/node_modules/fflate)
  add_custom_command(OUTPUT ${fflate}/umd/index.js ${fflate}/LICENSE
    COMMAND ${CMAKE_COMMAND} -E make_directory ${npmdir}
    COMMAND ${CMAKE_COMMAND} -E copy ${MODALIS_WEB_DIR}/package.json
            ${MODALIS_WEB_DIR}/package-lock.json ${npmdir}
    COMMAND ${CMAKE_COMMAND} -E chdir ${npmdir}
            ${MODALIS_NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
    COMMAND ${CMAKE_COMMAND} -E touch ${fflate}/umd/index.js ${fflate}/LICENSE
    DEPENDS ${MODALIS_WEB_DIR}/package.json ${MODALIS_WEB_DIR}/package-lock.json
    COMMENT "The page's ZIP archiver from npm")
  set(shell ${CMAKE_BINARY_DIR}/page.html)
  add_custom_command(OUTPUT ${shell} ${CMAKE_BINARY_DIR}/fflate.LICENSE
    COMMAND ${CMAKE_COMMAND} -DPAGE=${MODALIS_WEB_DIR}/page.html -DFFLATE=${fflate}/umd/index.js
            -DLICENCE=${fflate}/LICENSE -DOUT=${shell} -P ${CMAKE_SOURCE_DIR}/cmake/webpage.cmake
    COMMAND ${CMAKE_COMMAND} -E copy ${fflate}/LICENSE ${CMAKE_BINARY_DIR}/fflate.LICENSE
    DEPENDS ${MODALIS_WEB_DIR}/page.html ${fflate}/umd/index.js ${fflate}/LICENSE
            ${CMAKE_SOURCE_DIR}/cmake/webpage.cmake
    COMMENT "The page's shell with its ZIP archiver")
  add_custom_target(modalis_page_shell DEPENDS ${shell} ${CMAKE_BINARY_DIR}/fflate.LICENSE)

  # The page.
  add_executable(modalis_page ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
  target_link_libraries(modalis_page PRIVATE modalis_shell modalis_options)
  add_dependencies(modalis_page modalis_page_shell)
  set_target_properties(modalis_page PROPERTIES
    OUTPUT_NAME modalis SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${deps};${shell}")
  target_link_options(modalis_page PRIVATE ${common} -sENVIRONMENT=web -sMINIFY_HTML=0
    "SHELL:--shell-file ${shell}")
endfunction()

# --- native: the browser build beside this one, and its tests ------------------------------
function(_modalis_web_tests)
  set(toolchain "")
  find_program(MODALIS_EMCC emcc)
  if(MODALIS_EMCC)
    get_filename_component(emcc_real ${MODALIS_EMCC} REALPATH)
    get_filename_component(emdir ${emcc_real} DIRECTORY)
    # Debian's emcc is a link into the folder that holds the toolchain file.
    if(EXISTS ${emdir}/cmake/Modules/Platform/Emscripten.cmake)
      set(toolchain ${emdir}/cmake/Modules/Platform/Emscripten.cmake)
    endif()
  endif()
  find_program(MODALIS_NODE NAMES node nodejs)
  find_program(MODALIS_CHROMIUM NAMES chromium chromium-browser google-chrome)
  find_package(Python3 COMPONENTS Interpreter)
  set(webdir ${CMAKE_BINARY_DIR}/web)
  set(tests web_node_matches_native web_node_refuses_unreadable_script
      web_page_headless_matches_native web_page_canvas_input
      web_page_files web_page_scales web_page_recovers web_page_touch_typing
      web_page_touch_pinch web_page_keyboard_focus web_page_idle web_page_runs_end web_page_help
      web_page_size)

  if(NOT toolchain OR NOT MODALIS_NODE OR NOT Python3_FOUND)
    foreach(t ${tests})
      add_test(NAME ${t} COMMAND ${CMAKE_COMMAND} -E echo "emscripten is not installed: skipped")
      set_tests_properties(${t} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
    endforeach()
    return()
  endif()

  include(ExternalProject)
  ExternalProject_Add(modalis_web
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${webdir}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${toolchain}
      -DCMAKE_BUILD_TYPE=Release
      # Optimised for speed: at -O2 the page starts and draws its frames
      # faster than at -Oz for a twentieth more bytes (README, In the browser).
      "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
      -DMODALIS_NATIVE_DIR=${CMAKE_BINARY_DIR}
      -DMODALIS_NODE_PATH=${MODALIS_NODE_PATH}
    BUILD_COMMAND $(MAKE)
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    DEPENDS modalis_fonts modalis_romfont)

  # The typical-use scripts, made from the main window's layout as the shell
  # tests make theirs.
  add_executable(modalis_webscripts ${CMAKE_SOURCE_DIR}/tests/web/webscripts.cpp)
  target_include_directories(modalis_webscripts PRIVATE ${CMAKE_SOURCE_DIR}/tests/shell)
  target_link_libraries(modalis_webscripts PRIVATE modalis_shell modalis_options GTest::gtest)
  target_compile_definitions(modalis_webscripts PRIVATE
    MODALIS_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MODALIS_RUNTIME_DIR="${MODALIS_RUNTIME_DIR}")
  add_dependencies(modalis_webscripts modalis_fonts modalis)

  set(run ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/webtest.py
    --native $<TARGET_FILE:modalis> --runtime ${MODALIS_RUNTIME_DIR} --source ${CMAKE_SOURCE_DIR}
    --web ${webdir} --scripts ${CMAKE_BINARY_DIR}/webscripts --node ${MODALIS_NODE}
    --chromium "${MODALIS_CHROMIUM}")
  add_test(NAME web_scripts COMMAND modalis_webscripts ${CMAKE_BINARY_DIR}/webscripts)
  set_tests_properties(web_scripts PROPERTIES FIXTURES_SETUP web_scripts)
  foreach(t ${tests})
    string(REPLACE "web_" "" what ${t})
    add_test(NAME ${t} COMMAND ${run} ${what})
    # 77: Chromium is missing (the node test never skips).
    set_tests_properties(${t} PROPERTIES FIXTURES_REQUIRED web_scripts SKIP_RETURN_CODE 77
      ENVIRONMENT "SOURCE_DATE_EPOCH=1766188800" TIMEOUT 300)
  endforeach()
  # The Chromium runs share the machine with the rest of the suite.
  set_tests_properties(web_page_headless_matches_native web_page_canvas_input web_page_files
    web_page_scales web_page_recovers web_page_touch_typing web_page_touch_pinch
    web_page_keyboard_focus web_page_idle web_page_runs_end web_page_help
    PROPERTIES RESOURCE_LOCK chromium)
endfunction()
