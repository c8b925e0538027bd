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

# Precompiled headers. Most of a test's compile time goes to parsing Qt and GoogleTest,
# so the test programs share one precompiled header of each, made once by a tiny program
# of the same kind (same flags and definitions, which a precompiled header needs):
# GoogleTest with Qt Core for the GoogleTest programs, Qt Test with Qt Widgets for the
# Qt Test programs that link Qt Widgets, Qt Test alone for those that link neither Qt Gui
# nor Qt Widgets (Qt Test's headers differ with each; the few that link Qt Gui only parse
# their own).
set(ORV_TEST_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

function(orv_test_pch_donor name header)
  if(TARGET ${name})
    return()
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${ORV_TEST_PCH_DIR}/pch_donor.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${ORV_TEST_PCH_DIR}/${header})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# Qt Test's headers take the program's build and source folders as definitions, which
# would make each folder's programs differ from the shared precompiled header. No test
# looks up files through them (QFINDTESTDATA), so all take the same ones.
function(orv_same_test_paths target)
  set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_SOURCEDIR
    "-DQT_TESTCASE_SOURCEDIR=\"${ORV_SOURCE_DIR}/tests\"")
endfunction()

# Whether <target> compiles with Qt <module>'s definitions (Widgets, Gui): it links that
# module itself or through the public links of what it links (<out> set to TRUE or FALSE).
function(orv_links_qt target module out)
  orv_usage_closure(${target} closure)
  if(Qt6::${module} IN_LIST closure OR Qt::${module} IN_LIST closure)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The precompiled header's Qt keywords (`slots`, `signals`, `emit`, `foreach`, `forever`)
# are macros: a GoogleTest source that uses one as a plain name compiles without it. Such
# a use would fail to compile, never change meaning.
function(orv_keep_qt_keywords_out_of_test target)
  orv_skip_pch_where(${target} "(^|[^A-Za-z0-9_])(slots|signals|emit|foreach|forever)([^A-Za-z0-9_]|$)")
endfunction()

function(orv_add_test)
  cmake_parse_arguments(T "QT;JACK" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    orv_links_qt(${T_NAME} Widgets widgets)
    orv_links_qt(${T_NAME} Gui gui)
    set(donor)
    if(widgets)
      set(donor orv_pch_qttest)
      set(header QtTestPch.h)
      set(modules Qt6::Widgets)
    elseif(NOT gui)
      set(donor orv_pch_qttest_core)
      set(header QtTestCorePch.h)
      set(modules)
    endif()
    if(donor)
      if(NOT TARGET ${donor})
        orv_test_pch_donor(${donor} ${header} Qt6::Test ${modules})
        orv_same_test_paths(${donor})
      endif()
      target_precompile_headers(${T_NAME} REUSE_FROM ${donor})
      orv_same_test_paths(${T_NAME})
    endif()
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock orvane_testprint ${T_LIBS})
    orv_test_pch_donor(orv_pch_gtest GTestPch.h GTest::gtest GTest::gtest_main GTest::gmock orvane_testprint)
    target_precompile_headers(${T_NAME} REUSE_FROM orv_pch_gtest)
    orv_keep_qt_keywords_out_of_test(${T_NAME})
  endif()
  # The shared test headers (EventDeadline.h and the like).
  target_include_directories(${T_NAME} PRIVATE ${ORV_SOURCE_DIR}/tests/support)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  orv_add_test_command(NAME ${T_NAME} COMMAND $<TARGET_FILE:${T_NAME}> TIMEOUT ${T_TIMEOUT})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORV_SOURCE_DIR=${ORV_SOURCE_DIR};ORV_BIN_DIR=${ORV_BIN_DIR}")
  if(T_JACK)
    orv_jack_test(${T_NAME} NEEDS ${T_NAME})
  endif()
endfunction()

# orv_jack_test(<test> [NEEDS <targets...>]): <test> starts a JACK server or client, so it
# carries the jack label and holds the jack resource lock (no two such tests run at
# once), and the targets it runs join orvane_jack_tests. `make test` builds that target
# first and runs the jack tests, one after another, while the rest builds.
function(orv_jack_test test)
  cmake_parse_arguments(J "" "" "NEEDS" ${ARGN})
  set_tests_properties(${test} PROPERTIES LABELS jack RESOURCE_LOCK jack)
  if(NOT TARGET orvane_jack_tests)
    add_custom_target(orvane_jack_tests)
  endif()
  if(J_NEEDS)
    add_dependencies(orvane_jack_tests ${J_NEEDS})
  endif()
