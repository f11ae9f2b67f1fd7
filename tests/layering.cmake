# Reads every #include "..." of ROOT/src and ROOT/tools and checks it against
# the layers: calls go one way, shell -> features -> data_screens -> data and
# screen -> console -> text; eqls-rec uses only the data core and the text
# codecs; only the program's entry point sees the terminal backend.
#
#   cmake -DROOT=<tree> -P layering.cmake
#
# Fails naming each offending file and include and the rule it breaks. With
# -DEXPECT=<file> it passes only when the offences are exactly the lines of
# that file (its own test, on the small tree in tests/layering/).

cmake_minimum_required(VERSION 3.20)

# Which layer may include which (a layer may always include itself), and the
# rule that says so, named in every refusal.
set(may_text)
set(rule_text "the text codecs include nothing of the console or the data")
set(may_console text)
set(rule_console "the console includes nothing of data/, only the text codecs")
set(may_terminal console text)
set(rule_terminal "the terminal backend sits on the console alone")
set(may_screen console text)
set(rule_screen "the screen toolkit includes nothing of data/")
set(may_data text)
set(rule_data "the data core draws nothing: it includes only the text codecs")
set(may_common data screen console text)
set(may_data_screens common data screen console text)
set(may_features common data_screens data screen console text)
set(may_shell common features data_screens data screen console text)
set(may_program shell terminal console text)
set(may_eqls-rec data text)
set(rule_eqls-rec "eqls-rec uses the data core and the codecs, never shell/, features/ or screen/")
set(may_snapshot shell screen console text)
set(rule_calls "calls go one way: shell -> features -> data_screens -> data and screen -> console -> text")
foreach(layer common data_screens features shell program snapshot)
    set(rule_${layer} "${rule_calls}")
endforeach()

# The layer of a file, by its path from ROOT; empty when it belongs to none.
function(layer_of path out)
    if(path STREQUAL "src/common.hpp")
        set(layer common)
    elseif(path STREQUAL "src/shell/main8.cpp")
        set(layer program)
    elseif(path MATCHES "^src/screen/console/terminal[^/]*$")
        set(layer terminal)
    elseif(path MATCHES "^src/screen/console/[^/]+$")
        set(layer console)
    elseif(path MATCHES "^src/(text|screen|data|data_screens|features|shell)/[^/]+$")
        set(layer ${CMAKE_MATCH_1})
    elseif(path MATCHES "^tools/(eqls-rec|snapshot)/([^/]+/)?[^/]+$")
        set(layer ${CMAKE_MATCH_1})
    else()
        set(layer "")
    endif()
    set(${out} "${layer}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED ROOT)
    message(FATAL_ERROR "layering.cmake: pass -DROOT=<the source tree>")
endif()
file(GLOB_RECURSE files RELATIVE ${ROOT}
     ${ROOT}/src/*.cpp ${ROOT}/src/*.hpp ${ROOT}/tools/*.cpp ${ROOT}/tools/*.hpp)
list(LENGTH files file_count)
if(file_count EQUAL 0)
    message(FATAL_ERROR "layering.cmake: no source files under ${ROOT}/src or ${ROOT}/tools")
endif()

set(offences)
foreach(file ${files})
    layer_of(${file} from)
    if(from STREQUAL "")
        list(APPEND offences "${file}: in no layer")
        continue()
    endif()
    get_filename_component(dir ${file} DIRECTORY)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" include "${line}")
        # Where the compiler finds it: a tool's own folder (the file's, then
        # the tool's top, which its rooms include from), then src/. In src/
        # every include is written from src/.
        string(REGEX MATCH "^tools/[^/]+" tool "${file}")
        if(file MATCHES "^tools/" AND EXISTS ${ROOT}/${dir}/${include})
            set(found ${dir}/${include})
        elseif(tool AND EXISTS ${ROOT}/${tool}/${include})
            set(found ${tool}/${include})
        elseif(EXISTS ${ROOT}/src/${include})
            set(found src/${include})
        else()
            list(APPEND offences "${file}: #include \"${include}\": not a path from src/ or the tool's folder")
            continue()
        endif()
        get_filename_component(found ${ROOT}/${found} ABSOLUTE)
        file(RELATIVE_PATH found ${ROOT} ${found})
        layer_of(${found} to)
        if(NOT to STREQUAL from AND NOT to IN_LIST may_${from})
            list(APPEND offences
                 "${file}: #include \"${include}\": ${from} may not include ${to} (${rule_${from}})")
        endif()
    endforeach()
endforeach()

if(DEFINED EXPECT)
    file(STRINGS ${EXPECT} expected)
    if(NOT offences STREQUAL expected)
        string(REPLACE ";" "\n  " got "${offences}")
        string(REPLACE ";" "\n  " want "${expected}")
        message(FATAL_ERROR "offences found:\n  ${got}\nexpected:\n  ${want}")
    endif()
elseif(offences)
    string(REPLACE ";" "\n  " list "${offences}")
    message(FATAL_ERROR "includes that cross the layers:\n  ${list}")
endif()
