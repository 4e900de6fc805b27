# Installing Quillon as a desktop program, and its Debian package:
#   cmake --install build [--prefix /usr]        (DESTDIR is honoured)
#   cpack --config build/CPackConfig.cmake       (quillon_VERSION_ARCH.deb)
# The manual page and the bash completion are written at build time from the
# program's own usage texts (dist/docgen), so they follow its command line.

include(GNUInstallDirs)

set(QUILLON_DIST ${PROJECT_SOURCE_DIR}/dist)
set(QUILLON_GENERATED ${CMAKE_BINARY_DIR}/dist)

# --- manual page and completion ---------------------------------------------
add_executable(quillon-docgen ${QUILLON_DIST}/docgen/docgen.cpp)
target_link_libraries(quillon-docgen PRIVATE Qt6::Core)
set_target_properties(quillon-docgen PROPERTIES AUTOMOC OFF)

add_custom_command(
  OUTPUT ${QUILLON_GENERATED}/quillon.1 ${QUILLON_GENERATED}/quillon.bash-completion
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLON_GENERATED}
  COMMAND quillon-docgen $<TARGET_FILE:quillon> ${PROJECT_VERSION}
          ${QUILLON_GENERATED}/quillon.1 ${QUILLON_GENERATED}/quillon.bash-completion
  DEPENDS quillon quillon-docgen
  COMMENT "Writing the manual page and bash completion from quillon's usage texts"
  VERBATIM)
add_custom_target(quillon-docs ALL DEPENDS ${QUILLON_GENERATED}/quillon.1 ${QUILLON_GENERATED}/quillon.bash-completion)

# --- AppStream metainfo -----------------------------------------------------
# The release date is the build's (SOURCE_DATE_EPOCH, when set, fixes it).
string(TIMESTAMP QUILLON_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${QUILLON_DIST}/org.quillon.quillon.metainfo.xml.in
               ${QUILLON_GENERATED}/org.quillon.quillon.metainfo.xml @ONLY)

# --- what gets installed ----------------------------------------------------
install(TARGETS quillon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUILLON_DIST}/quillon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${QUILLON_DIST}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "quillon.png" PATTERN "quillon.svg")
install(FILES ${QUILLON_GENERATED}/org.quillon.quillon.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/Readme.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillon)
install(FILES ${QUILLON_GENERATED}/quillon.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUILLON_GENERATED}/quillon.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME quillon)

# --- Debian package -----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillon developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "organiser for a home collection of music, movies and photos")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillon tidies a home media collection: CD and DVD track titles, file lists and
playlists, ID3 tags from file names, song titles and covers, images with the
details of movies, and photo renaming, resizing and thumbnails. One window with
a tab per tool; every tool also runs from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillon developers <quillon@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies are those of the libraries the program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)

# --- test: an install into a temporary DESTDIR --------------------------------
if(QUILLON_TESTS)
  add_test(NAME install.Tree
           COMMAND bash ${QUILLON_DIST}/check-install.sh ${CMAKE_BINARY_DIR} $<TARGET_FILE:quillon>)
  set_tests_properties(install.Tree PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
endif()
