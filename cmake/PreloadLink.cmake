# cmake -DLINK=<path> -DFOLDER=<folder> -P PreloadLink.cmake: makes <path> a symbolic link to
# <folder>. A link left at <path> by an earlier build of the same folder is replaced; anything
# else found there (another user's file, say) ends the build rather than be preloaded.
if(IS_SYMLINK "${LINK}")
  file(READ_SYMLINK "${LINK}" target)
  if("${target}" STREQUAL "${FOLDER}")
    return()
  endif()
  file(REMOVE "${LINK}")
endif()
file(MAKE_DIRECTORY "${FOLDER}")
file(CREATE_LINK "${FOLDER}" "${LINK}" RESULT failed SYMBOLIC)
if(NOT failed AND IS_SYMLINK "${LINK}")
  file(READ_SYMLINK "${LINK}" target)
endif()
if(failed OR NOT "${target}" STREQUAL "${FOLDER}")
  message(FATAL_ERROR "${LINK} could not be made a link to ${FOLDER} for the preloaded test libraries: ${failed}")
endif()
