// The quoting rule of the command's messages and of its text output to a terminal.
#include "quoting.h"

#include "codepage.h"
#include "hex.h"
#include "terminal.h"

namespace cli {

namespace {

struct Run {
    char32_t First;
    char32_t Last;
};

// Unicode 14.0's controls (Cc), format characters (Cf) and the line and paragraph separators,
// as the case table has them. A format character is invisible yet changes what a terminal
// shows: an override runs a line backwards, a zero-width joiner or a soft hyphen hides in a
// name that looks like another.
constexpr Run Active[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x13438}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

}  // namespace

bool TerminalActive(char32_t c) {
    for (const Run& run : Active) {
        if (c <= run.Last) {
            return c >= run.First;
        }
    }
    return false;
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
