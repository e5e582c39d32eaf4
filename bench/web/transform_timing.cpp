// RC4Transform's time per call on the benchmark's cases, with nothing but the standard library,
// so that the same program runs natively and as WebAssembly and the two can be compared.
// Prints one line a case: "KEY/TEXT NANOSECONDS", the median of 21 rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "rc4.h"

int main() {
    const std::pair<int, int> cases[] = {{255, 255}, {5, 26}, {25, 0}, {16, 1}};
    std::mt19937 random(20261230);  // the same keys on every run and system
    std::size_t sink = 0;
    for (const auto& [keyLength, textLength] : cases) {
        std::vector<std::string> keys(64);
        for (std::string& key : keys) {
            for (int k = 0; k < keyLength; ++k) {
                key.push_back(static_cast<char>(1 + random() % 255));
            }
        }
        const std::string text(static_cast<std::size_t>(textLength), 'x');
        std::vector<double> rounds;
        constexpr int Calls = 2000;
        for (int round = 0; round < 21; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (int call = 0; call < Calls; ++call) {
                sink += cipher::RC4Transform(keys[call % keys.size()], text).Permutation[0];
            }
            const std::chrono::duration<double, std::nano> took =
                std::chrono::steady_clock::now() - start;
            rounds.push_back(took.count() / Calls);
        }
        std::nth_element(rounds.begin(), rounds.begin() + 10, rounds.end());
        std::printf("%d/%d %.0f\n", keyLength, textLength, rounds[10]);
    }
    return sink == 0xFFFFFFFF ? 1 : 0;  // keeps the calls from being optimised away
}
