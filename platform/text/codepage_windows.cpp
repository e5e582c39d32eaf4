// The system's ANSI code page through Windows' own converters, exact in every code page: no
// best-fit stand-ins, and no byte read that is not a character.
#include "codepage_windows.h"

#include "codepage.h"

namespace codepage {

namespace {

Converters converters{&WideCharToMultiByte, &MultiByteToWideChar};

}  // namespace

// Windows refuses WC_NO_BEST_FIT_CHARS, a default character and the question whether it was
// used for UTF-8, which has a sequence for every character and fails on a lone surrogate
// instead; the other ANSI code pages take them, and without them "ä" became "a" or "?".
ConverterArguments ConverterArgumentsFor(UINT codePage) {
    if (codePage == CP_UTF8) {
        return {WC_ERR_INVALID_CHARS, nullptr, false, MB_ERR_INVALID_CHARS};
    }
    return {WC_NO_BEST_FIT_CHARS, nullptr, true, MB_ERR_INVALID_CHARS};
}

Converters CurrentConverters() {
    return converters;
}

void SetConverters(const Converters& replacement) {
    converters.ToBytes =
        replacement.ToBytes != nullptr ? replacement.ToBytes : &WideCharToMultiByte;
    converters.ToWide = replacement.ToWide != nullptr ? replacement.ToWide : &MultiByteToWideChar;
}

unsigned AnsiCodePageNumber() {
    return GetACP();
}

bool EncodeAnsi(char32_t character, std::string& bytes) {
    return EncodeIn(GetACP(), character, bytes);
}

std::size_t DecodeAnsiFirst(std::string_view bytes, char32_t& character) {
    return DecodeFirstIn(GetACP(), bytes, character);
}

bool EncodeIn(UINT codePage, char32_t character, std::string& bytes) {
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
    const ConverterArguments arguments = ConverterArgumentsFor(codePage);
    BOOL usedDefault = FALSE;
    char encoded[8];
    const int n = converters.ToBytes(codePage, arguments.ToBytesFlags, units, count, encoded,
                                     sizeof encoded, arguments.DefaultChar,
                                     arguments.ReportsUsedDefault ? &usedDefault : nullptr);
    if (n <= 0 || usedDefault) {
        return false;
    }
    bytes.append(encoded, static_cast<std::size_t>(n));
    return true;
}

std::size_t DecodeFirstIn(UINT codePage, std::string_view bytes, char32_t& character) {
    if (bytes.empty()) {
        return 0;
    }
    // Where the character ends: the standard's rules for UTF-8, the lead byte elsewhere.
    std::size_t length = 1;
    if (codePage == CP_UTF8) {
        char32_t ignored = 0;
        length = DecodeUtf8First(bytes, ignored);
        if (length == 0) {
            return 0;
        }
    } else if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes.front()))) {
        length = 2;
    }
    if (length > bytes.size()) {
        return 0;
    }
    wchar_t units[2];
    const int n = converters.ToWide(codePage, ConverterArgumentsFor(codePage).ToWideFlags,
                                    bytes.data(), static_cast<int>(length), units, 2);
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
