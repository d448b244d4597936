# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it makes the .deb, doing what
# debhelper would: the compiler's notes (.comment) taken out of the ELF files,
# lintian's overrides added, and the package's Depends made of the libraries
# the ELF files link, as dpkg-shlibdeps names them (with their versions),
# then what cmake/Install.cmake declares for what the programs open at run
# time, less any package dpkg-shlibdeps has named.

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

set(staged ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB_RECURSE files LIST_DIRECTORIES false ${staged}/*)
set(elf_files)
foreach(file IN LISTS files)
  if(NOT IS_SYMLINK ${file})
    file(READ ${file} magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      list(APPEND elf_files ${file})
    endif()
  endif()
endforeach()
if(NOT elf_files)
  message(FATAL_ERROR "DebStaging: no ELF file in ${staged}")
endif()

find_program(JW_OBJCOPY objcopy REQUIRED)
foreach(file IN LISTS elf_files)
  execute_process(COMMAND ${JW_OBJCOPY} --remove-section=.comment ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(MAKE_DIRECTORY ${staged}/usr/share/lintian/overrides)
file(COPY_FILE ${CPACK_JW_PACKAGING_DIR}/lintian-overrides ${staged}/usr/share/lintian/overrides/${CPACK_PACKAGE_NAME})

find_program(JW_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT JW_DPKG_SHLIBDEPS)
  message(FATAL_ERROR "DebStaging: dpkg-shlibdeps is missing (tools/packages.sh install test brings dpkg-dev)")
endif()
# dpkg-shlibdeps wants to stand in a source tree: an empty debian/control,
# and DEBIAN/ marking the staged tree as a package's, as CPack's own run has.
file(WRITE ${staged}/debian/control "")
file(MAKE_DIRECTORY ${staged}/DEBIAN)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${JW_DPKG_SHLIBDEPS} -O ${elf_files}
  WORKING_DIRECTORY ${staged}
  OUTPUT_VARIABLE found ERROR_VARIABLE problems RESULT_VARIABLE status
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE ${staged}/debian ${staged}/DEBIAN)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "DebStaging: dpkg-shlibdeps failed: ${problems}")
endif()
string(REGEX REPLACE "^.*Depends=" "" linked "${found}")

# "a (>= 1), b" -> the names a and b.
string(REGEX REPLACE " *\\([^)]*\\)" "" linked_names "${linked}")
string(REGEX REPLACE " *[,|] *" ";" linked_names "${linked_names}")

set(depends ${linked})
string(REPLACE ", " ";" declared "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
foreach(relation IN LISTS declared)
  string(REGEX MATCH "^[^ |(]+" name "${relation}")
  if(NOT name IN_LIST linked_names)
    string(APPEND depends ", ${relation}")
  endif()
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
cmake_policy(POP)
