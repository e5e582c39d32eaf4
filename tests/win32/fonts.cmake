# cmake -DEMULATOR=... -DWINE=... -DPROGRAM=probe.exe -P: the font families the prefix offers are
# the project's own: each one Wine builds in or one of Liberation's, in whatever order Wine lists
# them, its vertical twins ("@Tahoma") and its bitmap names among them; and the ones the window
# needs are there. A host font that reached the prefix (Droid, Lato, Nimbus ...) fails the test.
cmake_minimum_required(VERSION 3.25)
set(allowed
    # Wine's own, its bitmap fonts included
    Courier "Courier New" Fixedsys Marlett "MS Sans Serif" "MS Serif" "Small Fonts" Symbol
    System Tahoma Terminal Webdings Wingdings Modern Roman Script
    # and Debian's fonts-liberation, which the prefix's fontconfig lists
    "Liberation Mono" "Liberation Sans" "Liberation Sans Narrow" "Liberation Serif")
set(needed "MS Sans Serif" "Courier New" "Liberation Sans" "Liberation Mono" Tahoma)
execute_process(COMMAND ${EMULATOR} ${WINE} ${PROGRAM} fonts TIMEOUT 60
                RESULT_VARIABLE result OUTPUT_VARIABLE out)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "probe fonts failed: ${result}")
endif()
string(REPLACE "\r" "" out "${out}")
string(REPLACE ";" "" out "${out}")
string(REPLACE "\n" ";" families "${out}")
set(strangers)
set(seen)
foreach(family IN LISTS families)
    string(REGEX REPLACE "^@" "" family "${family}")
    if(family STREQUAL "")
        continue()
    endif()
    list(APPEND seen "${family}")
    if(NOT family IN_LIST allowed)
        list(APPEND strangers "${family}")
    endif()
endforeach()
set(missing)
foreach(family IN LISTS needed)
    if(NOT family IN_LIST seen)
        list(APPEND missing "${family}")
    endif()
endforeach()
if(strangers OR missing)
    list(JOIN strangers ", " strangers)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "fonts the prefix should not offer: ${strangers}\n"
                        "fonts it lacks: ${missing}")
endif()
list(REMOVE_DUPLICATES seen)
list(LENGTH seen count)
message(STATUS "${count} families, all the project's own")
