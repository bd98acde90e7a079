# Installing the program as a Debian program: `cmake --install` into
# CMAKE_INSTALL_PREFIX with the GNU folder names, and a .deb through CPack
# (`make package` in a build folder, or cpack).
#
#   bin/modalis
#   share/modalis/             the fonts, the delivered kvt.ini and modalis.hlp
#   share/doc/modalis/         copyright (machine-readable: the program's MIT
#                              licence and the fonts' licences), changelog.gz
#                              and the copyright files of the fonts' packages
#   share/man/man1/modalis.1.gz
#   share/applications/modalis.desktop
#   share/icons/hicolor/NxN/apps/modalis.png   made at build time from the
#                              program's own 3-D picture of a circular cavity
#
# The program finds share/modalis/ as <its folder>/../share/modalis, so the
# installed tree may be moved as a whole.
include(GNUInstallDirs)

# The version the program reports (MODALIS_VERSION, defined for every target
# through modalis_options) and the one the package carries are the project's.

# Who answers for the package: its Maintainer field, the changelog's trailer
# and the copyright file's contact.
set(MODALIS_MAINTAINER "MODALIS developers <modalis-dev@lists.example.org>")

set(MODALIS_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
set(MODALIS_FONT_NAMES dub8 dub8b dub10 dub12b sym8 math8)

install(TARGETS modalis RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(_fontfiles "")
foreach(f ${MODALIS_FONT_NAMES})
  list(APPEND _fontfiles ${MODALIS_RUNTIME_DIR}/${f}.FNT)
endforeach()
install(FILES ${_fontfiles} ${CMAKE_SOURCE_DIR}/data/kvt.ini ${CMAKE_SOURCE_DIR}/data/modalis.hlp
  DESTINATION ${CMAKE_INSTALL_DATADIR}/modalis)

# The licence notices that tools/CMakeLists.txt copies beside the fonts.
foreach(notice xfonts-100dpi xfonts-base console-setup-linux)
  if(EXISTS /usr/share/doc/${notice}/copyright)
    install(FILES ${MODALIS_RUNTIME_DIR}/${notice}.copyright
      DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/modalis)
  endif()
endforeach()

# The copyright file in Debian's machine-readable form and the changelog of
# a native package, compressed as Debian installs it.
find_program(MODALIS_GZIP gzip REQUIRED)
configure_file(${MODALIS_DIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/dist/copyright @ONLY)
configure_file(${MODALIS_DIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
set(_changelog ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND ${MODALIS_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/dist/changelog > ${_changelog}
  DEPENDS ${CMAKE_BINARY_DIR}/dist/changelog
  COMMENT "changelog.gz")
install(FILES ${CMAKE_BINARY_DIR}/dist/copyright ${_changelog}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/modalis)

# The manual page, compressed as Debian installs manual pages.
set(_man ${CMAKE_BINARY_DIR}/dist/modalis.1.gz)
add_custom_command(OUTPUT ${_man}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND ${MODALIS_GZIP} -9 -n -c ${MODALIS_DIST_DIR}/modalis.1 > ${_man}
  DEPENDS ${MODALIS_DIST_DIR}/modalis.1
  COMMENT "Manual page modalis.1.gz")

# The icon: the program draws the main window of a circular cavity into a
# screenshot, and the 3-D picture's panel (109 pixels square at column 267,
# row 345) is scaled to the icon sizes.
set(MODALIS_ICON_SIZES 48 64)
set(_icondir ${CMAKE_BINARY_DIR}/dist/icon)
set(_shot ${_icondir}/screen.png)
add_custom_command(OUTPUT ${_shot}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_icondir}
  COMMAND ${CMAKE_COMMAND} -E chdir ${_icondir} $<TARGET_FILE:modalis>
          --batch --geometry circular --cavity --png ${_shot}
  DEPENDS modalis modalis_fonts
  COMMENT "Screenshot of a circular cavity for the icon"
  VERBATIM)
set(_icons "")
foreach(size ${MODALIS_ICON_SIZES})
  set(_icon ${_icondir}/${size}x${size}/modalis.png)
  add_custom_command(OUTPUT ${_icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_icondir}/${size}x${size}
    COMMAND modalis_iconcrop ${_shot} ${_icon} 267 345 109 ${size}
    DEPENDS modalis_iconcrop ${_shot}
    COMMENT "Icon ${size}x${size}"
    VERBATIM)
  list(APPEND _icons ${_icon})
  install(FILES ${_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(modalis_dist ALL DEPENDS ${_man} ${_changelog} ${_icons})

install(FILES ${_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MODALIS_DIST_DIR}/modalis.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME modalis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MODALIS_MAINTAINER}")
# The synopsis; the extended description below it, its lines as dpkg shows
# them (cpack indents each by the one space of the control file).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching program for guided electromagnetic waves")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "MODALIS computes the cutoff or resonant frequency of a TE or TM mode in seven
waveguide and cavity geometries, samples the electric and magnetic fields
over a cutting plane and draws vector and contour plots beside a 3-D picture
of the structure; it prints an EPS page and saves field data.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # modalis_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window opens the video library at run time, where dpkg-shlibdeps
# cannot see it: its package is named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.5)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
