// On Windows the command's text is UTF-8 throughout: arguments come from the wide command
// line, and console output is written as UTF-16 (streams.cpp), so no code page of the console
// stands between the user's characters and the transform. Texts become bytes of the system's
// ANSI code page, as in the window's fields.
#include <windows.h>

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

std::string TextCodePageName() {
    const unsigned number = codepage::AnsiCodePageNumber();
    return number == CP_UTF8 ? "UTF-8" : "Windows-" + std::to_string(number);
}

std::string TextCodePageDescription() {
    return "the system's ANSI code page, here " + TextCodePageName();
}

// Character by character, so that the first one the code page lacks is found.
codepage::Encoded ToTextBytes(std::u32string_view text) {
    codepage::Encoded result;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!codepage::EncodeAnsi(text[pos], result.Bytes)) {
            result.Error = codepage::Unmappable{pos, text[pos]};
            return result;
        }
    }
    return result;
}

std::u32string FromTextBytes(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int n =
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring units(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), units.data(), n);
    std::u32string text;
    for (std::size_t k = 0; k < units.size(); ++k) {
        char32_t c = units[k];
        if (IS_HIGH_SURROGATE(units[k]) && k + 1 < units.size() && IS_LOW_SURROGATE(units[k + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[k + 1] - 0xDC00);
            ++k;
        }
        text.push_back(c);
    }
    return text;
}

}  // namespace cli
