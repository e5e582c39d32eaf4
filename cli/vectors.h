// Reader for the plain Key/In/Out hex test-vector format (see tests/vectors/rc4.txt).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct TestVector {
    int Line;            // where the record starts, for messages
    std::string Key;     // bytes
    std::string Input;   // bytes
    std::string Output;  // bytes expected from Offset on
    std::size_t Offset;
};

class VectorFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws VectorFormatError naming the line of the first malformed entry.
std::vector<TestVector> ParseVectors(std::string_view text);

// The published vectors, compiled into the program.
std::string_view BuiltInVectors();

}  // namespace cli
