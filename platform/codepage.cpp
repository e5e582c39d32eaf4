#include "codepage.h"

#include <array>
#include <cstdio>

namespace codepage {

namespace {

// 0x80..0x9F; the rest of the code page is Latin-1 and maps to the code point of the same value.
constexpr std::array<char32_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

}  // namespace

char32_t ToUnicode(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return High[byte - 0x80];
    }
    return byte;
}

std::optional<std::uint8_t> ToByte(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<std::uint8_t>(character);
    }
    for (std::size_t k = 0; k < High.size(); ++k) {
        if (High[k] == character) {
            return static_cast<std::uint8_t>(0x80 + k);
        }
    }
    return std::nullopt;
}

Encoded Encode(std::u32string_view text) {
    Encoded result;
    result.Bytes.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const auto byte = ToByte(text[pos]);
        if (!byte) {
            result.Error = Unmappable{pos, text[pos]};
            return result;
        }
        result.Bytes.push_back(static_cast<char>(*byte));
    }
    return result;
}

std::u32string Decode(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        text.push_back(ToUnicode(static_cast<std::uint8_t>(c)));
    }
    return text;
}

std::string CodePointName(char32_t character) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(character));
    return buffer;
}

}  // namespace codepage
