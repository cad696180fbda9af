# What `cmake --install` puts on a system, and the Debian package `make package` builds from it.
include(GNUInstallDirs)

set(ZARN_HOMEPAGE "https://zarn.example.org/" CACHE STRING "The program's web page (AppStream metadata)")
set(ZARN_SCREENSHOT_URL "${ZARN_HOMEPAGE}screenshot.png" CACHE STRING
    "Where docs/screenshot.png is published (AppStream metadata)")
set(ZARN_APPSTREAM_ID "org.example.zarn" CACHE STRING "AppStream component id (reverse domain name)")

set(ZARN_DATA ${PROJECT_SOURCE_DIR}/data)
configure_file(${ZARN_DATA}/zarn.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ZARN_APPSTREAM_ID}.metainfo.xml @ONLY)

install(TARGETS zarn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZARN_DATA}/zarn.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${ZARN_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZARN_DATA}/icons/zarn.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${ZARN_DATA}/icons/hicolor/${size}x${size}/zarn.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front end for the MAME arcade emulator")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps a table of every game a MAME build supports, to browse, search, sort and export;\n\
shows each game's pictures and history text, starts games with chosen MAME options and tells\n\
which ROM sets are present and in what state.")
set(CPACK_PACKAGE_CONTACT "Z.A.R.N. maintainers <maintainers@zarn.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZARN_HOMEPAGE})
# The libraries the executable links come from dpkg-shlibdeps; the rest are named here: the
# catalogue's SQLite and libarchive, and MAME, which the program drives but can be pointed at
# any copy of.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsqlite3-0, libarchive13")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mame")
include(CPack)
