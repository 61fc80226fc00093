# Texts written once and used twice: a manual that a program prints for --help and that is
# installed as its manual page.

# orlotask_embed_text(<target> <text file> <symbol>): compiles the text into <target> as
# `const char* const orlo::<symbol>`, regenerated whenever the text changes.
function(orlotask_embed_text target text symbol)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${symbol}Text.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${text} -DOUTPUT=${out} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
    DEPENDS ${text} ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
    COMMENT "Embedding ${symbol}" VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# orlotask_man_page(<program> <text file>): the manual page <program>.1, compressed as Debian
# installs manual pages (gzip -9n: no name or time stamp, the same bytes on every build),
# built with `all` and installed to man1.
function(orlotask_man_page program text)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DINPUT=${text} -DOUTPUT=${page} -DNAME=${program} -DSECTION=1
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND gzip -9nf ${page}
    DEPENDS ${text} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Manual page ${program}.1" VERBATIM)
  add_custom_target(${program}-man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
