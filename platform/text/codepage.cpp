#include "codepage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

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

std::string EncodeLossy(std::u32string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text) {
        bytes.push_back(static_cast<char>(ToByte(c).value_or('?')));
    }
    return bytes;
}

std::u32string Decode(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        text.push_back(ToUnicode(static_cast<std::uint8_t>(c)));
    }
    return text;
}

std::uint8_t ToLower(std::uint8_t byte) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
        return static_cast<std::uint8_t>(byte + 0x20);
    }
    switch (byte) {
        case 0x8A:  // Š
        case 0x8C:  // Œ
        case 0x8E:  // Ž
            return static_cast<std::uint8_t>(byte + 0x10);
        case 0x9F:  // Ÿ
            return 0xFF;
        default:
            return byte;
    }
}

namespace {

// Every stride-th code point from First to Last maps to itself plus Delta.
struct LowerRun {
    char32_t First, Last;
    int Delta;
    int Stride;
};
constexpr LowerRun LowerRuns[] = {
#include "lower_case.inc"
};

}  // namespace

char32_t LowerCase(char32_t character) {
    // The last run that starts at or before the character; no mapped code point lies inside
    // another run.
    const auto* after =
        std::upper_bound(std::begin(LowerRuns), std::end(LowerRuns), character,
                         [](char32_t c, const LowerRun& run) { return c < run.First; });
    if (after == std::begin(LowerRuns)) {
        return character;
    }
    const LowerRun& run = *(after - 1);
    if (character > run.Last || (character - run.First) % static_cast<char32_t>(run.Stride) != 0) {
        return character;
    }
    return static_cast<char32_t>(static_cast<int>(character) + run.Delta);
}

namespace {

// One step through UTF-8: the code point at pos and the bytes it takes, or, where the bytes
// there are no well-formed sequence, no code point and the length of their maximal subpart
// (Unicode's rule for replacing: each such part is one replacement character).
struct Step {
    std::optional<char32_t> Code;
    std::size_t Length;
};

Step Next(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // The length a lead byte announces, and the range its second byte must lie in, which
    // rules out overlong forms, surrogates and code points above U+10FFFF.
    int length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {std::nullopt, 1};
    }
    char32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const std::size_t at = pos + static_cast<std::size_t>(k);
        if (at >= text.size()) {
            return {std::nullopt, static_cast<std::size_t>(k)};
        }
        const auto next = static_cast<std::uint8_t>(text[at]);
        if (next < low || next > high) {
            return {std::nullopt, static_cast<std::size_t>(k)};
        }
        low = 0x80;
        high = 0xBF;
        code = code << 6 | (next & 0x3F);
    }
    return {code, static_cast<std::size_t>(length)};
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Step step = Next(text, pos);
        if (!step.Code) {
            return std::nullopt;
        }
        result.push_back(*step.Code);
        pos += step.Length;
    }
    return result;
}

std::u32string DecodeUtf8Replacing(std::string_view text, char32_t replacement) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Step step = Next(text, pos);
        result.push_back(step.Code.value_or(replacement));
        pos += step.Length;
    }
    return result;
}

bool EncodeUtf8Character(char32_t character, std::string& bytes) {
    if (!IsScalarValue(character)) {
        return false;
    }
    bytes += EncodeUtf8(std::u32string_view(&character, 1));
    return true;
}

std::size_t DecodeUtf8First(std::string_view text, char32_t& character) {
    if (text.empty()) {
        return 0;
    }
    const Step step = Next(text, 0);
    if (!step.Code) {
        return 0;
    }
    character = *step.Code;
    return step.Length;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            result.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            result.push_back(static_cast<char>(0xC0 | c >> 6));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | c >> 12));
            result.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | c >> 18));
            result.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return result;
}

std::string CodePointName(char32_t character) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(character));
    return buffer;
}

}  // namespace codepage
