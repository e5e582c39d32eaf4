// RC4 stream cipher: key scheduling (KSA) followed by the keystream generator (PRGA),
// with nothing discarded and nothing added. Encrypting and decrypting are the same call.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace cipher {

struct TransformResult {
    std::array<std::uint8_t, 256> Permutation;  // S right after key scheduling, entry 0 first
    std::string OutputText;                     // byte string, as long as the input
};

// Raised when the key or the input does not fit the 8-bit length counters. The message is the
// same for every case; Reason() says which check refused, for whoever wants to explain it.
class ERangeError : public std::range_error {
public:
    enum class What { InputTooLong, KeyTooLong, KeyEmpty };
    explicit ERangeError(What reason);
    What Reason() const noexcept { return reason_; }

private:
    What reason_;
};

// The longest key and the longest input, in bytes: both lengths live in 8-bit counters.
inline constexpr std::size_t MaxLength = 255;

// Key: 1..255 bytes; Input: 0..255 bytes. Both are byte strings, never interpreted as characters.
// Refuses with ERangeError before computing anything; otherwise never fails.
TransformResult RC4Transform(std::string Key, std::string Input);

// The algorithm step by step, for learners: what one key-scheduling step and one keystream
// step saw. Values are the state's entries, indices and bytes, all 0..255.
struct ScheduleStep {
    std::uint8_t I;    // i
    std::uint8_t Key;  // ExpandedKey[i]
    std::uint8_t J;    // j after the step
    std::uint8_t SI;   // S[i] before the swap
    std::uint8_t SJ;   // S[j] before the swap
};
struct KeystreamStep {
    std::uint8_t I, J;
    std::uint8_t SI, SJ;  // S[i] and S[j] after the swap
    std::uint8_t T;       // (S[i] + S[j]) mod 256
    std::uint8_t K;       // the keystream byte S[t]
    std::uint8_t In, Out;
};
struct TraceSteps {
    std::function<void(const ScheduleStep&)> OnSchedule;
    std::function<void(const KeystreamStep&)> OnKeystream;
};

// RC4Transform written as the algorithm reads, reporting every step; the same checks, the
// same result. The plain transform does not pay for it.
TransformResult RC4TransformTraced(std::string Key, std::string Input, const TraceSteps& Steps);

// One entry of the permutation as a 4-character, right-aligned decimal line: "   7", " 255".
std::string PermutationLine(std::uint8_t Value);

}  // namespace cipher
