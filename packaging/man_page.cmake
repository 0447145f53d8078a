# Writes a tool's man page with help2man from its --help and --version. For a tool with commands
# (a "Commands:" block in its help), each command's own --help follows in a COMMANDS section, so
# the page covers every command and option.
# EXTRA, when given, is a help2man include file of sections of the page's own (EXAMPLES, SEE
# ALSO). The page is written compressed, OUTPUT.gz, as man pages are installed.
#   cmake -DHELP2MAN=help2man -DGZIP=gzip -DTOOL=build/tandrel-cli -DNAME=tandrel-cli
#         -DSUMMARY="..." -DOUTPUT=tandrel-cli.1 -DWORK_DIR=dir [-DEXTRA=file.h2m]
#         -P man_page.cmake
# NAME is the installed name; a tool built under another name is run as a copy of that name, so
# that the page's name and synopsis are the installed ones.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/tool_help.cmake)

file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(built_name ${TOOL} NAME)
set(program ${TOOL})
if(NOT built_name STREQUAL NAME)
  set(program ${WORK_DIR}/${NAME})
  file(COPY_FILE ${TOOL} ${program} ONLY_IF_DIFFERENT)
endif()

# roff as it is, line by line: a backslash as \e; a line that starts with . or ' (roff's) or with
# [ or / (help2man's include syntax) kept as text.
function(as_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'[/])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The synopsis: each "usage: NAME ARGS" line, and the indented lines under it that start with
# NAME, without the words set apart by two spaces. The description: the help as printed,
# since the tools lay it out for a terminal, which help2man's reflowing would undo.
tool_help(help ${program})
string(REPLACE ";" "\\;" lines "${help}")
string(REPLACE "\n" ";" lines "${lines}")
set(synopsis "")
set(in_usage FALSE)
foreach(line IN LISTS lines)
  set(usage_line FALSE)
  if(line MATCHES "^(usage: +| +)${NAME}( (.*))?$")
    set(arguments "${CMAKE_MATCH_3}")
    if(CMAKE_MATCH_1 MATCHES "^usage" OR in_usage)
      set(usage_line TRUE)
    endif()
  endif()
  if(usage_line)
    set(in_usage TRUE)
    string(REGEX REPLACE "  .*" "" arguments "${arguments}")
    as_roff(arguments "${arguments}")
    string(APPEND synopsis "\\fB${NAME}\\fR ${arguments}\n.br\n")
  elseif(NOT line MATCHES "^ ")
    set(in_usage FALSE) # the usage block goes on over indented lines
  endif()
endforeach()
as_roff(description "${help}")
set(include_text "[SYNOPSIS]\n${synopsis}[=DESCRIPTION]\n.nf\n${description}.fi\n")

if(help MATCHES "\nCommands:\n")
  tool_commands(commands ${program})
  string(APPEND include_text "[COMMANDS]\n")
  foreach(command IN LISTS commands)
    tool_help(command_help ${program} ${command})
    as_roff(command_help "${command_help}")
    string(APPEND include_text ".SS ${command}\n.nf\n${command_help}.fi\n")
  endforeach()
endif()
if(EXTRA)
  file(READ ${EXTRA} extra_text)
  string(APPEND include_text "${extra_text}")
endif()
file(WRITE ${WORK_DIR}/${NAME}.h2m "${include_text}")

execute_process(
  COMMAND ${HELP2MAN} --no-info --section=1 "--name=${SUMMARY}"
          --include=${WORK_DIR}/${NAME}.h2m --output=${OUTPUT} ${program}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${NAME}: ${status}")
endif()
# -n: no name or time stamp in the header, so that the same page compresses to the same bytes.
execute_process(COMMAND ${GZIP} -9nf ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${NAME}: ${status}")
endif()
