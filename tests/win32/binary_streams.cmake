# Raw output and raw standard input pass byte for byte: no CR/LF translation, and 0x1A is no end
# of file. Key "Key" makes 0xeb its first keystream byte, so the text 0xe1 becomes 0x0a.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${EMULATOR} ${WINE} ${RC4} --key Key --text-hex e1 --output raw
                OUTPUT_FILE ${WORK}/raw.bin RESULT_VARIABLE result)
file(READ ${WORK}/raw.bin raw HEX)
if(NOT result EQUAL 0 OR NOT raw STREQUAL "0a")
    message(FATAL_ERROR "--output raw gave '${raw}' (status ${result}), not one byte 0a")
endif()
# 0d 0a 1a on standard input, three bytes in.
string(ASCII 13 10 26 input)
file(WRITE ${WORK}/input.bin "${input}")
execute_process(COMMAND ${EMULATOR} ${WINE} ${RC4} --key Key INPUT_FILE ${WORK}/input.bin
                OUTPUT_VARIABLE hex RESULT_VARIABLE result)
string(STRIP "${hex}" hex)
string(LENGTH "${hex}" length)
if(NOT result EQUAL 0 OR NOT length EQUAL 6)
    message(FATAL_ERROR "three bytes of standard input gave '${hex}' (status ${result})")
endif()
