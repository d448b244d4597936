# SPDX-License-Identifier: GPL-3.0-or-later
# jw_add_test(<name> SOURCES <files...> LIBS <targets...> [X11] [WINDOW_MANAGERS <wm...>]
#             [HELPERS <helper...>] [LABELS <labels...>] [TIMEOUT <s>])
#
# A Qt Test program registered with CTest. Without X11 it runs on Qt's
# offscreen platform; with X11 it runs under tests/with-x11.sh, which starts
# its own Xvfb and openbox for the test. WINDOW_MANAGERS runs it once more
# under each of the other window managers tests/with-x11.sh knows (mutter,
# kwin, none) as <name>_<wm>, skipped where that manager is not installed.
# HELPERS builds the helpers of tests/support/ the test runs or reads and
# tells it where they are:
#   titled_window  another program's window, TITLED_WINDOW_PROGRAM
#   looping_help   a help file whose index loops, LOOPING_HELP_FILE
#   local_links_help  the maker of help files whose page names files of the
#                  disk, run as PYTHON MAKE_LOCAL_LINKS_HELP OUT.chm ADDRESS...

# Where tests/support/ makes the help file whose index loops.
set(JW_LOOPING_HELP ${CMAKE_BINARY_DIR}/tests/support/looping.chm)

function(jw_add_test name)
  cmake_parse_arguments(T "X11" "TIMEOUT" "SOURCES;LIBS;LABELS;WINDOW_MANAGERS;HELPERS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE JW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" JW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  foreach(helper IN LISTS T_HELPERS)
    if(helper STREQUAL "titled_window")
      target_compile_definitions(${name} PRIVATE TITLED_WINDOW_PROGRAM="$<TARGET_FILE:jw_titled_window>")
    elseif(helper STREQUAL "looping_help")
      target_compile_definitions(${name} PRIVATE LOOPING_HELP_FILE="${JW_LOOPING_HELP}")
    elseif(helper STREQUAL "local_links_help")
      find_package(Python3 REQUIRED COMPONENTS Interpreter)
      target_compile_definitions(${name} PRIVATE PYTHON="${Python3_EXECUTABLE}"
        MAKE_LOCAL_LINKS_HELP="${CMAKE_SOURCE_DIR}/tests/support/make_local_links_chm.py")
    else()
      message(FATAL_ERROR "jw_add_test(${name}): no helper ${helper}")
    endif()
    add_dependencies(${name} jw_${helper})
  endforeach()
  if(T_X11)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/with-x11.sh $<TARGET_FILE:${name}>)
    set(labels x11 ${T_LABELS})
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    set(labels ${T_LABELS})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${labels}")
  foreach(wm IN LISTS T_WINDOW_MANAGERS)
    add_test(NAME ${name}_${wm} COMMAND ${CMAKE_SOURCE_DIR}/tests/with-x11.sh --wm ${wm} $<TARGET_FILE:${name}>)
    set_tests_properties(${name}_${wm} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${labels};${wm}" SKIP_RETURN_CODE 77)
  endforeach()
endfunction()
