// The rc4 command in-process on arbitrary arguments (split at zero bytes) and hex: a result or
// a clear error, never a crash. Standard input is what follows the first "\n\n".
#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "hex.h"
#include "require.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);

    // Hex: what parses prints back as the same digits, in lower case, without the spaces and
    // the 0x it may have.
    if (const auto bytes = cli::ParseHex(all)) {
        std::string digits(all.starts_with("0x") || all.starts_with("0X") ? all.substr(2) : all);
        std::erase(digits, ' ');
        for (char& c : digits) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        Require(cli::ToHex(*bytes) == digits);
    }

    const auto split = all.find("\n\n");
    const std::string_view argText = all.substr(0, split);
    std::istringstream in(split == std::string_view::npos ? std::string()
                                                          : std::string(all.substr(split + 2)));
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start <= argText.size()) {
        const auto end = std::min(argText.find('\0', start), argText.size());
        args.emplace_back(argText.substr(start, end - start));
        start = end + 1;
    }
    // Reading files is not what is under test, and some would block (a FIFO, /dev/stdin).
    for (const auto& arg : args) {
        if (arg.rfind("--key-file", 0) == 0) {
            return 0;
        }
    }
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int code = cli::Run(views, in, out, err);
    Require(code == cli::Done || code == cli::Refused || code == cli::Usage);
    if (code == cli::Done) {
        Require(err.str().empty());
    } else {
        // A usage error is one line; a refusal the window's line and which value it was.
        const std::string message = err.str();
        Require(out.str().empty());
        Require(!message.empty() && message.back() == '\n');
        const auto lines = std::count(message.begin(), message.end(), '\n');
        Require(lines == (code == cli::Refused ? 2 : 1));
    }
    return 0;
}
