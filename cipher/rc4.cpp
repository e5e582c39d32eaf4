#include "rc4.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace cipher {

namespace {

// Both lengths live in 8-bit unsigned counters.
constexpr std::size_t MaxLength = 255;

using Bytes256 = std::array<std::uint8_t, 256>;

// Entry k is the key byte at position k mod key length. Copying whole runs of the key avoids a
// division per entry; the key is known to be 1..255 bytes here.
Bytes256 ExpandKey(const std::string& Key) {
    Bytes256 ExpandedKey;
    std::size_t filled = 0;
    while (filled < ExpandedKey.size()) {
        const std::size_t run = std::min(Key.size(), ExpandedKey.size() - filled);
        std::memcpy(ExpandedKey.data() + filled, Key.data(), run);
        filled += run;
    }
    return ExpandedKey;
}

}  // namespace

ERangeError::ERangeError() : std::range_error("Fehler bei Bereichsprüfung") {}

TransformResult RC4Transform(std::string Key, std::string Input) {
    // Every refusal comes before any result exists: the caller sees all or nothing.
    if (Input.size() > MaxLength) {
        throw ERangeError();
    }
    if (Key.size() > MaxLength) {
        throw ERangeError();
    }
    // An empty key has no first byte to expand from.
    if (Key.empty()) {
        throw ERangeError();
    }

    const Bytes256 ExpandedKey = ExpandKey(Key);

    // S holds bytes; it is kept in 32-bit words because byte-sized loads and stores of a table
    // this busy cost measurably more on common processors.
    std::array<std::uint32_t, 256> S;
    for (std::uint32_t k = 0; k < S.size(); ++k) {
        S[k] = k;
    }

    // Key scheduling: for i = 0..255, j = j + S[i] + ExpandedKey[i], then swap S[i] and S[j].
    // x is S[i]. It is read a step early, before the swap's stores, so the processor need not
    // wait for them; the swap changes S[i + 1] only when j == i + 1, and then to x.
    std::uint32_t j = 0;
    std::uint32_t x = S[0];
    for (std::uint32_t i = 0; i < 256; ++i) {
        j = (j + x + ExpandedKey[i]) & 0xFF;
        const std::uint32_t next = i + 1 < 256 ? S[i + 1] : 0;
        S[i] = S[j];
        S[j] = x;
        x = j == i + 1 ? x : next;
    }

    TransformResult result;
    std::copy(S.begin(), S.end(), result.Permutation.begin());

    // Keystream, combined in place: the input was taken by value, so its buffer becomes the
    // output without another allocation.
    std::uint32_t i = 0;
    j = 0;
    auto keystreamByte = [&]() -> std::uint8_t {
        i = (i + 1) & 0xFF;
        const std::uint32_t si = S[i];
        j = (j + si) & 0xFF;
        const std::uint32_t sj = S[j];
        S[i] = sj;
        S[j] = si;
        return static_cast<std::uint8_t>(S[(si + sj) & 0xFF]);
    };
    char* data = Input.data();
    const std::size_t length = Input.size();
    std::size_t pos = 0;
    // Eight bytes at a time: one load and one store of the text per eight keystream bytes.
    for (; pos + 8 <= length; pos += 8) {
        std::uint8_t keystream[8];
        for (std::uint8_t& k : keystream) {
            k = keystreamByte();
        }
        std::uint64_t block, key;
        std::memcpy(&block, data + pos, 8);
        std::memcpy(&key, keystream, 8);
        block ^= key;
        std::memcpy(data + pos, &block, 8);
    }
    for (; pos < length; ++pos) {
        data[pos] = static_cast<char>(static_cast<std::uint8_t>(data[pos]) ^ keystreamByte());
    }
    result.OutputText = std::move(Input);
    return result;
}

std::string PermutationLine(std::uint8_t Value) {
    std::string line(4, ' ');
    std::size_t pos = line.size();
    do {
        line[--pos] = static_cast<char>('0' + Value % 10);
        Value /= 10;
    } while (Value != 0);
    return line;
}

}  // namespace cipher
