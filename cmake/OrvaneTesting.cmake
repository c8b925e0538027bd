# orv_add_test(NAME <tst_name> SOURCES <files...> LIBS <targets...> [QT] [JACK] [TIMEOUT s])
#   GoogleTest by default (gtest_main and the QString printer linked); QT: a Qt Test executable with its own main.
#   JACK: needs the JACK server that `make test` starts; the test exits 77 (skipped) without one.
# Every test runs on Qt's offscreen platform.
#
# orv_add_test_command(NAME <name> COMMAND <program> [args...] [TIMEOUT s])
#   Any test command. It runs through tools/run-test.sh, so a skipped case (QtTest "SKIP   : ",
#   GoogleTest "[  SKIPPED ] ", exit code 77) shows as "Skipped" in CTest's summary and lands in
#   <build>/Testing/skips, which tools/run-tests.sh lists and checks against tests/skip-allowlist.txt;
#   a failed case still fails the test, whatever else was skipped.
set(ORV_RUN_TEST ${CMAKE_CURRENT_LIST_DIR}/../tools/run-test.sh)

function(orv_add_test_command)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "COMMAND" ${ARGN})
  add_test(NAME ${T_NAME} COMMAND bash ${ORV_RUN_TEST} ${T_NAME} ${CMAKE_BINARY_DIR}/Testing/skips ${T_COMMAND})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} SKIP_RETURN_CODE 77)
endfunction()

function(orv_add_test)
  cmake_parse_arguments(T "QT;JACK" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock orvane_testprint ${T_LIBS})
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  orv_add_test_command(NAME ${T_NAME} COMMAND $<TARGET_FILE:${T_NAME}> TIMEOUT ${T_TIMEOUT})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORV_SOURCE_DIR=${ORV_SOURCE_DIR};ORV_BIN_DIR=${ORV_BIN_DIR}")
  if(T_JACK)
    set_tests_properties(${T_NAME} PROPERTIES LABELS jack RESOURCE_LOCK jack)
  endif()
endfunction()

# A library preloaded (LD_PRELOAD) into a test or the programs it runs. It loads into
# every process of the test, the wrapper's shell among them, which has no sanitizer
# runtime: so a sanitized build of the suite leaves it uninstrumented.
function(orv_add_preload name)
  add_library(${name} MODULE ${ARGN})
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  target_compile_options(${name} PRIVATE -fno-sanitize=all)
endfunction()

# Sets ORV_THREAD_SANITIZER_RUNS (cached) when this compiler's ThreadSanitizer builds and
# runs a program here; the tests built with it are left out where it does not.
function(orv_check_thread_sanitizer)
  include(CheckCXXSourceRuns)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=thread)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=thread)
  check_cxx_source_runs("int main() { return 0; }" ORV_THREAD_SANITIZER_RUNS)
endfunction()
