#include "terminal.h"

#include <climits>
#include <clocale>
#include <cwchar>

namespace cli {

// wchar_t is UTF-32 on the platforms this builds for, so it carries a char32_t as it is.
static_assert(sizeof(wchar_t) == sizeof(char32_t));

void UseUserLocale() {
    std::setlocale(LC_ALL, "");
}

std::optional<std::u32string> FromLocale(std::string_view text) {
    std::u32string result;
    std::mbstate_t state{};
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        wchar_t wc = 0;
        const std::size_t used = std::mbrtowc(&wc, p, left, &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
            return std::nullopt;
        }
        // A zero byte reports 0 but is one byte long.
        const std::size_t step = used == 0 ? 1 : used;
        result.push_back(static_cast<char32_t>(wc));
        p += step;
        left -= step;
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

}  // namespace cli
