// The fields' code page on Windows: the system's ANSI one, single-byte, double-byte or UTF-8,
// exactly, with no best-fit stand-ins.
#include "codepage.h"
#include "common.h"

namespace platform::backend::win32 {

namespace {

class AnsiCodePage final : public CodePage {
public:
    bool Encode(char32_t character, std::string& bytes) const override {
        return codepage::EncodeAnsi(character, bytes);
    }
    std::size_t DecodeFirst(std::string_view bytes, char32_t& character) const override {
        return codepage::DecodeAnsiFirst(bytes, character);
    }
};

}  // namespace

const CodePage& SystemCodePage() {
    static const AnsiCodePage page;
    return page;
}

}  // namespace platform::backend::win32
