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

# The .deb: cpack --config <build>/CPackConfig.cmake -G DEB
set(JW_PACKAGE_MAINTAINER "Jianwufeihua developers <dev@jianwufeihua.invalid>"
  CACHE STRING "Maintainer named in the .deb")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jianwufeihua)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${JW_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trainer for typing Chinese characters and words")
set(CPACK_PACKAGE_DESCRIPTION
  "键舞飞花 (jianwufeihua) shows one Chinese character or word at a time in large type;
the learner types it with the desktop's input method (fcitx5, ibus). Correct answers
earn a little red flower; the trainer counts right and wrong answers, accuracy and
speed over a session, optionally with a time limit. It can read the item aloud
(espeak-ng) and show the pinyin of single characters.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.com")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${JW_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps adds the libraries the binaries link (Qt, espeak-ng, chmlib,
# X11 and XTest, with their versions); the list below names what they load or
# read at run time, which it cannot see: the Qt platform plugins, the voice
# data, the CJK fonts the window's faces map to, and xdg-open for the web
# address.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, espeak-ng-data, fonts-noto-cjk | fonts-wqy-microhei, xdg-utils")
# Qt's ibus plugin ships in libqt6gui6; fcitx5 brings its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fcitx5-frontend-qt6 | ibus")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fcitx5-chinese-addons | ibus-libpinyin")

include(CPack)
