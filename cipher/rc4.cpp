#include "rc4.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

namespace cipher {

namespace {

// S in bytes, with eight bytes of padding that let reads run ahead of index 255 without a
// wrap; what such a read finds there is never used.
// Indices into it are std::size_t: an unsigned 32-bit one must wrap, which keeps the compiler
// from folding i + 1 and the like into the address of a load.
using State = std::array<std::uint8_t, 256 + 8>;

constexpr State Identity = [] {
    State s{};
    for (std::size_t k = 0; k < 256; ++k) {
        s[k] = static_cast<std::uint8_t>(k);
    }
    return s;
}();

// Step 3. Entry k is the key byte at position k mod key length: the key once, then the filled
// prefix doubled onto its own end (its length stays a multiple of the key's), sixteen bytes at
// a time; the array's tail past 256 takes what the last block carries over. For a key shorter
// than sixteen bytes a block overlaps its own source, hence memmove.
using Expanded = std::array<std::uint8_t, 256 + 16>;

Expanded ExpandKey(const std::string& Key) {
    Expanded ExpandedKey;
    std::memcpy(ExpandedKey.data(), Key.data(), Key.size());
    std::size_t filled = Key.size();
    while (filled < 256) {
        const std::size_t run = std::min(filled, 256 - filled);
        for (std::size_t k = 0; k < run; k += 16) {
            std::memmove(ExpandedKey.data() + filled + k, ExpandedKey.data() + k, 16);
        }
        filled += run;
    }
    return ExpandedKey;
}

// One step of the key schedule, for i = base + k, with x = S[i]; x then takes S[i + 4], read
// after this step's stores so that it sees them. Whether the swap landed in the ring: on one of
// the next three entries, which the caller holds from earlier reads. j is a running sum, masked
// only where it indexes, so that the mask stays off the chain from one step to the next.
// minusBase is -base: with it the test on (at - i - 1) mod 256 is one addition. Near the end the
// test also holds for an entry past the wrap; ending the run there is merely unneeded.
[[gnu::always_inline]] inline bool ScheduleStep(State& S, const std::uint8_t* ExpandedKey,
                                                std::size_t base, std::uint32_t minusBase,
                                                std::uint32_t k, std::uint32_t& j,
                                                std::uint32_t& x) {
    const std::size_t i = base + k;
    j += x + ExpandedKey[i];
    const std::size_t at = j & 0xFF;
    const std::uint32_t y = S[at];
    S[i] = static_cast<std::uint8_t>(y);
    S[at] = static_cast<std::uint8_t>(x);
    x = S[i + 4];
    return static_cast<std::uint8_t>(j + minusBase - k - 1) < 3;
}

// Step 5 from step i on: for i = 0..255, j = j + S[i] + ExpandedKey[i], then S[i] and S[j]
// change places. The next four entries are held in a ring, so that a step's addition need not
// wait for the previous step's stores. A swap that lands in the ring (about once in 85 steps)
// ends the run, and the schedule goes on from the next step: one step at a time up to a multiple
// of four, then a ring read afresh. Going on by a call, where a jump back into the loop took the
// ring again in place, leaves the ring's registers fixed; that merge had cost a register copy a
// step. Its own function, not inlined into the transform: inlined, it ran 5 to 8 percent slower.
[[gnu::noinline]] void ScheduleKey(State& S, const std::uint8_t* ExpandedKey, std::size_t i,
                                   std::uint32_t j) {
    for (; i % 4 != 0; ++i) {  // each entry read after the stores before it: no ring
        std::uint32_t x = S[i];
        ScheduleStep(S, ExpandedKey, i, 0, 0, j, x);
    }
    if (i == 256) {
        return;
    }
    std::uint32_t a = S[i], b = S[i + 1], c = S[i + 2], d = S[i + 3];
    auto minusBase = static_cast<std::uint32_t>(-i);
    std::size_t base = i;
    // The next step is counted from minusBase: from base, which the loop moves on early in the
    // block, it cost another copy.
    do {
        if (ScheduleStep(S, ExpandedKey, base, minusBase, 0, j, a)) [[unlikely]] {
            return ScheduleKey(S, ExpandedKey, static_cast<std::uint32_t>(-minusBase) + 1, j);
        }
        if (ScheduleStep(S, ExpandedKey, base, minusBase, 1, j, b)) [[unlikely]] {
            return ScheduleKey(S, ExpandedKey, static_cast<std::uint32_t>(-minusBase) + 2, j);
        }
        if (ScheduleStep(S, ExpandedKey, base, minusBase, 2, j, c)) [[unlikely]] {
            return ScheduleKey(S, ExpandedKey, static_cast<std::uint32_t>(-minusBase) + 3, j);
        }
        if (ScheduleStep(S, ExpandedKey, base, minusBase, 3, j, d)) [[unlikely]] {
            return ScheduleKey(S, ExpandedKey, static_cast<std::uint32_t>(-minusBase) + 4, j);
        }
        base += 4;
        minusBase -= 4;
    } while (base != 256);
}

// The entry again, after the stores: called, not inlined, so that the compiler keeps the rare
// fix-up below a branch instead of a conditional move on the chain of j.
[[gnu::noinline]] std::uint32_t Reread(const State& S, std::size_t i) {
    return S[i];
}

// One keystream byte for i, with si = S[i] read ahead. It reads the next entry before its own
// stores; the swap changed that entry exactly when it read the same value (S is a permutation).
// A branch, rarely taken and well predicted, keeps that fix-up off the chain of j.
[[gnu::always_inline]] inline std::uint64_t KeystreamByte(State& S, std::size_t i,
                                                          std::uint32_t& j, std::uint32_t& si) {
    j += si;
    const std::size_t at = j & 0xFF;
    const std::uint32_t sj = S[at];
    std::uint32_t next = S[i + 1];
    S[i] = static_cast<std::uint8_t>(sj);
    S[at] = static_cast<std::uint8_t>(si);
    const std::uint64_t k = S[(si + sj) & 0xFF];
    if (sj == next) [[unlikely]] {
        next = Reread(S, i + 1);
    }
    si = next;
    return k;
}

// Step 7 over the text, in place. For at most 255 bytes i never wraps, so S[i] and S[i + 1]
// are fixed offsets in a loop unrolled by eight; eight keystream bytes become one 64-bit word,
// combined with the text by one load, XOR and store.
[[gnu::noinline]] void Combine(State& S, char* data, std::size_t length) {
    std::uint32_t j = 0;
    std::uint32_t si = S[1];
    std::size_t pos = 0;
    // Where the word's first byte is its lowest, the gather below meets the text in order.
    constexpr bool wordAtATime = std::endian::native == std::endian::little;
    for (; wordAtATime && pos + 8 <= length; pos += 8) {
        const std::size_t i = pos + 1;
        std::uint64_t key = KeystreamByte(S, i, j, si);
        key |= KeystreamByte(S, i + 1, j, si) << 8;
        key |= KeystreamByte(S, i + 2, j, si) << 16;
        key |= KeystreamByte(S, i + 3, j, si) << 24;
        key |= KeystreamByte(S, i + 4, j, si) << 32;
        key |= KeystreamByte(S, i + 5, j, si) << 40;
        key |= KeystreamByte(S, i + 6, j, si) << 48;
        key |= KeystreamByte(S, i + 7, j, si) << 56;
        std::uint64_t block;
        std::memcpy(&block, data + pos, 8);
        block ^= key;
        std::memcpy(data + pos, &block, 8);
    }
    for (; pos < length; ++pos) {
        const std::size_t i = pos + 1;
        data[pos] = static_cast<char>(static_cast<std::uint8_t>(data[pos]) ^
                                      static_cast<std::uint8_t>(KeystreamByte(S, i, j, si)));
    }
}

}  // namespace

ERangeError::ERangeError(What reason)
    : std::range_error("Fehler bei Bereichsprüfung"), reason_(reason) {}

namespace {

// Steps 1 to 3's refusals: every one comes before any result exists, so the caller sees all or
// nothing. An empty key has no first byte to expand from.
void CheckLengths(const std::string& Key, const std::string& Input) {
    if (Input.size() > MaxLength) {
        throw ERangeError(ERangeError::What::InputTooLong);
    }
    if (Key.size() > MaxLength) {
        throw ERangeError(ERangeError::What::KeyTooLong);
    }
    if (Key.empty()) {
        throw ERangeError(ERangeError::What::KeyEmpty);
    }
}

}  // namespace

TransformResult RC4Transform(std::string Key, std::string Input) {
    CheckLengths(Key, Input);
    const Expanded ExpandedKey = ExpandKey(Key);

    // Step 4: the identity, copied from a table. The padding is cleared on its own: copied with
    // the rest, it compiled to a string store over the whole state before the copy.
    State S;
    std::memcpy(S.data(), Identity.data(), 256);
    std::memset(S.data() + 256, 0, S.size() - 256);

    ScheduleKey(S, ExpandedKey.data(), 0, 0);

    // Step 6: the permutation, as key scheduling left it.
    TransformResult result;
    std::copy_n(S.begin(), result.Permutation.size(), result.Permutation.begin());

    // Steps 7 and 8, in the input's own buffer: it was taken by value, so it becomes the
    // output without another allocation.
    Combine(S, Input.data(), Input.size());
    result.OutputText = std::move(Input);
    return result;
}

TransformResult RC4TransformTraced(std::string Key, std::string Input, const TraceSteps& Steps) {
    CheckLengths(Key, Input);
    const Expanded ExpandedKey = ExpandKey(Key);
    std::array<std::uint8_t, 256> S;
    for (int k = 0; k < 256; ++k) {
        S[k] = static_cast<std::uint8_t>(k);
    }
    std::uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<std::uint8_t>(j + S[i] + ExpandedKey[i]);
        if (Steps.OnSchedule) {
            Steps.OnSchedule({static_cast<std::uint8_t>(i), ExpandedKey[i], j, S[i], S[j]});
        }
        std::swap(S[i], S[j]);
    }
    TransformResult result;
    result.Permutation = S;
    result.OutputText = std::move(Input);
    std::uint8_t i = 0;
    j = 0;
    for (char& c : result.OutputText) {
        i = static_cast<std::uint8_t>(i + 1);
        j = static_cast<std::uint8_t>(j + S[i]);
        std::swap(S[i], S[j]);
        const auto t = static_cast<std::uint8_t>(S[i] + S[j]);
        const auto in = static_cast<std::uint8_t>(c);
        const auto out = static_cast<std::uint8_t>(in ^ S[t]);
        if (Steps.OnKeystream) {
            Steps.OnKeystream({i, j, S[i], S[j], t, S[t], in, out});
        }
        c = static_cast<char>(out);
    }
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
