# Shared helpers for the project's targets.

function(orlotask_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(ORLOTASK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

option(ORLOTASK_SKIP_INCOMPLETE_TARGETS
       "Skip, with a warning, targets whose listed sources do not exist yet (shared developer trees)" OFF)

# Sets <out> to TRUE when every source of a target exists; warns about the target otherwise.
function(orlotask_sources_complete out target)
  set(complete TRUE)
  if(ORLOTASK_SKIP_INCOMPLETE_TARGETS)
    foreach(source IN LISTS ARGN)
      if(NOT IS_ABSOLUTE ${source})
        set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
      endif()
      if(NOT EXISTS ${source})
        message(WARNING "Skipping ${target}: ${source} does not exist yet")
        set(complete FALSE)
        break()
      endif()
    endforeach()
  endif()
  set(${out} ${complete} PARENT_SCOPE)
endfunction()

# orlotask_library(NAME <target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per source folder; its folder's parent (src/) is the include root,
# so code includes "model/TMFacade.h", "storage/FileStream.h", ...
function(orlotask_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  orlotask_sources_complete(complete ${ARG_NAME} ${ARG_SOURCES})
  if(NOT complete)
    return()
  endif()
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  orlotask_warnings(${ARG_NAME})
endfunction()

# Adds every immediate subfolder of the current source folder that has a CMakeLists.txt.
function(orlotask_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
