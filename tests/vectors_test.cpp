#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "hex.h"
#include "rc4.h"
#include "textbook_rc4.h"
#include "vectors.h"

namespace {

std::string ReadVectorFile() {
    std::ifstream file(RC4_VECTOR_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(PublishedVectors, AllMatch) {
    const auto vectors = cli::ParseVectors(ReadVectorFile());
    ASSERT_EQ(vectors.size(), 11u);
    for (const auto& v : vectors) {
        SCOPED_TRACE(testing::Message() << "record at line " << v.Line);
        const auto result = cipher::RC4Transform(v.Key, v.Input);
        ASSERT_EQ(result.OutputText.size(), v.Input.size());
        EXPECT_EQ(cli::ToHex(result.OutputText.substr(v.Offset, v.Output.size())),
                  cli::ToHex(v.Output));
    }
}

// The tests' own RC4, from which the window suites take what they expect, is RC4.
TEST(PublishedVectors, TheTestsOwnRC4MatchesThemToo) {
    const auto vectors = cli::ParseVectors(ReadVectorFile());
    ASSERT_FALSE(vectors.empty());
    for (const auto& v : vectors) {
        SCOPED_TRACE(testing::Message() << "record at line " << v.Line);
        const std::string output = textbook::RC4(v.Key, v.Input).Output;
        EXPECT_EQ(cli::ToHex(output.substr(v.Offset, v.Output.size())), cli::ToHex(v.Output));
    }
    EXPECT_EQ(textbook::Line(7), "   7");
    EXPECT_EQ(textbook::Line(255), " 255");
}

TEST(PublishedVectors, CompiledInCopyIsTheFile) {
    EXPECT_EQ(cli::BuiltInVectors(), ReadVectorFile());
}

TEST(VectorFormat, MalformedRecordsNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"Key = 01\nIn = 00\n", "line 1: record needs Key, In and Out"},
        {"# c\n\nKey = 0g\n", "line 3: bad hex in Key"},
        {"Key = 01\nKey = 02\n", "line 2: repeated Key"},
        {"Key = 01\nIv = 00\n", "line 2: unknown name 'Iv'"},
        {"Key 01\n", "line 1: expected 'Name = value'"},
        {"Key = 01\nIn = 00\nOffset = x\n", "line 3: bad or repeated Offset"},
        {"Key = 01\nIn = 00\nOut = 0000\n", "line 1: Out reaches past the end of In"},
    };
    for (const auto& [text, message] : cases) {
        try {
            cli::ParseVectors(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const cli::VectorFormatError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

}  // namespace
