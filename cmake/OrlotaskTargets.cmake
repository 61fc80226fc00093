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

# Include roots enforce the layers. Code includes "<folder>/<file>.h" ("model/core/TMFacade.h",
# "storage/AtomicFile.h"), but src/ itself is never an include path: each library publishes a
# root of its own under the build tree that holds only its folder, and a target sees exactly its
# own folder plus the roots of the libraries it links. Including a layer one does not link
# fails to compile.
set(ORLOTASK_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# Sets <out> to an include root that exposes src/<path> (a folder or one header) as <path>.
function(orlotask_include_root out root_name)
  set(root ${ORLOTASK_INCLUDE_ROOTS}/${root_name})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${path})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${root}/${path} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# orlotask_library(NAME <target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [SEES path ...])
# One static library per source folder. SEES names single headers or folders of a layer the
# library does not link but may use privately (the mail layer sees the model's service
# interfaces and nothing else of the model).
function(orlotask_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;SEES" ${ARGN})
  orlotask_sources_complete(complete ${ARG_NAME} ${ARG_SOURCES})
  if(NOT complete)
    return()
  endif()
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  orlotask_include_root(own_root ${folder} ${folder})
  target_include_directories(${ARG_NAME} PUBLIC ${own_root})
  if(ARG_SEES)
    orlotask_include_root(seen_root ${folder}-sees ${ARG_SEES})
    target_include_directories(${ARG_NAME} PRIVATE ${seen_root})
  endif()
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
