// Code page bytes for Unicode text by a path of their own (the system's converter), so that
// what the window gives can be checked against something other than the codec it uses.
#pragma once

#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace reference {

#ifdef _WIN32
// A code page's bytes by Windows' own converter, "?" for what it lacks, no best-fit stand-ins;
// a byte's stand-in (U+2800 + byte) is that byte.
inline std::string Encode(UINT codePage, std::u32string_view text) {
    std::string bytes;
    for (const char32_t c : text) {
        wchar_t units[2];
        int count = 1;
        if (c >= 0x10000) {
            units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            count = 2;
        } else {
            units[0] = static_cast<wchar_t>(c);
        }
        if (c >= 0x2800 && c <= 0x28FF) {  // a byte's stand-in is that byte
            bytes.push_back(static_cast<char>(c - 0x2800));
            continue;
        }
        char out[8];
        BOOL usedDefault = FALSE;
        // UTF-8 has no default character, and Windows refuses to be asked about one.
        const bool utf8 = codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8);
        const int n = utf8 ? WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, units, count, out,
                                                 sizeof out, nullptr, nullptr)
                           : WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, units, count, out,
                                                 sizeof out, nullptr, &usedDefault);
        if (n > 0 && !usedDefault) {
            bytes.append(out, static_cast<std::size_t>(n));
        } else {
            bytes.push_back('?');
        }
    }
    return bytes;
}
#endif

// Windows-1252, "?" for what it lacks, a byte's stand-in (U+2800 + byte) that byte; the five
// unassigned positions hold the C1 controls of the same number, as Windows' own conversion has it.
inline std::string Cp1252(std::u32string_view text) {
#ifdef _WIN32
    return Encode(1252, text);
#else
    std::string bytes;
    iconv_t cd = iconv_open("CP1252", "UTF-32LE");
    for (const char32_t c : text) {
        if (c >= 0x2800 && c <= 0x28FF) {
            bytes.push_back(static_cast<char>(c - 0x2800));
            continue;
        }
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
#endif
}

// The fields' code page: the system's ANSI one on Windows, Windows-1252 elsewhere.
inline bool DoubleByte() {
#ifdef _WIN32
    CPINFO info{};
    return GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1;
#else
    return false;
#endif
}

inline std::string FieldBytes(std::u32string_view text) {
#ifdef _WIN32
    return Encode(CP_ACP, text);
#else
    return Cp1252(text);
#endif
}

// Bytes of the fields' code page as the system reads them.
inline std::u32string FieldText(std::string_view bytes) {
    std::u32string text;
#ifdef _WIN32
    const int n =
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
    for (std::size_t k = 0; k < wide.size(); ++k) {
        if (wide[k] >= 0xD800 && wide[k] < 0xDC00 && k + 1 < wide.size()) {
            text.push_back(0x10000 + ((static_cast<char32_t>(wide[k]) - 0xD800) << 10) +
                           (static_cast<char32_t>(wide[k + 1]) - 0xDC00));
            ++k;
        } else {
            text.push_back(wide[k]);
        }
    }
#else
    // Each byte is the character whose Windows-1252 byte it is, found once for all bytes.
    static const std::u32string table = [] {
        std::u32string all;
        for (char32_t c = 1; c < 0x10000; ++c) {
            all.push_back(c);
        }
        const std::string encoded = Cp1252(all);
        std::u32string found(256, U'?');
        for (std::size_t k = all.size(); k-- > 0;) {  // the lowest character wins
            if (encoded[k] != '?' || all[k] == U'?') {
                found[static_cast<unsigned char>(encoded[k])] = all[k];
            }
        }
        found[0] = 0;
        return found;
    }();
    for (const char b : bytes) {
        text.push_back(table[static_cast<unsigned char>(b)]);
    }
#endif
    return text;
}

// What a field shows for bytes of its code page: each character that the system's converter
// reads from them and writes back as the same bytes, and for each byte left over the Braille
// pattern whose dots are its bits, U+2800 + byte (also where the bytes spell such a pattern,
// which would read back as one byte).
inline std::u32string FieldShown(std::string_view bytes) {
#ifdef _WIN32
    std::u32string shown;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t taken = 0;
        for (std::size_t length = 1; length <= 4 && pos + length <= bytes.size() && !taken;
             ++length) {
            wchar_t units[4];
            const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data() + pos,
                                              static_cast<int>(length), units, 4);
            if (n <= 0) {
                continue;
            }
            const std::u32string one = FieldText(bytes.substr(pos, length));
            if (one.size() == 1 && !(one[0] >= 0x2800 && one[0] <= 0x28FF) &&
                Encode(CP_ACP, one) == bytes.substr(pos, length)) {
                shown += one;
                taken = length;
            }
        }
        if (!taken) {
            shown.push_back(0x2800 + static_cast<unsigned char>(bytes[pos]));
            taken = 1;
        }
        pos += taken;
    }
    return shown;
#else
    return FieldText(bytes);  // Windows-1252 has a character for every byte
#endif
}

}  // namespace reference
