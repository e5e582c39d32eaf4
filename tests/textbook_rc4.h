// RC4 as its definition reads, the tests' own: what the window, the step view and the command
// must show comes from here, never from the program's cipher. Checked against the published
// vectors in vectors_test.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace textbook {

using State = std::array<int, 256>;

// One byte's step: the indices after it (S[i] and S[j] exchanged), t = S[i] + S[j] and k = S[t].
struct Step {
    int I, J, T, K;
};

struct Run {
    std::vector<State> States;  // S after 0, 1, ... exchanges: 256 of the key schedule, then one a byte
    std::vector<int> ScheduleJ;  // j after each exchange of the key schedule
    std::vector<Step> Steps;     // one for each byte of data
    std::vector<int> Keystream;
    std::string Output;                             // the data XOR the keystream
    const State& Permutation() const { return States[256]; }  // right after the key schedule
};

// The key schedule, then for each byte of data: i = i + 1, j = j + S[i], swap, k = S[S[i] + S[j]].
inline Run RC4(std::string_view key, std::string_view data) {
    Run run;
    State s;
    for (int k = 0; k < 256; ++k) {
        s[k] = k;
    }
    run.States.push_back(s);
    int j = 0;
    for (int i = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) % 256;
        std::swap(s[i], s[j]);
        run.ScheduleJ.push_back(j);
        run.States.push_back(s);
    }
    int i = 0;
    j = 0;
    for (const char byte : data) {
        i = (i + 1) % 256;
        j = (j + s[i]) % 256;
        std::swap(s[i], s[j]);
        const int t = (s[i] + s[j]) % 256;
        const int k = s[t];
        run.Steps.push_back({i, j, t, k});
        run.Keystream.push_back(k);
        run.Output.push_back(static_cast<char>(static_cast<unsigned char>(byte) ^ k));
        run.States.push_back(s);
    }
    return run;
}

// The list's line for an entry: its value in decimal, right-aligned in four characters.
inline std::string Line(int value) {
    std::string digits = std::to_string(value);
    return std::string(4 - digits.size(), ' ') + digits;
}

}  // namespace textbook
