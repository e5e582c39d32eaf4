// On Windows the command's text is UTF-8 throughout: arguments come from the wide command
// line, and console output is written as UTF-16 (streams.cpp), so no code page of the console
// stands between the user's characters and the transform.
#include "codepage.h"
#include "terminal.h"

namespace cli {

void UseUserLocale() {}

std::optional<char32_t> FirstCharacter(std::string_view text, std::size_t* used) {
    for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length) {
        const auto decoded = codepage::DecodeUtf8(text.substr(0, length));
        if (decoded && decoded->size() == 1) {
            *used = length;
            return decoded->front();
        }
    }
    return std::nullopt;
}

std::optional<std::u32string> FromLocale(std::string_view text) {
    return codepage::DecodeUtf8(text);
}

std::optional<std::string> ToLocale(std::u32string_view text, char32_t*) {
    return codepage::EncodeUtf8(text);
}

}  // namespace cli
