# Precompiled headers for the program's own code. Parsing Qt and the standard library is
# most of the time each of the program's files takes to compile, so the program's
# libraries share one precompiled header per kind of library, each made once by a tiny
# library compiled as they are (same options and definitions, which a precompiled header
# needs): Qt Core only (the cores), Qt Gui, and Qt Widgets (the windows). They hold only
# headers of the Qt modules their kind already links.

# orv_program_pch(<folder>): every library and program under <folder> that compiles with
# the folder's options alone reuses the precompiled header of its kind.
function(orv_program_pch folder)
  set(folders ${folder})
  while(folders)
    list(POP_FRONT folders dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      _orv_program_pch_kind(${target} kind)
      if(NOT kind)
        continue()
      endif()
      set(donor orv_pch_program_${kind})
      if(NOT TARGET ${donor})
        _orv_program_pch_donor(${donor} ${kind} ${target})
      endif()
      target_precompile_headers(${target} REUSE_FROM ${donor})
    endforeach()
  endwhile()
endfunction()

# <out>: core, gui or widgets for a C++ library or program under src compiled with the
# folder's options, nothing for any other (its own options, definitions or sources in C).
function(_orv_program_pch_kind target out)
  set(${out} "" PARENT_SCOPE)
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
  _orv_link_closure(${target} closure)
  if(Qt6::Widgets IN_LIST closure)
    set(${out} widgets PARENT_SCOPE)
  elseif(Qt6::Gui IN_LIST closure)
    set(${out} gui PARENT_SCOPE)
  elseif(Qt6::Core IN_LIST closure)
    set(${out} core PARENT_SCOPE)
  endif()
endfunction()

# The donor: compiled with <like>'s options (the folder's) and the Qt module of <kind>.
function(_orv_program_pch_donor donor kind like)
  add_library(${donor} STATIC EXCLUDE_FROM_ALL ${ORV_SOURCE_DIR}/cmake/pch/pch_donor.cpp)
  get_target_property(options ${like} COMPILE_OPTIONS)
  set_target_properties(${donor} PROPERTIES COMPILE_OPTIONS "${options}"
    AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  if(kind STREQUAL widgets)
    target_link_libraries(${donor} PRIVATE Qt6::Widgets)
    target_precompile_headers(${donor} PRIVATE ${ORV_SOURCE_DIR}/cmake/pch/WidgetsPch.h)
  else()
    target_link_libraries(${donor} PRIVATE Qt6::Core)
    if(kind STREQUAL gui)
      target_link_libraries(${donor} PRIVATE Qt6::Gui)
    endif()
    target_precompile_headers(${donor} PRIVATE ${ORV_SOURCE_DIR}/cmake/pch/CorePch.h)
  endif()
endfunction()
