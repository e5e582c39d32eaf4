#include "codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// glibc's CP1252 table, as an independent reference for the assigned positions.
std::optional<char32_t> IconvCp1252(std::uint8_t byte) {
    iconv_t cd = iconv_open("UTF-32LE", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = 4;
    const std::size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

TEST(CodePage, AllBytesRoundTrip) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    const std::u32string text = codepage::Decode(bytes);
    ASSERT_EQ(text.size(), 256u);
    const auto back = codepage::Encode(text);
    EXPECT_FALSE(back.Error.has_value());
    EXPECT_EQ(back.Bytes, bytes);
}

TEST(CodePage, AgreesWithWindows1252) {
    const std::uint8_t unassigned[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char32_t mine = codepage::ToUnicode(byte);
        if (std::find(std::begin(unassigned), std::end(unassigned), byte) != std::end(unassigned)) {
            EXPECT_EQ(mine, static_cast<char32_t>(byte)) << "byte " << b;
            continue;
        }
        const auto reference = IconvCp1252(byte);
        ASSERT_TRUE(reference.has_value()) << "iconv lacks CP1252 byte " << b;
        EXPECT_EQ(mine, *reference) << "byte " << b;
    }
    EXPECT_EQ(codepage::ToUnicode(0x80), U'€');
    EXPECT_EQ(codepage::ToUnicode(0xFC), U'ü');
}

TEST(CodePage, ReportsTheFirstCharacterOutsideIt) {
    struct Case {
        std::u32string text;
        std::size_t position;
        char32_t character;
        std::string before;
    };
    const Case cases[] = {
        {U"ab\u4E2Dc\u4E2E", 2, U'\u4E2D', "ab"},
        {U"\U0001F511", 0, U'\U0001F511', ""},
        {U"x\u0080", 1, U'\u0080', "x"},  // a C1 control that the code page puts elsewhere
        {U"\u20AC\u0100", 1, U'\u0100', "\x80"},
    };
    for (const auto& c : cases) {
        const auto encoded = codepage::Encode(c.text);
        ASSERT_TRUE(encoded.Error.has_value());
        EXPECT_EQ(encoded.Error->Position, c.position);
        EXPECT_EQ(encoded.Error->Character, c.character);
        EXPECT_EQ(encoded.Bytes, c.before);
    }
    EXPECT_EQ(codepage::CodePointName(U'\u4E2D'), "U+4E2D");
    EXPECT_EQ(codepage::CodePointName(U'\U0001F511'), "U+1F511");
}

}  // namespace
