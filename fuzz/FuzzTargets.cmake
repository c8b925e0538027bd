# The fuzz targets and what each links; shared by the libFuzzer build (fuzz/) and the
# replay tests of the normal build (tests/fuzz/).
set(ORV_FUZZ_TARGETS docx xlsx pptx sound)
set(ORV_FUZZ_LIBS_docx orvane_office)
set(ORV_FUZZ_LIBS_xlsx orvane_office)
set(ORV_FUZZ_LIBS_pptx orvane_office)
set(ORV_FUZZ_LIBS_sound orvane_audio_codec)

# orv_add_fuzz_executable(<name> <target> [shared sources...]): the target's entry point
# with the sources every fuzz executable shares, by default fuzz/common/FuzzInput.cpp (the
# replays pass it, with their driver, compiled once for all of them).
function(orv_add_fuzz_executable name target)
  set(shared ${ARGN})
  if(NOT shared)
    set(shared ${ORV_SOURCE_DIR}/fuzz/common/FuzzInput.cpp)
  endif()
  add_executable(${name} ${ORV_SOURCE_DIR}/fuzz/${target}/fuzz_${target}.cpp ${shared})
  target_include_directories(${name} PRIVATE ${ORV_SOURCE_DIR}/fuzz ${ORV_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ORV_FUZZ_LIBS_${target}} Qt6::Core PkgConfig::LIBZIP)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