endfunction()

# A library preloaded (LD_PRELOAD) into a test or the programs it runs. It loads into
# every process of the test, the wrapper's shell among them, which has no sanitizer
# runtime: so a sanitized build of the suite leaves it uninstrumented.
#
# The loader splits LD_PRELOAD at spaces and colons, which the build folder's path may
# hold, and then loads nothing, with no more than a line on stderr. So the preloaded
# libraries are built into ORV_PRELOAD_DIR and named through ORV_PRELOAD_LINK, a link to
# that folder at a path with neither, one per user and build folder, made again at each
# build. orv_preload_path(<library> <var>) gives the path to name; every test that
# preloads one checks that it was loaded.
set(ORV_PRELOAD_DIR ${CMAKE_BINARY_DIR}/preload)
execute_process(COMMAND id -u OUTPUT_VARIABLE ORV_USER_ID OUTPUT_STRIP_TRAILING_WHITESPACE)
string(SHA1 ORV_BUILD_HASH "${CMAKE_BINARY_DIR}")
string(SUBSTRING ${ORV_BUILD_HASH} 0 16 ORV_BUILD_HASH)
set(ORV_PRELOAD_LINK /tmp/orvane-preload-${ORV_USER_ID}-${ORV_BUILD_HASH})
set(ORV_PRELOAD_LINK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/PreloadLink.cmake)

function(orv_add_preload name)
  add_library(${name} MODULE ${ARGN})
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  target_compile_options(${name} PRIVATE -fno-sanitize=all)
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ORV_PRELOAD_DIR})
  if(NOT TARGET orv_preload_link)
    add_custom_target(orv_preload_link ALL
      COMMAND ${CMAKE_COMMAND} -DLINK=${ORV_PRELOAD_LINK} -DFOLDER=${ORV_PRELOAD_DIR} -P ${ORV_PRELOAD_LINK_SCRIPT}
      COMMENT "Linking ${ORV_PRELOAD_LINK} to the preloaded libraries" VERBATIM)
  endif()
  add_dependencies(${name} orv_preload_link)
endfunction()

# The path a test names in LD_PRELOAD for <library> (made by orv_add_preload).
function(orv_preload_path library var)
  set(${var} "${ORV_PRELOAD_LINK}/$<TARGET_FILE_NAME:${library}>" PARENT_SCOPE)
endfunction()

# <test>'s CTest entry runs it with <library> preloaded.
function(orv_preload_into test library)
  orv_preload_path(${library} path)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${path}")
  add_dependencies(${test} ${library})
endfunction()

# orv_benchmarks_on_demand(<folder>): the benchmarks under <folder> (already added) leave
# the default build; `make bench` builds them through the target orvane_benchmarks. The
# default build still compiles every benchmark's sources, unoptimised and without debug
# information (<program>_compile_check, with the program's own include folders,
# definitions, options and links), so a change that breaks one fails `make test` at a
# small part of the cost.
function(orv_benchmarks_on_demand folder)
  set(programs)
  orv_targets_under(${folder} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "EXECUTABLE|LIBRARY")
      continue()
    endif()
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    if(type STREQUAL EXECUTABLE)
      list(APPEND programs ${target})
      orv_compile_check(${target})
    endif()
  endforeach()
  add_custom_target(orvane_benchmarks DEPENDS ${programs})
endfunction()

# orv_compile_check(<program>): <program>_compile_check, an object library of the program's
# sources compiled as the program compiles them, but with -O0 -g0.
function(orv_compile_check program)
  get_target_property(sources ${program} SOURCES)
  get_target_property(folder ${program} SOURCE_DIR)
  set(absolute)
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
    list(APPEND absolute ${source})
  endforeach()
  set(check ${program}_compile_check)
  add_library(${check} OBJECT ${absolute})
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES)
    get_target_property(value ${program} ${property})
    if(value)
      set_property(TARGET ${check} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  target_compile_options(${check} PRIVATE -O0 -g0)
  set_target_properties(${check} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# Sets `result` (cached) when this compiler's sanitizer `kind` (thread, address) builds and
# runs a program here; the tests built with it are left out where it does not.
function(orv_check_sanitizer kind result)
  include(CheckCXXSourceRuns)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=${kind})
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=${kind})
  check_cxx_source_runs("int main() { return 0; }" ${result})
endfunction()
