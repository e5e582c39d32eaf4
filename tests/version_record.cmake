# Compiles the Windows version record and checks that the file description is in it.
# cmake -DWINDRES=... -DRC=... -DOUT=... -P version_record.cmake
execute_process(
    COMMAND ${WINDRES} --preprocessor=cpp -O coff -i ${RC} -o ${OUT}
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "windres failed: ${errors}")
endif()
# Resource strings are UTF-16LE: "Chiffriermethode RC4" with a zero byte after each letter.
file(READ ${OUT} content HEX)
set(expected "")
foreach(c C h i f f r i e r m e t h o d e " " R C 4)
    string(HEX "${c}" hex)
    string(APPEND expected "${hex}00")
endforeach()
string(FIND "${content}" "${expected}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the file description \"Chiffriermethode RC4\" is missing")
endif()
string(FIND "${content}" "4d00410049004e00490043004f004e00" icon)  # MAINICON
if(icon EQUAL -1)
    message(FATAL_ERROR "the icon is missing")
endif()
