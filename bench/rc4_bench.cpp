// RC4Transform against OpenSSL doing the same work: key schedule, a copy of the state, the
// keystream over the input into a fresh output string.
//
// OpenSSL's time moves with the key, ours barely does: each case draws a pool of random keys
// and inputs, and every batch of calls runs through the pool. On a machine whose cores are
// shared, absolute times move with the neighbours' load; what holds is the ratio of two codes
// timed close together. So each round times a small batch of ours and of OpenSSL's back to
// back, in alternating order, and the median of the rounds' ratios is reported with its
// spread: a round that another process interrupted is an outlier, not the result.
//
//   rc4_bench [ROUNDS]                  the table
//   rc4_bench --count ours|openssl KEY INPUT CALLS
//                                       CALLS calls on the pool, for counting instructions
#include <benchmark/benchmark.h>
#include <openssl/rc4.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "quantile.h"
#include "rc4.h"

namespace {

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

constexpr std::size_t PoolSize = 64;
constexpr int BatchCalls = 100;

struct Pool {
    std::vector<std::string> keys, inputs;
};

// The same pool on every run, for a case's lengths.
Pool MakePool(std::size_t keyLength, std::size_t inputLength) {
    std::mt19937 rng(static_cast<unsigned>(keyLength * 1000 + inputLength));
    std::uniform_int_distribution<int> byte(0, 255);
    auto bytes = [&](std::size_t n) {
        std::string s(n, '\0');
        for (char& c : s) {
            c = static_cast<char>(byte(rng));
        }
        return s;
    };
    Pool pool;
    for (std::size_t k = 0; k < PoolSize; ++k) {
        pool.keys.push_back(bytes(keyLength));
        pool.inputs.push_back(bytes(inputLength));
    }
    return pool;
}

// Runs calls calls, through the pool from entry first on; nanoseconds per call.
template <class F>
double Time(F f, const Pool& pool, std::size_t first, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < calls; ++k) {
        const std::size_t at = (first + static_cast<std::size_t>(k)) % PoolSize;
        f(pool.keys[at], pool.inputs[at]);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / calls;
}

int Count(std::string_view which, std::size_t key, std::size_t input, int calls) {
    const Pool pool = MakePool(key, input);
    Time(which == "ours" ? Ours : OpenSsl, pool, 0, calls);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string_view(argv[1]) == "--count") {
        return Count(argv[2], std::strtoul(argv[3], nullptr, 10),
                     std::strtoul(argv[4], nullptr, 10), std::atoi(argv[5]));
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 2001;
    struct Case {
        std::size_t key, input;
    };
    // The machine's load, as it was when the run began: a ratio measured beside busy
    // neighbours is read with it.
    double load[3] = {};
    if (getloadavg(load, 3) == 3) {
        std::printf("load average %.2f %.2f %.2f on %ld processors\n", load[0], load[1], load[2],
                    sysconf(_SC_NPROCESSORS_ONLN));
    }
    std::printf("%-9s %8s %8s %7s  %-11s (%d rounds of %d calls, %zu random keys a case)\n",
                "key/input", "ours ns", "OpenSSL", "ratio", "spread", rounds, BatchCalls,
                PoolSize);
    for (const Case c :
         {Case{255, 255}, Case{5, 26}, Case{25, 0}, Case{16, 1}, Case{1, 255}}) {
        const Pool pool = MakePool(c.key, c.input);
        Time(Ours, pool, 0, 10 * BatchCalls);  // warm up both
        Time(OpenSsl, pool, 0, 10 * BatchCalls);
        std::vector<double> ours, theirs, ratios;
        for (int round = 0; round < rounds; ++round) {
            const std::size_t first = static_cast<std::size_t>(round) * BatchCalls;
            double a, b;
            if (round % 2 == 0) {
                a = Time(Ours, pool, first, BatchCalls);
                b = Time(OpenSsl, pool, first, BatchCalls);
            } else {
                b = Time(OpenSsl, pool, first, BatchCalls);
                a = Time(Ours, pool, first, BatchCalls);
            }
            ours.push_back(a);
            theirs.push_back(b);
            ratios.push_back(a / b);
        }
        const std::string name = std::to_string(c.key) + "/" + std::to_string(c.input);
        // The spread is the middle half of the rounds' ratios.
        std::printf("%-9s %8.0f %8.0f %7.2f  %.2f-%.2f\n", name.c_str(), Quantile(ours, 0.5),
                    Quantile(theirs, 0.5), Quantile(ratios, 0.5), Quantile(ratios, 0.25),
                    Quantile(ratios, 0.75));
    }
    return 0;
}
