# SPDX-License-Identifier: GPL-3.0-or-later
# libFuzzer targets over the code that reads outside input: the text rules
# and the GBK conversion, the slicing of a word file into items, the pinyin
# lookup and the help viewer's reading of compiled help files. Read into the
# top-level folder at its end, only by fuzz/FuzzBuild.cmake (tools/fuzz.sh).

# jw_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
function(jw_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM F_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
  add_executable(${name} ${F_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

jw_add_fuzzer(text_rules_fuzz SOURCES TextRulesFuzz.cpp LIBS jw_platform)
jw_add_fuzzer(word_slice_fuzz SOURCES WordSliceFuzz.cpp LIBS jw_drill)
jw_add_fuzzer(pinyin_fuzz SOURCES PinyinFuzz.cpp LIBS jw_aids_pinyin)
jw_add_fuzzer(chm_file_fuzz SOURCES ChmFileFuzz.cpp LIBS jw_helpviewer_chm)
