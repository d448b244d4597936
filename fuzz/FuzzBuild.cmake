# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz build: tools/fuzz.sh configures the whole tree with clang and
# includes this file at the end of the top-level project() call. Every
# library is then compiled with libFuzzer's coverage instrumentation (and,
# through JW_SANITIZE, with ASan and UBSan), and the fuzz targets in this
# folder are added once the rest of the tree has been read, so that they
# link the very libraries the trainer is made of.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz build needs clang (libFuzzer); configure it through tools/fuzz.sh")
endif()
add_compile_options(-fsanitize=fuzzer-no-link)
# A deferred call reads its variables when it runs, so keep the folder now.
set(JW_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
cmake_language(DEFER CALL include ${JW_FUZZ_DIR}/FuzzTargets.cmake)
