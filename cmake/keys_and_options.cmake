# The options and keys of torvel, from docs/keys_and_options.txt, in the three
# forms they are shown in: the lines of `torvel --help`, the entries of the
# manual page, the README's tables.
#
# Included by the build: torvel_keys_and_options(SOURCE HEADER) writes HEADER,
# which defines TORVEL_HELP_OPTIONS and TORVEL_HELP_KEYS as string literals,
# and sets TORVEL_MAN_OPTIONS, TORVEL_MAN_GAME_KEYS and TORVEL_MAN_WINDOW_KEYS
# for the manual page's template.
#
# Run as a script (cmake -DSOURCE=... -DREADME=... -P this file): fails,
# showing the tables, unless README holds them as they are made here.

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.20)
endif()

# torvel_read_entries(SOURCE) sets `entries`: "KIND|NAME|TEXT" for each line.
function(torvel_read_entries source)
    file(STRINGS ${source} lines ENCODING UTF-8)
    set(found "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^#" OR line STREQUAL "")
            continue()
        endif()
        if(NOT line MATCHES "^(option|game-key|window-key)\t([^\t]+)\t([^\t]+)$")
            message(FATAL_ERROR "${source}: not KIND<tab>NAME<tab>TEXT: ${line}")
        endif()
        list(APPEND found "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}|${CMAKE_MATCH_3}")
    endforeach()
    set(entries "${found}" PARENT_SCOPE)
endfunction()

# torvel_wrap(LEAD TEXT WIDTH INDENT OUT): LEAD, then TEXT's words, in lines
# of at most WIDTH characters, each after the first indented by INDENT spaces.
function(torvel_wrap lead text width indent out)
    string(REPLACE " " ";" words "${text}")
    string(REPEAT " " ${indent} pad)
    set(result "")
    set(line "${lead}")
    set(fresh TRUE)
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(fresh)
            string(APPEND line "${word}")
            set(fresh FALSE)
        elseif(length GREATER width)
            string(APPEND result "${line}\n")
            set(line "${pad}${word}")
        else()
            string(APPEND line " ${word}")
        endif()
    endforeach()
    set(${out} "${result}${line}" PARENT_SCOPE)
endfunction()

# torvel_roff(TEXT OUT): TEXT as the manual page writes it: hyphens and
# quotes as roff wants them.
function(torvel_roff text out)
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "\"([^\"]*)\"" "\\\\(lq\\1\\\\(rq" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(torvel_keys_and_options source header)
    torvel_read_entries(${source})
    set(help_options "")
    set(help_keys "")
    set(man_options "")
    set(man_game "")
    set(man_window "")
    foreach(entry IN LISTS entries)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 kind)
        list(GET parts 1 name)
        list(GET parts 2 text)
        torvel_roff("${name}" roff_name)
        torvel_roff("${text}" roff_text)
        string(SUBSTRING "${roff_text}" 0 1 first)
        string(SUBSTRING "${roff_text}" 1 -1 rest)
        string(TOUPPER "${first}" first)
        set(roff_text "${first}${rest}.")
        if(kind STREQUAL "option")
            # "  --record FILE    write every key ...", the text from column 20
            string(LENGTH "${name}" length)
            math(EXPR gap "17 - ${length}")
            string(REPEAT " " ${gap} spaces)
            torvel_wrap("  ${name}${spaces}" "${text}" 79 19 lines)
            string(APPEND help_options "${lines}
")
            if(name MATCHES "^([^ ]+) (.+)$")
                torvel_roff("${CMAKE_MATCH_1}" option)
                string(APPEND man_options ".TP
.BI ${option} \" ${CMAKE_MATCH_2}\"
${roff_text}
")
            else()
                string(APPEND man_options ".TP
.B ${roff_name}
${roff_text}
")
            endif()
        else()
            torvel_wrap("  ${name}: " "${text}" 79 4 lines)
            string(APPEND help_keys "${lines}
")
            set(item ".TP
.B \"${roff_name}\"
${roff_text}
")
            if(kind STREQUAL "game-key")
                string(APPEND man_game "${item}")
            else()
                string(APPEND man_window "${item}")
            endif()
        endif()
    endforeach()
    torvel_c_literals("${help_options}" options)
    torvel_c_literals("${help_keys}" keys)
    file(CONFIGURE OUTPUT ${header} CONTENT
"// Made by the build from docs/keys_and_options.txt: do not edit.
#pragma once

#define TORVEL_HELP_OPTIONS ${options}

#define TORVEL_HELP_KEYS ${keys}
" @ONLY)
    string(REGEX REPLACE "\n$" "" man_options "${man_options}")
    string(REGEX REPLACE "\n$" "" man_game "${man_game}")
    string(REGEX REPLACE "\n$" "" man_window "${man_window}")
    set(TORVEL_MAN_OPTIONS "${man_options}" PARENT_SCOPE)
    set(TORVEL_MAN_GAME_KEYS "${man_game}" PARENT_SCOPE)
    set(TORVEL_MAN_WINDOW_KEYS "${man_window}" PARENT_SCOPE)
endfunction()

# torvel_c_literals(TEXT OUT): TEXT's lines as C string literals, one a line
# of a macro's body.
function(torvel_c_literals text out)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REGEX REPLACE "\n$" "" text "${text}")
    string(REPLACE "\n" "\\n\" \\\n    \"" text "${text}")
    set(${out} "\\\n    \"${text}\\n\"" PARENT_SCOPE)
endfunction()

# The README's two tables: the keys, the options.
function(torvel_readme_tables source out)
    torvel_read_entries(${source})
    set(keys "| Key | What it does |\n|---|---|\n")
    set(options "| Option | What it does |\n|---|---|\n| (none) | start the game at once, in a window |\n")
    foreach(entry IN LISTS entries)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 kind)
        list(GET parts 1 name)
        list(GET parts 2 text)
        if(kind STREQUAL "option")
            string(APPEND options "| `${name}` | ${text} |\n")
        else()
            string(APPEND keys "| ${name} | ${text} |\n")
        endif()
    endforeach()
    set(${out} "${keys}" "${options}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED README)
    torvel_readme_tables(${SOURCE} tables)
    file(READ ${README} readme)
    foreach(table IN LISTS tables)
        string(FIND "${readme}" "${table}" at)
        if(at EQUAL -1)
            message(NOTICE "${table}")
            message(FATAL_ERROR "${README} lacks the table above, made from ${SOURCE}: "
                "put it in as it stands")
        endif()
    endforeach()
    message(STATUS "${README} has the tables of ${SOURCE}")
endif()
