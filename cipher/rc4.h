// RC4 stream cipher: key scheduling (KSA) followed by the keystream generator (PRGA),
// with nothing discarded and nothing added. Encrypting and decrypting are the same call.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace cipher {

struct TransformResult {
    std::array<std::uint8_t, 256> Permutation;  // S right after key scheduling, entry 0 first
    std::string OutputText;                     // byte string, as long as the input
};

// Raised when the key or the input does not fit the 8-bit length counters.
class ERangeError : public std::range_error {
public:
    ERangeError();
};

// Key: 1..255 bytes; Input: 0..255 bytes. Both are byte strings, never interpreted as characters.
// Refuses with ERangeError before computing anything; otherwise never fails.
TransformResult RC4Transform(std::string Key, std::string Input);

// One entry of the permutation as a 4-character, right-aligned decimal line: "   7", " 255".
std::string PermutationLine(std::uint8_t Value);

}  // namespace cipher
