// The quoting rule of the command's messages and of its text output to a terminal.
#include "quoting.h"

#include "codepage.h"
#include "hex.h"
#include "terminal.h"

namespace cli {

bool TerminalActive(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string Escaped(char32_t c) {
    return "\\u{" + codepage::CodePointName(c).substr(2) + "}";
}

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    while (!text.empty()) {
        std::size_t used = 0;
        const auto c = FirstCharacter(text, &used);
        if (!c) {
            quoted += "\\x" + ToHex(text.substr(0, 1));
            text.remove_prefix(1);
            continue;
        }
        if (TerminalActive(*c)) {
            quoted += Escaped(*c);
        } else {
            quoted += text.substr(0, used);
        }
        text.remove_prefix(used);
    }
    return quoted + "'";
}

std::string ForTerminal(std::string_view message) {
    const auto text = codepage::DecodeUtf8(message);
    if (!text) {
        return std::string(message);
    }
    std::string shown;
    for (const char32_t c : *text) {
        char32_t unused = 0;
        shown += ToLocale(std::u32string_view(&c, 1), &unused).value_or("?");
    }
    return shown;
}

}  // namespace cli
