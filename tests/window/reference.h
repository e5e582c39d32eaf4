// Code page bytes for Unicode text by a path of their own (the C library's converter), so that
// what the window gives can be checked against something other than the codec it uses.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace reference {

// Windows-1252, "?" for what it lacks; the five unassigned positions hold the C1 controls of
// the same number, as Windows' own conversion has it.
inline std::string Cp1252(std::u32string_view text) {
    iconv_t cd = iconv_open("CP1252", "UTF-32LE");
    std::string bytes;
    for (const char32_t c : text) {
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
            bytes.push_back(static_cast<char>(c));
            continue;
        }
        unsigned char in[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                               static_cast<unsigned char>(c >> 16),
                               static_cast<unsigned char>(c >> 24)};
        char out[8];
        char* inp = reinterpret_cast<char*>(in);
        char* outp = out;
        std::size_t inLeft = 4, outLeft = sizeof out;
        const bool ok = iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1) &&
                        outLeft == sizeof out - 1;
        bytes.push_back(ok ? out[0] : '?');
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return bytes;
}

}  // namespace reference
