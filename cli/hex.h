#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cli {

// Pairs of hex digits, either case, nothing else; empty text is the empty byte string.
std::optional<std::string> ParseHex(std::string_view hex);

// Lower-case hex, two digits a byte.
std::string ToHex(std::string_view bytes);

}  // namespace cli
