// Text in the user's locale (arguments, the terminal) to Unicode and back, and the code page
// that turns the command's text into bytes: the window's, so that both give the same bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "codepage.h"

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

// The code page of the window's fields: Windows-1252, and on Windows the system's ANSI code
// page, where a character may take two bytes (four in UTF-8). Its name for messages,
// "Windows-1252", and the help's words for it.
std::string TextCodePageName();
std::string TextCodePageDescription();
codepage::Encoded ToTextBytes(std::u32string_view text);
std::u32string FromTextBytes(std::string_view bytes);

}  // namespace cli
