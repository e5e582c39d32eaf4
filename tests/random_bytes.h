// Test data from a seeded generator.
#pragma once

#include <random>
#include <string>

inline std::string RandomBytes(std::mt19937& rng, std::size_t length) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s(length, '\0');
    for (char& c : s) {
        c = static_cast<char>(byte(rng));
    }
    return s;
}
