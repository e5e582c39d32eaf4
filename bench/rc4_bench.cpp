// RC4Transform against OpenSSL doing the same work: key schedule, a copy of the state, the
// keystream over the input into a fresh output string.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "rc4.h"

#include <openssl/rc4.h>

namespace {

std::string Bytes(std::size_t length, char seed) {
    std::string s(length, '\0');
    for (std::size_t k = 0; k < length; ++k) {
        s[k] = static_cast<char>(seed + 31 * k);
    }
    return s;
}

void Arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"key", "input"})->Args({255, 255})->Args({5, 26})->Args({25, 0});
}

void BM_RC4Transform(benchmark::State& state) {
    const std::string key = Bytes(static_cast<std::size_t>(state.range(0)), 'k');
    const std::string input = Bytes(static_cast<std::size_t>(state.range(1)), 'i');
    for (auto _ : state) {
        auto result = cipher::RC4Transform(key, input);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RC4Transform)->Apply(Arguments);

void BM_OpenSSL(benchmark::State& state) {
    const std::string key = Bytes(static_cast<std::size_t>(state.range(0)), 'k');
    const std::string input = Bytes(static_cast<std::size_t>(state.range(1)), 'i');
    for (auto _ : state) {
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
}
BENCHMARK(BM_OpenSSL)->Apply(Arguments);

}  // namespace

BENCHMARK_MAIN();
