# One static library per source folder: every .cpp/.h in the folder belongs to it.
#
#   folionest_library(NAME FOLDER [PUBLIC deps...] [PRIVATE deps...])
#
# FOLDER is relative to src/. Dependencies are listed explicitly: PUBLIC when a header of the
# library includes the dependency's headers, PRIVATE otherwise. Libraries are declared from the
# bottom up, so a library can only name those below it.
#
# The build checks the arrows: every `#include "folder/File.h"` of a library must name its own
# folder or the folder of a library it reaches through its declared dependencies (see
# folionest_check_layering below and cmake/CheckLayering.cmake).
function(folionest_library name folder)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} folionest_warnings)

  folionest_reach(reach ${folder} ${ARG_PUBLIC} ${ARG_PRIVATE})
  set_property(GLOBAL PROPERTY folionest_reach_${name} ${reach})

  folionest_describe_layer(${name} ${folder} "${reach}" "${sources}")
endfunction()

# What a folder's code may include: the folder itself and every folder its dependencies reach.
function(folionest_reach out folder)
  set(reach ${folder})
  foreach(dep IN LISTS ARGN)
    get_property(dep_reach GLOBAL PROPERTY folionest_reach_${dep})
    list(APPEND reach ${dep_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# An executable's own sources follow the same rule as a library's.
function(folionest_program_sources name folder)
  folionest_reach(reach ${folder} ${ARGN})
  get_target_property(sources ${name} SOURCES)
  list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  folionest_describe_layer(${name} ${folder} "${reach}" "${sources}")
endfunction()

# Records a library's folder, reach and sources for the check, as lines of CMake.
function(folionest_describe_layer name folder reach sources)
  get_property(text GLOBAL PROPERTY folionest_layering_text)
  string(APPEND text
    "list(APPEND FOLIONEST_LIBRARIES ${name})\n"
    "set(FOLIONEST_${name}_FOLDER \"${folder}\")\n"
    "set(FOLIONEST_${name}_REACH \"${reach}\")\n"
    "set(FOLIONEST_${name}_SOURCES \"${sources}\")\n")
  set_property(GLOBAL PROPERTY folionest_layering_text "${text}")
  set_property(GLOBAL APPEND PROPERTY folionest_layering_sources ${sources})
endfunction()

# Writes what every library may include and adds the build step that checks it.
function(folionest_check_layering)
  get_property(text GLOBAL PROPERTY folionest_layering_text)
  get_property(sources GLOBAL PROPERTY folionest_layering_sources)
  set(description ${CMAKE_BINARY_DIR}/layering.cmake)
  file(GENERATE OUTPUT ${description} CONTENT "${text}")
  set(stamp ${CMAKE_BINARY_DIR}/layering.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYERING=${description} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayering.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${description} ${CMAKE_SOURCE_DIR}/cmake/CheckLayering.cmake
    COMMENT "Checking that every library includes only what it links"
    VERBATIM)
  add_custom_target(layering_check ALL DEPENDS ${stamp})
endfunction()
