// Windows-1252 with all 256 bytes mapped, so that every byte string survives a trip through
// Unicode text and back. The five positions Windows leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the C1 controls of the same number, as Windows' own conversion does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codepage {

// The first character of a text that has no byte in the code page.
struct Unmappable {
    std::size_t Position;  // 0-based index of the character in the text
    char32_t Character;
};

struct Encoded {
    std::string Bytes;                // complete when Error is empty
    std::optional<Unmappable> Error;  // set: Bytes holds only what came before the character
};

char32_t ToUnicode(std::uint8_t byte);
std::optional<std::uint8_t> ToByte(char32_t character);

// Unicode text to bytes; stops at the first character outside the code page.
Encoded Encode(std::u32string_view text);

// Bytes to Unicode text; never fails.
std::u32string Decode(std::string_view bytes);

// "U+20AC" style name of a code point, for messages.
std::string CodePointName(char32_t character);

}  // namespace codepage
