// RC4Transform against OpenSSL doing the same work: key schedule, a copy of the state, the
// keystream over the input into a fresh output string.
//
// On a machine whose cores are shared, absolute times move with the neighbours' load, for
// minutes at a time. What holds is the ratio of two codes timed close together: each round
// times ours and OpenSSL's back to back (in alternating order), the ratio is taken per round,
// and the median of the rounds' ratios is reported.
#include <benchmark/benchmark.h>
#include <openssl/rc4.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rc4.h"

namespace {

std::string Bytes(std::size_t length, char seed) {
    std::string s(length, '\0');
    for (std::size_t k = 0; k < length; ++k) {
        s[k] = static_cast<char>(seed + 31 * k);
    }
    return s;
}

void Ours(const std::string& key, const std::string& input) {
    auto result = cipher::RC4Transform(key, input);
    benchmark::DoNotOptimize(result);
}

void OpenSsl(const std::string& key, const std::string& input) {
    cipher::TransformResult result;
    RC4_KEY rc4;
    RC4_set_key(&rc4, static_cast<int>(key.size()),
                reinterpret_cast<const unsigned char*>(key.data()));
    std::copy(std::begin(rc4.data), std::end(rc4.data), result.Permutation.begin());
    result.OutputText.resize(input.size());
    RC4(&rc4, input.size(), reinterpret_cast<const unsigned char*>(input.data()),
        reinterpret_cast<unsigned char*>(result.OutputText.data()));
    benchmark::DoNotOptimize(result);
}

// Nanoseconds per call over a batch.
template <class F>
double Time(F f, const std::string& key, const std::string& input, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < calls; ++k) {
        f(key, input);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / calls;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 201;
    constexpr int Calls = 2000;
    struct Case {
        std::size_t key, input;
    };
    std::printf("%-12s %10s %10s %8s   (medians of %d rounds of %d calls each)\n", "key/input",
                "ours ns", "OpenSSL ns", "ratio", rounds, Calls);
    for (const Case c : {Case{255, 255}, Case{5, 26}, Case{25, 0}}) {
        const std::string key = Bytes(c.key, 'k');
        const std::string input = Bytes(c.input, 'i');
        Time(Ours, key, input, Calls);  // warm up both
        Time(OpenSsl, key, input, Calls);
        std::vector<double> ours, theirs, ratios;
        for (int round = 0; round < rounds; ++round) {
            double a, b;
            if (round % 2 == 0) {
                a = Time(Ours, key, input, Calls);
                b = Time(OpenSsl, key, input, Calls);
            } else {
                b = Time(OpenSsl, key, input, Calls);
                a = Time(Ours, key, input, Calls);
            }
            ours.push_back(a);
            theirs.push_back(b);
            ratios.push_back(a / b);
        }
        const std::string name = std::to_string(c.key) + "/" + std::to_string(c.input);
        std::printf("%-12s %10.0f %10.0f %8.2f\n", name.c_str(), Median(ours), Median(theirs),
                    Median(ratios));
    }
    return 0;
}
