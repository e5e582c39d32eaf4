#include "rc4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "random_bytes.h"

using cipher::ERangeError;
using cipher::PermutationLine;
using cipher::RC4Transform;

namespace {

using What = ERangeError::What;

// Which check refuses, in the transform's order: the input's length, then the key's.
struct Lengths {
    std::size_t key;
    std::size_t input;
    std::optional<What> refusal;
};

// gtest would print the struct's bytes, padding included.
void PrintTo(const Lengths& lengths, std::ostream* out) {
    static constexpr const char* Names[] = {"input too long", "key too long", "key empty"};
    *out << "key " << lengths.key << ", input " << lengths.input << ", "
         << (lengths.refusal ? Names[static_cast<int>(*lengths.refusal)] : "accepted");
}

class LengthLimits : public testing::TestWithParam<Lengths> {};

TEST_P(LengthLimits, RefusesExactlyWhatDoesNotFitAnEightBitCounter) {
    const auto [keyLength, inputLength, refusal] = GetParam();
    const std::string key(keyLength, 'k');
    const std::string input(inputLength, 'x');
    if (refusal) {
        try {
            RC4Transform(key, input);
            FAIL() << "accepted";
        } catch (const ERangeError& e) {
            EXPECT_STREQ(e.what(), "Fehler bei Bereichsprüfung");
            EXPECT_EQ(e.Reason(), *refusal);
        }
    } else {
        const auto result = RC4Transform(key, input);
        EXPECT_EQ(result.OutputText.size(), inputLength);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, LengthLimits,
    testing::Values(Lengths{1, 0, {}}, Lengths{1, 255, {}}, Lengths{255, 0, {}},
                    Lengths{255, 255, {}}, Lengths{0, 0, What::KeyEmpty},
                    Lengths{0, 10, What::KeyEmpty}, Lengths{256, 10, What::KeyTooLong},
                    Lengths{1000, 0, What::KeyTooLong}, Lengths{5, 256, What::InputTooLong},
                    Lengths{0, 256, What::InputTooLong}, Lengths{256, 256, What::InputTooLong}),
    [](const testing::TestParamInfo<Lengths>& info) {
        return "key" + std::to_string(info.param.key) + "_input" + std::to_string(info.param.input);
    });

TEST(RC4Transform, RefusalIsARangeError) {
    EXPECT_THROW(RC4Transform("", "x"), std::range_error);
}

TEST(RC4Transform, PermutationIsAPermutationAndDependsOnTheKeyAlone) {
    std::mt19937 rng(7);
    for (const std::size_t keyLength : {1, 2, 5, 128, 255}) {
        const std::string key = RandomBytes(rng, keyLength);
        const auto first = RC4Transform(key, "");
        auto sorted = first.Permutation;
        std::sort(sorted.begin(), sorted.end());
        std::array<std::uint8_t, 256> identity;
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_EQ(sorted, identity) << "key length " << keyLength;

        EXPECT_EQ(RC4Transform(key, RandomBytes(rng, 255)).Permutation, first.Permutation);
        EXPECT_TRUE(first.OutputText.empty());
    }
}

// The key is used cyclically, so a key and the same key repeated are one key.
TEST(RC4Transform, RepeatedKeyIsTheSameKey) {
    const std::string input = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const std::string& key :
         {std::string("x"), std::string("Key"), std::string("\0\xff", 2)}) {
        std::string repeated;
        while (repeated.size() + key.size() <= 255) {
            repeated += key;
        }
        const auto once = RC4Transform(key, input);
        const auto many = RC4Transform(repeated, input);
        EXPECT_EQ(once.Permutation, many.Permutation) << repeated.size();
        EXPECT_EQ(once.OutputText, many.OutputText);
    }
}

TEST(RC4Transform, DecryptingGivesTheInputBackForEveryByteValue) {
    std::mt19937 rng(42);
    std::string input(255, '\0');
    std::iota(input.begin(), input.end(), 0);  // 0..254, including 0 and 128..254
    for (int round = 0; round < 20; ++round) {
        const std::string key = RandomBytes(rng, 1 + round * 12);
        const auto encrypted = RC4Transform(key, input);
        ASSERT_EQ(encrypted.OutputText.size(), input.size());
        EXPECT_NE(encrypted.OutputText, input);
        EXPECT_EQ(RC4Transform(key, encrypted.OutputText).OutputText, input);
    }
}

TEST(RC4Transform, NothingCarriesOverBetweenCalls) {
    const auto first = RC4Transform("Kleine Probe mit Zeichen!", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    RC4Transform("other key", std::string(255, 'z'));
    const auto second = RC4Transform("Kleine Probe mit Zeichen!", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(first.Permutation, second.Permutation);
    EXPECT_EQ(first.OutputText, second.OutputText);
}

TEST(PermutationLine, RightAlignsTheDecimalValueInFourCharacters) {
    const std::pair<int, const char*> cases[] = {{0, "   0"},  {7, "   7"},   {10, "  10"},
                                                 {99, "  99"}, {100, " 100"}, {255, " 255"}};
    for (const auto& [value, line] : cases) {
        EXPECT_EQ(PermutationLine(static_cast<std::uint8_t>(value)), line);
    }
}

}  // namespace

namespace {

// The traced run is the algorithm as it reads: its swaps rebuild the permutation, its output
// bytes are the output, and it agrees with the plain transform on every key length.
TEST(RC4TransformTraced, StepsRebuildTheResultAndAgreeWithThePlainRun) {
    std::mt19937 rng(12);
    for (std::size_t keyLength = 1; keyLength <= 255; ++keyLength) {
        SCOPED_TRACE(keyLength);
        const std::string key = RandomBytes(rng, keyLength);
        const std::string input = RandomBytes(rng, keyLength % 2 == 0 ? 255 : keyLength % 40);
        std::array<std::uint8_t, 256> S;
        std::iota(S.begin(), S.end(), 0);
        std::string outputs;
        int scheduleSteps = 0;
        const cipher::TraceSteps steps{
            [&](const cipher::ScheduleStep& s) {
                EXPECT_EQ(s.I, scheduleSteps++);
                EXPECT_EQ(s.Key, static_cast<std::uint8_t>(key[s.I % key.size()]));
                EXPECT_EQ(S[s.I], s.SI);
                EXPECT_EQ(S[s.J], s.SJ);
                std::swap(S[s.I], S[s.J]);
            },
            [&](const cipher::KeystreamStep& s) {
                EXPECT_EQ(s.T, static_cast<std::uint8_t>(s.SI + s.SJ));
                EXPECT_EQ(s.Out, s.In ^ s.K);
                EXPECT_EQ(s.In, static_cast<std::uint8_t>(input[outputs.size()]));
                outputs.push_back(static_cast<char>(s.Out));
            }};
        const auto traced = cipher::RC4TransformTraced(key, input, steps);
        const auto plain = RC4Transform(key, input);
        EXPECT_EQ(scheduleSteps, 256);
        EXPECT_EQ(S, plain.Permutation);  // the last key-schedule state
        EXPECT_EQ(outputs, plain.OutputText);
        EXPECT_EQ(traced.Permutation, plain.Permutation);
        EXPECT_EQ(traced.OutputText, plain.OutputText);
    }
    // Refused as the plain run is, before any step.
    bool stepped = false;
    const cipher::TraceSteps any{[&](const cipher::ScheduleStep&) { stepped = true; },
                                 [&](const cipher::KeystreamStep&) { stepped = true; }};
    EXPECT_THROW(cipher::RC4TransformTraced("", "x", any), ERangeError);
    EXPECT_THROW(cipher::RC4TransformTraced("k", std::string(256, 'x'), any), ERangeError);
    EXPECT_FALSE(stepped);
}

}  // namespace
