// The code page codec on arbitrary bytes, and on arbitrary code points (four bytes each).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "codepage.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every byte string decodes, and encodes back to itself.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u32string text = codepage::Decode(bytes);
    Require(text.size() == bytes.size());
    const auto back = codepage::Encode(text);
    Require(!back.Error && back.Bytes == bytes);

    // Any text either encodes and decodes to itself, or names its first unmappable character.
    std::u32string points(size / 4, U'\0');
    std::memcpy(points.data(), data, points.size() * 4);
    const auto encoded = codepage::Encode(points);
    if (encoded.Error) {
        const auto& e = *encoded.Error;
        Require(e.Position < points.size() && points[e.Position] == e.Character);
        Require(!codepage::ToByte(e.Character));
        Require(encoded.Bytes.size() == e.Position);
        Require(codepage::Decode(encoded.Bytes) == points.substr(0, e.Position));
        Require(codepage::CodePointName(e.Character).rfind("U+", 0) == 0);
    } else {
        Require(codepage::Decode(encoded.Bytes) == points);
    }
    return 0;
}
