# Checks the arrows between libraries: run with -DLAYERING=<file written by
# folionest_check_layering>. Every `#include "folder/File.h"` in a library's sources must name a
# folder the library reaches through its declared dependencies; includes of other files
# (system headers, generated or same-folder files without a folder) are not ours to check.
cmake_minimum_required(VERSION 3.21)
include(${LAYERING})

# Every folder that belongs to one of our libraries.
set(library_folders "")
foreach(library IN LISTS FOLIONEST_LIBRARIES)
  list(APPEND library_folders ${FOLIONEST_${library}_FOLDER})
endforeach()

set(violations "")
foreach(library IN LISTS FOLIONEST_LIBRARIES)
  foreach(source IN LISTS FOLIONEST_${library}_SOURCES)
    if(NOT source MATCHES "\\.(cpp|h)$")
      continue()
    endif()
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/[^\"/]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)/[^\"/]+\".*$" "\\1" folder "${line}")
      if(NOT folder IN_LIST library_folders)
        continue()
      endif()
      if(NOT folder IN_LIST FOLIONEST_${library}_REACH)
        string(APPEND violations
          "  ${source}: ${library} includes \"${folder}/...\" but does not link its library\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that point up or sideways past the declared dependencies:\n"
    "${violations}Declare the dependency (it must lie below) or move the code.")
endif()
