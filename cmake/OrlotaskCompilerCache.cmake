# Compiles through ccache when it is installed (scripts/packages/build.txt installs it).
#
# The cache lives where ccache keeps it by default (~/.cache/ccache, or $CCACHE_DIR), so every
# tree of every clone on a machine shares it. Paths under the source root are hashed relative
# to it (CCACHE_BASEDIR) and the working directory is left out of the hash of objects with debug
# information (CCACHE_NOHASHDIR), so a fresh clone in another folder finds the objects of the
# last one; the debug information of such an object names the folder it was first built in.
# The sloppiness is what precompiled headers need: their time stamps and the macros they define
# are not checked by ccache, the compiler checks them itself.
option(ORLOTASK_CCACHE "Compile through ccache when it is installed" ON)

if(ORLOTASK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ORLOTASK_CCACHE_PROGRAM ccache)
  if(ORLOTASK_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            ${ORLOTASK_CCACHE_PROGRAM})
    message(STATUS "Compiling through ${ORLOTASK_CCACHE_PROGRAM}")
  endif()
endif()
