# Precompiled headers for the program's own code. Parsing Qt and the standard library is
# most of the time each of the program's files takes to compile, so the program's
# libraries share one precompiled header per kind of library, each made once by a tiny
# library compiled as they are (same options and definitions, which a precompiled header
# needs): Qt Core only (the cores), Qt Gui, and Qt Widgets (the windows). They hold only
# headers of the Qt modules their kind already links.

# orv_program_pch(<folder>): every library and program under <folder> that compiles with
# the folder's options alone reuses the precompiled header of its kind. A kind is the Qt
# header set (Qt Core, or Qt Widgets for the windows) and every option and definition the
# target's links bring (Qt's modules, -pthread ...), which a precompiled header must share.
function(orv_program_pch folder)
  orv_targets_under(${folder} targets)
  foreach(target ${targets})
    _orv_program_pch_kind(${target} header carriers)
    if(NOT header)
      continue()
    endif()
    string(MD5 key "${header};${carriers}")
    string(SUBSTRING ${key} 0 8 key)
    set(donor orv_pch_program_${key})
    if(NOT TARGET ${donor})
      _orv_program_pch_donor(${donor} ${header} ${target} "${carriers}")
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
    _orv_keep_qt_keywords_out(${target})
  endforeach()
endfunction()

# For a C++ library or program compiled with the folder's options and no definitions of
# its own (nothing for any other: its own options, definitions or sources in C):
# <header>, the header set (WidgetsPch.h or CorePch.h, none without Qt), and <carriers>,
# the targets it links that bring compile options or definitions.
function(_orv_program_pch_kind target header carriers)
  set(${header} "" PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
    return()   # a shared library or module defines its own export macro
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  get_target_property(sources ${target} SOURCES)
  if(NOT options STREQUAL "-Wall;-Wextra;-Werror" AND NOT options STREQUAL "-Wall;-Wextra")
    return()
  endif()
  if(definitions OR NOT sources MATCHES "\\.cpp")
    return()
  endif()
  foreach(source ${sources})
    if(source MATCHES "\\.c$")
      return()
    endif()
  endforeach()
  orv_usage_closure(${target} closure)
  set(found)
  foreach(link ${closure})
    get_target_property(link_options ${link} INTERFACE_COMPILE_OPTIONS)
    get_target_property(link_definitions ${link} INTERFACE_COMPILE_DEFINITIONS)
    set(flags)
    foreach(flag IN LISTS link_options link_definitions)
      if(flag AND NOT flag MATCHES "^\\$<\\$<BOOL:(OFF|FALSE|NO|0)>:[^>]*>$")
        list(APPEND flags ${flag})   # a definition switched off in the package's own file gives nothing
      endif()
    endforeach()
    if(flags)
      get_target_property(imported ${link} IMPORTED)
      if(NOT imported)
        return()   # a library of ours with definitions for its users: left alone
      endif()
      list(APPEND found ${link})
    endif()
  endforeach()
  list(SORT found)
  set(${carriers} "${found}" PARENT_SCOPE)
  if(Qt6::Widgets IN_LIST closure)
    set(${header} WidgetsPch.h PARENT_SCOPE)
  elseif(Qt6::Core IN_LIST closure)
    set(${header} CorePch.h PARENT_SCOPE)
  endif()
endfunction()

# The donor: compiled with <like>'s options (the folder's) and <carriers>' options and
# definitions.
function(_orv_program_pch_donor donor header like carriers)
  add_library(${donor} STATIC EXCLUDE_FROM_ALL ${ORV_SOURCE_DIR}/cmake/pch/pch_donor.cpp)
  get_target_property(options ${like} COMPILE_OPTIONS)
  set_target_properties(${donor} PROPERTIES COMPILE_OPTIONS "${options}"
    AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${donor} PRIVATE ${carriers})
  target_precompile_headers(${donor} PRIVATE ${ORV_SOURCE_DIR}/cmake/pch/${header})
endfunction()

# The precompiled Qt headers define Qt's keywords (`slots`, `signals`, `emit`) as macros: a
# file that uses `slots` or `signals` as a plain name (and includes no Qt header itself)
# compiles without them. Such a use would fail to compile, never change meaning.
function(_orv_keep_qt_keywords_out target)
  orv_skip_pch_where(${target} "(^|[^A-Za-z0-9_])(slots|signals)[ \t]*([^A-Za-z0-9_: \t]|$)")
endfunction()

# orv_skip_pch_where(<target> <regex>): each C++ source of <target> with a line (not a
# comment) that matches <regex> compiles without the precompiled header.
function(orv_skip_pch_where target regex)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} OUTPUT_VARIABLE path)
    if(NOT EXISTS ${path})
      continue()
    endif()
    file(STRINGS ${path} names REGEX "${regex}")
    list(FILTER names EXCLUDE REGEX "^[ \t]*//")
    if(names)
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
