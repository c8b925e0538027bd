# Every library comes from Debian's packages (see the Makefile's deps target).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Sql Test)
qt_standard_project_setup()

find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(pugixml REQUIRED)
pkg_check_modules(PORTAUDIO REQUIRED IMPORTED_TARGET portaudio-2.0)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(SOUNDTOUCH REQUIRED IMPORTED_TARGET soundtouch)
pkg_check_modules(JACK REQUIRED IMPORTED_TARGET jack)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)

# libmp3lame ships no pkg-config file.
find_library(LAME_LIBRARY mp3lame REQUIRED)
find_path(LAME_INCLUDE_DIR lame/lame.h REQUIRED)
add_library(orv_lame INTERFACE)
target_link_libraries(orv_lame INTERFACE ${LAME_LIBRARY})
target_include_directories(orv_lame INTERFACE ${LAME_INCLUDE_DIR})

# Only the tests need GoogleTest: `make run` builds the program without it.
find_package(GTest QUIET)
find_package(benchmark QUIET)
find_package(Threads REQUIRED)
