# Reading a command-line tool's --help, so that its man page and its completion are made from the
# text the tool itself prints and cannot drift from it. Used in script mode (cmake -P).

# The tool's help text: `tool [command] --help`.
function(tool_help out tool)
  execute_process(COMMAND ${tool} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool} ${ARGN} --help failed: ${status}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The commands that the "Commands:" block of the help lists, one a line as "  NAME  ...".
function(tool_commands out tool)
  tool_help(text ${tool})
  string(REGEX REPLACE ".*\nCommands:\n" "" block "${text}")
  string(REGEX MATCHALL "(^|\n)  [a-z][a-z-]*" entries "${block}")
  set(commands)
  foreach(entry IN LISTS entries)
    string(STRIP "${entry}" entry)
    list(APPEND commands ${entry})
  endforeach()
  set(${out} ${commands} PARENT_SCOPE)
endfunction()

# The options that the help describes, one a line as "  -o, --output FILE" or "  --quiet":
# `out` gets every option, `out_valued` those followed by a value as NAME:VALUE ("-o:FILE").
function(tool_options out out_valued tool)
  tool_help(text ${tool} ${ARGN})
  string(REGEX MATCHALL "\n  (-[a-zA-Z], )?--[a-z0-9-]+( [A-Z][A-Z.]*)?" lines "${text}")
  set(options --help)
  set(valued)
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "-?-[a-zA-Z][a-z0-9-]*" names "${line}")
    list(APPEND options ${names})
    if(line MATCHES " ([A-Z][A-Z.]*)$")
      foreach(name IN LISTS names)
        list(APPEND valued ${name}:${CMAKE_MATCH_1})
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES options)
  set(${out} ${options} PARENT_SCOPE)
  set(${out_valued} ${valued} PARENT_SCOPE)
endfunction()
