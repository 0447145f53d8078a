# Writes the bash completion of tandrel-cli from its --help: the commands, each command's options,
# and for an option's value a device (DEV: the serial ports that `tandrel-cli ports` lists, and
# files once a path is begun), a folder (D), a file (FILE), the speeds that --baud's help lists,
# or nothing (another number).
#   cmake -DTOOL=build/tandrel-cli -DOUTPUT=tandrel-cli.bash -P bash_completion.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/tool_help.cmake)

tool_commands(commands ${TOOL})
list(JOIN commands " " command_words)
set(command_cases "")
set(devices)
set(folders)
set(files)
set(others)
foreach(command IN LISTS commands)
  tool_options(options valued ${TOOL} ${command})
  list(JOIN options " " option_words)
  string(APPEND command_cases "        ${command}) options=\"${option_words}\" ;;\n")
  foreach(entry IN LISTS valued)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 value)
    if(value STREQUAL "DEV")
      list(APPEND devices ${name})
    elseif(value STREQUAL "D")
      list(APPEND folders ${name})
    elseif(value MATCHES "FILE")
      list(APPEND files ${name})
    else()
      list(APPEND others ${name})
    endif()
  endforeach()
endforeach()

# The speeds, from the help of --baud: "--baud N   1200, 2400, ... or 19200 (default 4800)".
tool_help(read_help ${TOOL} read)
string(REGEX MATCH "\n  --baud N +[^\n(]*" baud_line "${read_help}")
string(REGEX REPLACE "^\n  --baud N" "" baud_line "${baud_line}")
string(REGEX MATCHALL "[0-9]+" speeds "${baud_line}")
list(JOIN speeds " " speed_words)
list(REMOVE_ITEM others --baud)

set(d "$") # bash's dollar, kept from CMake's ${...}
set(value_cases "")
foreach(kind devices folders files others)
  if(${kind})
    list(REMOVE_DUPLICATES ${kind})
    list(JOIN ${kind} "|" pattern)
    if(kind STREQUAL "devices")
      set(words "${d}(compgen -W \"${d}(\"${d}{COMP_WORDS[0]}\" ports 2>/dev/null | cut -f1)\" -- \"${d}cur\"; [[ ${d}cur == */* ]] && compgen -f -- \"${d}cur\")")
    elseif(kind STREQUAL "folders")
      set(words "${d}(compgen -d -- \"${d}cur\")")
    elseif(kind STREQUAL "files")
      set(words "${d}(compgen -f -- \"${d}cur\")")
    else()
      set(words "")
    endif()
    string(APPEND value_cases "        ${pattern}) COMPREPLY=(${words}); return ;;\n")
  endif()
endforeach()
if(speed_words)
  string(APPEND value_cases "        --baud) COMPREPLY=(${d}(compgen -W \"${speed_words}\" -- \"${d}cur\")); return ;;\n")
endif()

file(WRITE ${OUTPUT} "# bash completion for tandrel-cli, made from its --help when it was built.
_tandrel_cli()
{
    local cur=${d}{COMP_WORDS[COMP_CWORD]} prev=${d}{COMP_WORDS[COMP_CWORD-1]}
    if ((COMP_CWORD == 1)); then
        COMPREPLY=(${d}(compgen -W \"${command_words} --help --version -V\" -- \"${d}cur\"))
        return
    fi
    case ${d}prev in
${value_cases}    esac
    local options=
    case ${d}{COMP_WORDS[1]} in
${command_cases}    esac
    if [[ ${d}cur == -* ]]; then
        COMPREPLY=(${d}(compgen -W \"${d}options\" -- \"${d}cur\"))
    else
        COMPREPLY=(${d}(compgen -f -- \"${d}cur\"))
    fi
}
complete -o filenames -F _tandrel_cli tandrel-cli
")
