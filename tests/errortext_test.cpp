#include "errortext.h"

#include <gtest/gtest.h>
#include <string_view>
#include <utility>

#include "codepage.h"

TEST(ShownMessage, AppendsAFullStopOnlyAfterCharactersAboveIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Fehler bei Bereichsprüfung", "Fehler bei Bereichsprüfung."},
        {"Fertig.", "Fertig."},
        {"Fertig!", "Fertig!"},       // '!' comes before '.'
        {"Wirklich?", "Wirklich?."},  // '?' comes after it
        {"Größe 5", "Größe 5."},
        {"schön", "schön."},  // a non-ASCII last character is above '.'
        {"", ""},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(platform::ShownMessage(message), shown);
    }
}

// The one UTF-8 decoder refuses what is not well-formed: overlong forms, surrogates, code points
// past U+10FFFF, and cut sequences.
TEST(DecodeUtf8, RefusesWhatIsNotWellFormed) {
    for (const char* bad : {"\xc0\xaf", "\xc1\xbf", "\xe0\x80\xaf", "\xf0\x80\x80\xaf",
                            "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80"}) {
        EXPECT_FALSE(codepage::DecodeUtf8(bad).has_value()) << bad;
    }
    EXPECT_EQ(codepage::DecodeUtf8("\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80"),
              std::u32string(U"\u00fc\u20ac\U0001F600"));
}

// Replacing loses one character for each ill-formed part, never the text around it: the cases
// are the Unicode Standard's own (chapter 3, "U+FFFD Substitution of Maximal Subparts").
TEST(DecodeUtf8, ReplacesEachIllFormedPartByOneCharacter) {
    const std::pair<std::string_view, std::u32string_view> cases[] = {
        {"\xc3\xbc\xff", U"\u00fc?"},
        {"a\xf1\x80\x80\xe1\x80\xc2\x62\x80\x63\x80\xbf\x64", U"a???b?c??d"},
        {"\xc0\xaf", U"??"},  // overlong: neither byte begins a character
        {"\xe0\x80\xaf", U"???"},
        {"\xed\xa0\x80x", U"???x"},     // a surrogate
        {"\xf4\x90\x80\x80", U"????"},  // past U+10FFFF
        {"\xe2\x82", U"?"},             // cut at the end: one part
        {"\xf0\x9f\x98!", U"?!"},
        {"ok \xe2\x82\xac", U"ok \u20ac"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(codepage::DecodeUtf8Replacing(bytes, U'?'), text) << bytes;
    }
}
