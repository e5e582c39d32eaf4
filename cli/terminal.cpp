#include "terminal.h"

#include <climits>
#include <clocale>
#include <cwchar>

namespace cli {

// wchar_t is UTF-32 on the platforms this builds for, so it carries a char32_t as it is.
static_assert(sizeof(wchar_t) == sizeof(char32_t));

void UseUserLocale() {
    std::setlocale(LC_CTYPE, "");
}

std::optional<char32_t> FirstCharacter(std::string_view text, std::size_t* used) {
    std::mbstate_t state{};
    wchar_t wc = 0;
    const std::size_t n = std::mbrtowc(&wc, text.data(), text.size(), &state);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
        return std::nullopt;
    }
    const auto c = static_cast<char32_t>(wc);
    // The C library takes some sequences that no Unicode character has.
    if (!codepage::IsScalarValue(c)) {
        return std::nullopt;
    }
    *used = n == 0 ? 1 : n;  // a zero byte reports 0 but is one byte long
    return c;
}

std::optional<std::u32string> FromLocale(std::string_view text) {
    std::u32string result;
    while (!text.empty()) {
        std::size_t used = 0;
        const auto c = FirstCharacter(text, &used);
        if (!c) {
            return std::nullopt;
        }
        result.push_back(*c);
        text.remove_prefix(used);
    }
    return result;
}

std::optional<std::string> ToLocale(std::u32string_view text, char32_t* badCharacter) {
    std::string result;
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (const char32_t c : text) {
        const std::size_t used = std::wcrtomb(buffer, static_cast<wchar_t>(c), &state);
        if (used == static_cast<std::size_t>(-1)) {
            if (badCharacter != nullptr) {
                *badCharacter = c;
            }
            return std::nullopt;
        }
        result.append(buffer, used);
    }
    return result;
}

std::string TextCodePageName() {
    return "Windows-1252";
}

std::string TextCodePageDescription() {
    return "Windows-1252 (on Windows the system's ANSI code page)";
}

codepage::Encoded ToTextBytes(std::u32string_view text) {
    return codepage::Encode(text);
}

std::u32string FromTextBytes(std::string_view bytes) {
    return codepage::Decode(bytes);
}

}  // namespace cli
