// The cipher against OpenSSL, an independent implementation of the published RC4.
#include <gtest/gtest.h>
#include <openssl/rc4.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "random_bytes.h"
#include "rc4.h"

using cipher::RC4Transform;

namespace {

// OpenSSL's RC4 is an independent implementation of the published cipher: every key length
// the program accepts, with inputs of several lengths, must agree with it byte for byte.
TEST(RC4Transform, AgreesWithOpenSslForEveryKeyLength) {
    std::mt19937 rng(1987);
    for (std::size_t keyLength = 1; keyLength <= 255; ++keyLength) {
        for (const std::size_t inputLength : {0, 1, 26, 255}) {
            SCOPED_TRACE(testing::Message() << "key " << keyLength << ", input " << inputLength);
            const std::string key = RandomBytes(rng, keyLength);
            const std::string input = RandomBytes(rng, inputLength);

            RC4_KEY reference;
            RC4_set_key(&reference, static_cast<int>(key.size()),
                        reinterpret_cast<const unsigned char*>(key.data()));
            std::array<std::uint8_t, 256> permutation;
            std::copy(std::begin(reference.data), std::end(reference.data), permutation.begin());
            std::string output(input.size(), '\0');
            RC4(&reference, input.size(), reinterpret_cast<const unsigned char*>(input.data()),
                reinterpret_cast<unsigned char*>(output.data()));

            const auto result = RC4Transform(key, input);
            ASSERT_EQ(result.Permutation, permutation);
            ASSERT_EQ(result.OutputText, output);
        }
    }
}

}  // namespace
