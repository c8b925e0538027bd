# orv_add_test(NAME <tst_name> SOURCES <files...> LIBS <targets...> [QT] [JACK] [TIMEOUT s])
#   GoogleTest by default (gtest_main and the QString printer linked); QT: a Qt Test executable with its own main.
#   JACK: needs the JACK server that `make test` starts; the test exits 77 (skipped) without one.
# Every test runs on Qt's offscreen platform.
function(orv_add_test)
  cmake_parse_arguments(T "QT;JACK" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock orvane_testprint ${T_LIBS})
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORV_SOURCE_DIR=${ORV_SOURCE_DIR};ORV_BIN_DIR=${ORV_BIN_DIR}")
  if(T_JACK)
    set_tests_properties(${T_NAME} PROPERTIES SKIP_RETURN_CODE 77 LABELS jack RESOURCE_LOCK jack)
  endif()
endfunction()
