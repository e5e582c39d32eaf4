// The system's converters as the code page conversion calls them, with the arguments Windows
// accepts for each code page. Wine accepts more than Windows does (best fit off and a report of
// the default character for UTF-8 among them), so a run under Wine cannot tell; the arguments
// are computed here, in one place, and the calls go through a pair a test can watch.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace codepage {

struct ConverterArguments {
    DWORD ToBytesFlags;       // WideCharToMultiByte's dwFlags
    const char* DefaultChar;  // its lpDefaultChar
    bool ReportsUsedDefault;  // whether it is given lpUsedDefaultChar
    DWORD ToWideFlags;        // MultiByteToWideChar's dwFlags
};
// For an ANSI code page: single-byte, double-byte or UTF-8 (65001).
ConverterArguments ConverterArgumentsFor(UINT codePage);

struct Converters {
    decltype(&WideCharToMultiByte) ToBytes;
    decltype(&MultiByteToWideChar) ToWide;
};
// The system's own unless a test set others; setting {} gives the system's back.
Converters CurrentConverters();
void SetConverters(const Converters& converters);

// As EncodeAnsi and DecodeAnsiFirst, in the code page given.
bool EncodeIn(UINT codePage, char32_t character, std::string& bytes);
std::size_t DecodeFirstIn(UINT codePage, std::string_view bytes, char32_t& character);

}  // namespace codepage
