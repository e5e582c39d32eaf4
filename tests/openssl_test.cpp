// The cipher against OpenSSL, an independent implementation of the published RC4.
#include <gtest/gtest.h>
#include <openssl/rc4.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>

#include "random_bytes.h"
#include "rc4.h"

using cipher::RC4Transform;

namespace {

// The same work done by OpenSSL: the state after RC4_set_key, and RC4 over the input.
cipher::TransformResult OpenSsl(const std::string& key, const std::string& input) {
    RC4_KEY reference;
    RC4_set_key(&reference, static_cast<int>(key.size()),
                reinterpret_cast<const unsigned char*>(key.data()));
    cipher::TransformResult result;
    std::copy(std::begin(reference.data), std::end(reference.data), result.Permutation.begin());
    result.OutputText.resize(input.size());
    RC4(&reference, input.size(), reinterpret_cast<const unsigned char*>(input.data()),
        reinterpret_cast<unsigned char*>(result.OutputText.data()));
    return result;
}

// OpenSSL's RC4 is an independent implementation of the published cipher: every key length
// the program accepts, with inputs of several lengths, must agree with it byte for byte.
TEST(RC4Transform, AgreesWithOpenSslForEveryKeyLength) {
    std::mt19937 rng(1987);
    for (std::size_t keyLength = 1; keyLength <= 255; ++keyLength) {
        for (const std::size_t inputLength : {0, 1, 26, 255}) {
            SCOPED_TRACE(testing::Message() << "key " << keyLength << ", input " << inputLength);
            const std::string key = RandomBytes(rng, keyLength);
            const std::string input = RandomBytes(rng, inputLength);

            const auto expected = OpenSsl(key, input);
            const auto result = RC4Transform(key, input);
            ASSERT_EQ(result.Permutation, expected.Permutation);
            ASSERT_EQ(result.OutputText, expected.OutputText);
        }
    }
}

}  // namespace

namespace {

// The transform reads ahead and mends what a swap changed: in the key schedule when j lands
// one to three entries ahead (a ring of four, unrolled by four, which then starts afresh), in
// the keystream when j lands on the next entry (unrolled by eight). Every such case, at every
// unroll position, must meet OpenSSL's result; keys are searched until each has come up.
TEST(RC4Transform, AgreesWithOpenSslWhereTheReadAheadIsPatched) {
    std::mt19937 rng(2026);
    bool schedule[4][3] = {};  // [i % 4][j - i - 1]
    bool keystream[8] = {};    // [(i - 1) % 8] with j == i + 1
    auto covered = [&] {
        for (const auto& row : schedule) {
            for (const bool hit : row) {
                if (!hit) {
                    return false;
                }
            }
        }
        for (const bool hit : keystream) {
            if (!hit) {
                return false;
            }
        }
        return true;
    };
    int keys = 0;
    for (; keys < 100000 && !covered(); ++keys) {
        const std::string key = RandomBytes(rng, 1 + rng() % 255);
        const std::string input = RandomBytes(rng, 255);
        // Where the plain algorithm's j lands, step by step.
        std::array<std::uint8_t, 256> S;
        std::iota(S.begin(), S.end(), 0);
        std::uint8_t j = 0;
        for (int i = 0; i < 256; ++i) {
            j = static_cast<std::uint8_t>(j + S[i] +
                                          static_cast<std::uint8_t>(key[i % key.size()]));
            const int ahead = (j - i - 1) & 0xFF;
            if (ahead < 3) {
                schedule[i % 4][ahead] = true;
            }
            std::swap(S[i], S[j]);
        }
        std::uint8_t i = 0;
        j = 0;
        for (std::size_t n = 0; n < input.size(); ++n) {
            ++i;
            j = static_cast<std::uint8_t>(j + S[i]);
            if (j == static_cast<std::uint8_t>(i + 1)) {
                keystream[(i - 1) % 8] = true;
            }
            std::swap(S[i], S[j]);
        }

        const auto expected = OpenSsl(key, input);
        const auto result = RC4Transform(key, input);
        ASSERT_EQ(result.Permutation, expected.Permutation) << "key " << keys;
        ASSERT_EQ(result.OutputText, expected.OutputText) << "key " << keys;
    }
    EXPECT_TRUE(covered()) << "not every patched case came up in " << keys << " keys";
}

}  // namespace
