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

// Unicode text to bytes, each character outside the code page becoming "?".
std::string EncodeLossy(std::u32string_view text);

// Bytes to Unicode text; never fails.
std::u32string Decode(std::string_view bytes);

// The code page's lower-case letter for a byte; other bytes stay as they are.
std::uint8_t ToLower(std::uint8_t byte);

// Unicode's simple lower case of a character: one character for one, whatever the code page.
char32_t LowerCase(char32_t character);

// UTF-8 to code points and back; the one conversion that every part of the program uses.
// Decoding fails on anything that is not well-formed UTF-8 (overlong forms, surrogates, code
// points above U+10FFFF).
std::optional<std::u32string> DecodeUtf8(std::string_view text);
// The same, but each ill-formed part (Unicode's maximal subpart) becomes one replacement and the
// rest of the text stays: "\xC3\xBC\xFF" gives "ü" and the replacement.
std::u32string DecodeUtf8Replacing(std::string_view text, char32_t replacement);
std::string EncodeUtf8(std::u32string_view text);
// Whether a number is a Unicode character at all: no surrogate, nothing above U+10FFFF.
constexpr bool IsScalarValue(char32_t character) {
    return character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
}
// Appends a code point's UTF-8; false, appending nothing, for a number that is no character.
bool EncodeUtf8Character(char32_t character, std::string& bytes);
// The code point a UTF-8 text starts with and the bytes it takes; 0 where the text starts with
// no well-formed sequence (or is empty).
std::size_t DecodeUtf8First(std::string_view text, char32_t& character);

#ifdef _WIN32
// The system's ANSI code page, which the fields and the command use on Windows: single-byte,
// double-byte, or UTF-8 (65001), each exactly, with no best-fit stand-in ("a" for "ä").
unsigned AnsiCodePageNumber();
bool EncodeAnsi(char32_t character, std::string& bytes);
// As DecodeUtf8First: 0 where the bytes start with no character of the code page.
std::size_t DecodeAnsiFirst(std::string_view bytes, char32_t& character);
#endif

// "U+20AC" style name of a code point, for messages.
std::string CodePointName(char32_t character);

}  // namespace codepage
