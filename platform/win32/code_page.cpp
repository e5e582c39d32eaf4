// The fields' code page on Windows: the system's ANSI one, single- or double-byte, exactly, with
// no best-fit stand-ins.
#include <algorithm>

#include "common.h"

namespace platform::backend::win32 {

namespace {

class AnsiCodePage final : public CodePage {
public:
    bool Encode(char32_t character, std::string& bytes) const override {
        wchar_t units[2];
        int count = 1;
        if (character >= 0x10000) {
            units[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
            units[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
            count = 2;
        } else {
            units[0] = static_cast<wchar_t>(character);
        }
        BOOL usedDefault = FALSE;
        char encoded[8];
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, encoded,
                                          sizeof encoded, nullptr, &usedDefault);
        if (n <= 0 || usedDefault) {
            return false;
        }
        bytes.append(encoded, static_cast<std::size_t>(n));
        return true;
    }
    std::u32string Decode(std::string_view bytes) const override {
        const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                          nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                            n);
        std::u32string text;
        for (std::size_t k = 0; k < wide.size(); ++k) {
            const char32_t unit = wide[k];
            if (IS_HIGH_SURROGATE(wide[k]) && k + 1 < wide.size() &&
                IS_LOW_SURROGATE(wide[k + 1])) {
                text.push_back(0x10000 + ((unit - 0xD800) << 10) + (wide[++k] - 0xDC00));
            } else {
                text.push_back(unit);
            }
        }
        return text;
    }
};

}  // namespace

const CodePage& SystemCodePage() {
    static const AnsiCodePage page;
    return page;
}

}  // namespace platform::backend::win32
