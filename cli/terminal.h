// Text in the user's locale (arguments, the terminal) to Unicode and back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// Takes the user's locale from the environment; call once at start.
void UseUserLocale();

// Fails on bytes that are not a character in the locale's encoding.
std::optional<std::u32string> FromLocale(std::string_view text);

// The first character of text in the locale's encoding and how many bytes it takes; nothing when
// those bytes are not a character.
std::optional<char32_t> FirstCharacter(std::string_view text, std::size_t* used);

// On failure sets *badCharacter to the first character the locale cannot encode.
std::optional<std::string> ToLocale(std::u32string_view text, char32_t* badCharacter);

}  // namespace cli
