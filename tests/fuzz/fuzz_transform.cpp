// RC4Transform on arbitrary key and input bytes. The first two bytes choose the key length
// (0..511), the key follows, the input is the rest: lengths on both sides of every limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "rc4.h"
#include "require.h"

#include <openssl/rc4.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t wanted = data[0] | (data[1] & 1u) << 8;
    const auto* bytes = reinterpret_cast<const char*>(data + 2);
    const std::size_t left = size - 2;
    const std::size_t keyLength = std::min(wanted, left);
    const std::string key(bytes, keyLength);
    const std::string input(bytes + keyLength, left - keyLength);

    const bool refused = input.size() > 255 || key.size() > 255 || key.empty();
    cipher::TransformResult result;
    try {
        result = cipher::RC4Transform(key, input);
    } catch (const cipher::ERangeError&) {
        Require(refused);
        return 0;
    }
    Require(!refused);
    Require(result.OutputText.size() == input.size());

    auto sorted = result.Permutation;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        Require(sorted[k] == k);
    }
    Require(cipher::RC4Transform(key, result.OutputText).OutputText == input);

    RC4_KEY reference;
    RC4_set_key(&reference, static_cast<int>(key.size()),
                reinterpret_cast<const unsigned char*>(key.data()));
    for (std::size_t k = 0; k < 256; ++k) {
        Require(result.Permutation[k] == reference.data[k]);
    }
    std::string output(input.size(), '\0');
    RC4(&reference, input.size(), reinterpret_cast<const unsigned char*>(input.data()),
        reinterpret_cast<unsigned char*>(output.data()));
    Require(output == result.OutputText);
    return 0;
}
