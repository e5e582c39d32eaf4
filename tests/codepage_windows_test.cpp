// The arguments the code page conversion gives Windows' converters, per code page, against what
// the system's documentation allows there: Wine takes arguments that Windows refuses, so only
// the arguments themselves can show it.
#include "codepage_windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Call {
    bool ToBytes;
    UINT CodePage;
    DWORD Flags;
    bool DefaultChar;
    bool UsedDefault;
};
std::vector<Call> calls;

int WINAPI RecordToBytes(UINT codePage, DWORD flags, LPCWCH units, int count, LPSTR bytes, int size,
                         LPCCH defaultChar, LPBOOL usedDefault) {
    calls.push_back({true, codePage, flags, defaultChar != nullptr, usedDefault != nullptr});
    return WideCharToMultiByte(codePage, flags, units, count, bytes, size, defaultChar,
                               usedDefault);
}

int WINAPI RecordToWide(UINT codePage, DWORD flags, LPCCH bytes, int size, LPWSTR units,
                        int count) {
    calls.push_back({false, codePage, flags, false, false});
    return MultiByteToWideChar(codePage, flags, bytes, size, units, count);
}

std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

// WideCharToMultiByte's documentation: for CP_UTF8 dwFlags is 0 or WC_ERR_INVALID_CHARS and
// lpDefaultChar and lpUsedDefaultChar are NULL, else the call fails; WC_ERR_INVALID_CHARS is
// for CP_UTF8 (and 54936) alone. MultiByteToWideChar's: for UTF-8 dwFlags is 0 or
// MB_ERR_INVALID_CHARS.
::testing::AssertionResult AllowedByWindows(const Call& call) {
    const bool utf8 = call.CodePage == CP_UTF8;
    bool allowed = true;
    if (call.ToBytes && utf8) {
        allowed = (call.Flags & ~DWORD{WC_ERR_INVALID_CHARS}) == 0 && !call.DefaultChar &&
                  !call.UsedDefault;
    } else if (call.ToBytes) {
        allowed = (call.Flags & WC_ERR_INVALID_CHARS) == 0;
    } else if (utf8) {
        allowed = (call.Flags & ~DWORD{MB_ERR_INVALID_CHARS}) == 0;
    }
    if (allowed) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << (call.ToBytes ? "WideCharToMultiByte" : "MultiByteToWideChar") << " for code page "
           << call.CodePage << " with flags " << Hex(call.Flags)
           << (call.DefaultChar ? ", a default character" : "")
           << (call.UsedDefault ? ", usedDefault" : "");
}

class Recorded : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        codepage::SetConverters({&RecordToBytes, &RecordToWide});
    }
    void TearDown() override { codepage::SetConverters({}); }
};

std::string Encoded(UINT codePage, char32_t character) {
    std::string bytes;
    return codepage::EncodeIn(codePage, character, bytes) ? bytes : "(none)";
}

struct Decoded {
    std::size_t Length;
    char32_t Character;
};
Decoded DecodedFirst(UINT codePage, std::string_view bytes) {
    char32_t character = 0;
    const std::size_t length = codepage::DecodeFirstIn(codePage, bytes, character);
    return {length, length != 0 ? character : 0};
}

// Each code page's calls are ones Windows takes, and exact: no best-fit stand-in ("a" for
// "ä"), unmappable characters and invalid bytes refused rather than replaced. The bytes are the
// code pages' own tables: Ж is 0xC6 in 1251, 0x84 0x47 in 932, 0xD0 0x96 in UTF-8.
TEST_F(Recorded, EachCodePageGetsArgumentsWindowsAllowsAndStaysExact) {
    struct Case {
        UINT CodePage;
        std::string Zhe, AUmlaut;  // Ж and ä, "(none)" where the code page has none
        std::string ZheBytes;      // the bytes decoded back
    };
    const Case cases[] = {
        {65001, "\xD0\x96", "\xC3\xA4", "\xD0\x96"},
        {1252, "(none)", "\xE4", ""},
        {1251, "\xC6", "(none)", "\xC6"},
        {932, "\x84\x47", "(none)", "\x84\x47"},
        {1250, "(none)", "\xE4", ""},
        {936, "\xA7\xA8", "(none)", "\xA7\xA8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.CodePage);
        calls.clear();
        EXPECT_EQ(Encoded(c.CodePage, U'Ж'), c.Zhe);
        EXPECT_EQ(Encoded(c.CodePage, U'ä'), c.AUmlaut);
        EXPECT_EQ(Encoded(c.CodePage, U'\U0001F600'),
                  c.CodePage == CP_UTF8 ? "\xF0\x9F\x98\x80" : "(none)");
        if (!c.ZheBytes.empty()) {
            const Decoded zhe = DecodedFirst(c.CodePage, c.ZheBytes + "x");
            EXPECT_EQ(zhe.Length, c.ZheBytes.size());
            EXPECT_EQ(zhe.Character, U'Ж');
        }
        ASSERT_FALSE(calls.empty());
        bool toWide = false;
        for (const Call& call : calls) {
            EXPECT_EQ(call.CodePage, c.CodePage) << "the code page asked for, by its number";
            EXPECT_TRUE(AllowedByWindows(call));
            toWide = toWide || !call.ToBytes;
            if (call.ToBytes && c.CodePage != CP_UTF8) {
                EXPECT_TRUE(call.Flags & WC_NO_BEST_FIT_CHARS) << "best fit would give a stand-in";
                EXPECT_TRUE(call.UsedDefault) << "without it an unmappable character is '?'";
            }
            if (call.ToBytes && c.CodePage == CP_UTF8) {
                EXPECT_TRUE(call.Flags & WC_ERR_INVALID_CHARS);
            }
            if (!call.ToBytes) {
                EXPECT_TRUE(call.Flags & MB_ERR_INVALID_CHARS) << "else bytes read as U+FFFD";
            }
        }
        EXPECT_EQ(toWide, !c.ZheBytes.empty());
    }
}

// The arguments by themselves, as the conversion's one source of them.
TEST(ConverterArguments, AreWhatWindowsAllowsForEachCodePage) {
    for (const UINT codePage : {65001u, 1252u, 1251u, 932u, 936u, 949u, 950u, 874u, 1250u, 1253u,
                                1254u, 1255u, 1256u, 1257u, 1258u}) {
        const codepage::ConverterArguments arguments = codepage::ConverterArgumentsFor(codePage);
        EXPECT_TRUE(
            AllowedByWindows({true, codePage, arguments.ToBytesFlags,
                              arguments.DefaultChar != nullptr, arguments.ReportsUsedDefault}));
        EXPECT_TRUE(AllowedByWindows({false, codePage, arguments.ToWideFlags, false, false}));
    }
}

// UTF-8 bytes that are no character, by the standard: an overlong form, an encoded surrogate,
// a sequence cut short, a stray continuation byte.
TEST_F(Recorded, Utf8BytesThatAreNoCharacterGiveNone) {
    for (const std::string_view bytes : {"\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "\x80"}) {
        EXPECT_EQ(DecodedFirst(CP_UTF8, bytes).Length, 0u) << testing::PrintToString(bytes);
    }
    for (const Call& call : calls) {
        EXPECT_TRUE(AllowedByWindows(call));
    }
}

}  // namespace
