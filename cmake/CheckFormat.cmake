# Checks that the C++ sources follow the project's .clang-format: run with -DSOURCE_DIR=<the
# checkout> -DCLANG_FORMAT=<clang-format>. Every .cpp and .h under src/, tests/, bench/ and
# tools/ is checked, so a file added since the build was configured is checked too.
cmake_minimum_required(VERSION 3.21)

if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found when the build was configured "
                      "(scripts/bootstrap installs it)")
endif()

set(sources "")
foreach(folder src tests bench tools)
  file(GLOB_RECURSE found LIST_DIRECTORIES false
       ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
list(LENGTH sources count)

execute_process(
  COMMAND ${CLANG_FORMAT} --style=file --dry-run -Werror ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE result
  ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${report}\nThese files need formatting: clang-format -i FILE...")
endif()
message(STATUS "${count} files follow .clang-format")
