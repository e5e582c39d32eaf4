// The system's ANSI code page through Windows' own converters. Windows refuses
// WC_NO_BEST_FIT_CHARS and the default-character answer for UTF-8, so that one is converted
// here by the standard's rules instead.
#include <windows.h>

#include "codepage.h"

namespace codepage {

unsigned AnsiCodePageNumber() {
    return GetACP();
}

bool EncodeAnsi(char32_t character, std::string& bytes) {
    if (GetACP() == CP_UTF8) {
        return EncodeUtf8Character(character, bytes);
    }
    if (!IsScalarValue(character)) {
        return false;
    }
    wchar_t units[2];
    int count = 1;
    if (character >= 0x10000) {
        units[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
        count = 2;
    } else {
        units[0] = static_cast<wchar_t>(character);
    }
    BOOL usedDefault = FALSE;
    char encoded[8];
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, encoded,
                                      sizeof encoded, nullptr, &usedDefault);
    if (n <= 0 || usedDefault) {
        return false;
    }
    bytes.append(encoded, static_cast<std::size_t>(n));
    return true;
}

std::size_t DecodeAnsiFirst(std::string_view bytes, char32_t& character) {
    if (GetACP() == CP_UTF8) {
        return DecodeUtf8First(bytes, character);
    }
    if (bytes.empty()) {
        return 0;
    }
    const std::size_t length = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(bytes.front())) ? 2 : 1;
    if (length > bytes.size()) {
        return 0;
    }
    wchar_t units[2];
    const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                      static_cast<int>(length), units, 2);
    if (n == 1 && !IS_HIGH_SURROGATE(units[0]) && !IS_LOW_SURROGATE(units[0])) {
        character = units[0];
    } else if (n == 2 && IS_HIGH_SURROGATE(units[0]) && IS_LOW_SURROGATE(units[1])) {
        character = 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) +
                    (static_cast<char32_t>(units[1]) - 0xDC00);
    } else {
        return 0;
    }
    return length;
}

}  // namespace codepage
