// Reading the bytes of an operand; OperandBytes itself is declared in command.h.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace cli {

// One byte past the longest key or text is enough for the transform to refuse; reading no
// further keeps an endless source such as /dev/zero from filling memory.
inline constexpr std::size_t ReadLimit = 256;

// Up to ReadLimit bytes of in.
std::string ReadAtMost(std::istream& in);

}  // namespace cli
