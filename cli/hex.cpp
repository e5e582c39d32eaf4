#include "hex.h"

namespace cli {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::string> ParseHex(std::string_view hex) {
    if (hex.starts_with("0x") || hex.starts_with("0X")) {
        hex.remove_prefix(2);
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    std::size_t pos = 0;
    while (pos < hex.size()) {
        if (hex[pos] == ' ') {
            ++pos;
            continue;
        }
        // A pair is never split: "b bf3" is a mistake, not two bytes.
        const int high = HexDigit(hex[pos]);
        const int low = pos + 1 < hex.size() ? HexDigit(hex[pos + 1]) : -1;
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
        pos += 2;
    }
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(Digits[byte >> 4]);
        hex.push_back(Digits[byte & 0x0F]);
    }
    return hex;
}

}  // namespace cli
