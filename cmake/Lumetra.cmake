# Helpers shared by every folder: one static library per src folder, one test
# program per tests folder, one program per benchmark and fuzz target.

macro(lm_add_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# lm_add_library(<target> DEPS <targets...> [QT])
# Every .cpp/.h directly in the current folder belongs to the library.
function(lm_add_library name)
  cmake_parse_arguments(A "QT_MOC" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_QT_MOC)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# A test program's list is asked for when ctest starts: one under a sanitiser beside a loaded
# machine can take longer than the default five seconds to print it.
set(LM_TEST_LIST_SECONDS 300)

# lm_add_test(<target> DEPS <targets...>)
# Every .cpp directly in the current tests folder is one test program.
function(lm_add_test name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} lm_test_scratch GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${LM_TEST_LIST_SECONDS}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# lm_add_benchmark(<target> <sources...> DEPS <targets...>)
function(lm_add_benchmark name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  add_executable(${name} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()

# lm_add_fuzzer(<target> <sources...> DEPS <targets...> CORPUS <dir>)
# Registered under the CTest label "fuzz", which the default test run excludes.
function(lm_add_fuzzer name)
  cmake_parse_arguments(A "" "CORPUS" "DEPS" ${ARGN})
  add_executable(${name} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  # Leaks count as findings; undefined behaviour stops the run with its stack.
  add_test(NAME ${name}
    COMMAND sh -c "mkdir -p corpus-${name} && ./${name} -max_total_time=\${LM_FUZZ_SECONDS:-60} -rss_limit_mb=4096 -detect_leaks=1 -dict=${CMAKE_SOURCE_DIR}/fuzz/numbers.dict corpus-${name} ${A_CORPUS}")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
  set_property(GLOBAL APPEND PROPERTY LM_FUZZERS ${name})
endfunction()
