// Arbitrary text as a stored layout: it parses, or it is refused with a message that names a
// line of the text; never a crash, a hang or undefined behaviour (UBSan is on).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "layout_parse.h"
#include "require.h"

namespace {

// Every object and property is on a line of the text.
void CheckLines(const platform::layout::Object& object, int lines) {
    Require(object.Line >= 1 && object.Line <= lines);
    for (const auto& property : object.Properties) {
        Require(property.Line >= object.Line && property.Line <= lines);
    }
    for (const auto& child : object.Children) {
        CheckLines(child, lines);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    try {
        CheckLines(platform::layout::Parse(text, "fuzz.dfm"), lines);
    } catch (const platform::ELayoutError& error) {
        const std::string_view message = error.what();
        Require(message.starts_with("fuzz.dfm:"));
        const int line = std::stoi(std::string(message.substr(9)));
        Require(line >= 0 && line <= lines);
    }
    return 0;
}
