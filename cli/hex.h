#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cli {

// What ParseHex takes, for messages that refuse something else.
inline constexpr std::string_view HexForms =
    "byte pairs of hex digits, with spaces between pairs and a leading 0x allowed, "
    "such as 0102030405, 01 02 03 04 05 or 0x0102030405";

// Pairs of hex digits, either case, with spaces between pairs if wished and an optional 0x
// before them all: "bbf316", "bb f3 16", "0xBBF316". Empty text is the empty byte string.
std::optional<std::string> ParseHex(std::string_view hex);

// Lower-case hex, two digits a byte.
std::string ToHex(std::string_view bytes);

}  // namespace cli
