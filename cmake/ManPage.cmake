# cmake -DINPUT=<text> -DOUTPUT=<page> -DNAME=<program> -DSECTION=<n> -DVERSION=<v> -P ManPage.cmake
#
# Turns a manual written as plain text (the same text a program prints for --help) into a
# troff manual page. The text's form:
#   SECTION NAME            upper case at the start of a line
#       text                indented by four or more blanks; a blank line starts a paragraph
#     term                  indented by two blanks: a tagged paragraph, its text follows
file(READ "${INPUT}" text)
# Square brackets and semicolons would be taken as list syntax below: park them first.
string(REPLACE ";" "@SEMICOLON@" text "${text}")
string(REPLACE "[" "@OPEN@" text "${text}")
string(REPLACE "]" "@CLOSE@" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

function(troff_escape out line)
  string(REPLACE "\\" "\\e" line "${line}")
  string(REPLACE "-" "\\-" line "${line}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" line "${line}")
  string(REPLACE "@SEMICOLON@" ";" line "${line}")
  string(REPLACE "@OPEN@" "[" line "${line}")
  string(REPLACE "@CLOSE@" "]" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" title)
# Left-aligned and without hyphenation: the page reads word for word as the --help text.
set(page ".TH ${title} ${SECTION} \"\" \"${NAME} ${VERSION}\" \"Orlotask\"\n.nh\n.ad l\n")
set(section "")
set(paragraph_pending FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^[A-Z][A-Z ]*$")
    string(APPEND page ".SH ${line}\n")
    set(section "${line}")
    set(paragraph_pending FALSE)
  elseif(line MATCHES "^[ ]*$")
    set(paragraph_pending TRUE)
  elseif(line MATCHES "^  [^ ]")
    string(STRIP "${line}" term)
    troff_escape(term "${term}")
    string(APPEND page ".TP\n\\fB${term}\\fR\n")
    set(paragraph_pending FALSE)
  elseif(line MATCHES "^    ")
    if(paragraph_pending)
      string(APPEND page ".PP\n")
      set(paragraph_pending FALSE)
    endif()
    string(STRIP "${line}" body)
    troff_escape(body "${body}")
    string(APPEND page "${body}\n")
    if(section STREQUAL "SYNOPSIS")
      string(APPEND page ".br\n")
    endif()
  else()
    message(FATAL_ERROR "${INPUT}: a line of unknown form: ${line}")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${page}")
