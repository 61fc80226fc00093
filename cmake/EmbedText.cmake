# cmake -DINPUT=<text file> -DOUTPUT=<.cpp> -DSYMBOL=<name> -P EmbedText.cmake
# Writes a C++ source that defines `const char* const orlo::<SYMBOL>` holding the text file.
file(READ "${INPUT}" text)
if(text MATCHES "\\)orlotask\"")
  message(FATAL_ERROR "${INPUT} contains the raw string delimiter )orlotask\"")
endif()
file(WRITE "${OUTPUT}.new"
     "// Generated from ${INPUT} at build time; edit that file instead.\n"
     "namespace orlo {\n"
     "extern const char* const ${SYMBOL};\n"
     "const char* const ${SYMBOL} = R\"orlotask(${text})orlotask\";\n"
     "} // namespace orlo\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
