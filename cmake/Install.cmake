# SPDX-License-Identifier: GPL-3.0-or-later
# Where `cmake --install` puts the trainer, and how CPack wraps that into a .deb.
#
# The trainer and the help viewer read 内容/ and help.chm from their own
# folder, so all four stay together in lib/jianwufeihua/. bin/jianwufeihua is
# a relative symlink to the trainer: the program finds its folder through its
# real path, so starting it through the link works like starting it in place.

set(JW_INSTALL_PROGRAM_DIR lib/jianwufeihua)
set(JW_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(JW_APP_ID io.github.jianwufeihua)

# Qt's standard setup points the install RPATH at $ORIGIN; the project's own
# libraries are static and Qt lies in the system library path, so none is needed.
set_target_properties(jianwufeihua jianwufeihua-help jianwufeihua-speech PROPERTIES INSTALL_RPATH "")

install(TARGETS jianwufeihua jianwufeihua-help RUNTIME DESTINATION ${JW_INSTALL_PROGRAM_DIR})
install(TARGETS jianwufeihua-speech LIBRARY DESTINATION ${JW_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/内容/ DESTINATION ${JW_INSTALL_PROGRAM_DIR}/内容)
install(FILES ${CMAKE_SOURCE_DIR}/help/help.chm DESTINATION ${JW_INSTALL_PROGRAM_DIR})

set(JW_LAUNCHER_LINK ${CMAKE_BINARY_DIR}/launcher/jianwufeihua)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)
file(CREATE_LINK ../${JW_INSTALL_PROGRAM_DIR}/jianwufeihua ${JW_LAUNCHER_LINK} SYMBOLIC)
install(FILES ${JW_LAUNCHER_LINK} DESTINATION bin)

install(FILES ${JW_PACKAGING_DIR}/jianwufeihua.desktop DESTINATION share/applications)
install(DIRECTORY ${JW_PACKAGING_DIR}/icons/hicolor DESTINATION share/icons)
install(FILES ${JW_PACKAGING_DIR}/${JW_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${JW_PACKAGING_DIR}/copyright DESTINATION share/doc/jianwufeihua)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/jianwufeihua OPTIONAL)

# The manual page and the package's change log, compressed as Debian keeps
# them: gzip -9 without a name or a time stamp, so that each build gives the
# same bytes.
find_program(JW_GZIP gzip REQUIRED)
set(JW_MANUAL_PAGE ${CMAKE_BINARY_DIR}/packaging/jianwufeihua.6)
configure_file(${JW_PACKAGING_DIR}/jianwufeihua.6.in ${JW_MANUAL_PAGE} @ONLY)
set(JW_COMPRESSED_DOCS)
foreach(source IN ITEMS ${JW_MANUAL_PAGE} ${JW_PACKAGING_DIR}/changelog.Debian)
  get_filename_component(name ${source} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${JW_GZIP} -9 -n -c ${source} > ${compressed}
    DEPENDS ${source} VERBATIM)
  list(APPEND JW_COMPRESSED_DOCS ${compressed})
endforeach()
add_custom_target(jw_compressed_docs ALL DEPENDS ${JW_COMPRESSED_DOCS})
install(FILES ${CMAKE_BINARY_DIR}/packaging/jianwufeihua.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz DESTINATION share/doc/jianwufeihua)

# The .deb: cpack --config <build>/CPackConfig.cmake -G DEB
set(JW_PACKAGE_MAINTAINER "Jianwufeihua developers <dev@jianwufeihua.invalid>"
  CACHE STRING "Maintainer named in the .deb")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jianwufeihua)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${JW_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trainer for typing Chinese characters and words")
set(CPACK_PACKAGE_DESCRIPTION
  "键舞飞花 (jianwufeihua) shows one Chinese character or word at a time in
large type; the learner types it with the desktop's input method (fcitx5,
ibus). Correct answers earn a little red flower; the trainer counts right and
wrong answers, accuracy and speed over a session, optionally with a time
limit. It can read the item aloud (espeak-ng) and show the pinyin of single
characters.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${JW_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What the package depends on and recommends is the run-time list of
# tools/packages.sh. dpkg-shlibdeps gives the libraries the programs and the
# speech module link their versions (cmake/DebStaging.cmake, run on the
# staged files); the rest is what they open or read at run time, which it
# cannot see. CPack's own dpkg-shlibdeps run stays off: it would also call
# ldconfig from the maintainer scripts for the speech module, which is no
# public library.
function(jw_package_relations group out)
  execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/tools/packages.sh list ${group}
    OUTPUT_VARIABLE listed OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "|" " | " listed "${listed}")
  string(REPLACE "\n" ", " listed "${listed}")
  set(${out} "${listed}" PARENT_SCOPE)
endfunction()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/packages.sh)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
jw_package_relations(depends CPACK_DEBIAN_PACKAGE_DEPENDS)
jw_package_relations(recommends CPACK_DEBIAN_PACKAGE_RECOMMENDS)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebStaging.cmake)
set(CPACK_JW_PACKAGING_DIR ${JW_PACKAGING_DIR})
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fcitx5-chinese-addons | ibus-libpinyin")

include(CPack)
