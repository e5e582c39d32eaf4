#include "command.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "codepage.h"
#include "errortext.h"
#include "hex.h"
#include "rc4.h"
#include "terminal.h"
#include "vectors.h"

#ifndef RC4_VERSION
#define RC4_VERSION "unknown"
#endif

namespace cli {

namespace {

constexpr std::string_view HelpText =
    R"(Usage: rc4 KEY [TEXT] [--output hex|raw|text] [--permutation]
       rc4 --self-test | --help | --version

Encrypts or decrypts TEXT with RC4 under KEY (the same operation does both) and prints the result.
Key and text are byte strings of Windows-1252: key 1 to 255 bytes, text 0 to 255 bytes.

KEY, one of:
  --key TEXT         the key as text in the terminal's encoding
  --key-hex HEX      the key as hex bytes
  --key-file FILE    the key as the bytes of FILE; use this for keys that should not stand
                     in the shell's history or the process list
TEXT, one of (default: the bytes of standard input):
  --text TEXT        the text in the terminal's encoding
  --text-hex HEX     the text as hex bytes

  --output hex       lower-case hex on one line (default)
  --output raw       the bytes as they are
  --output text      the bytes as Windows-1252 text, in the terminal's encoding
  --permutation      first print the RC4 state after key scheduling, 16 entries a line
  --self-test        check the transform against the published test vectors
  --help, --version

Exit status: 0 done, 1 refused (a length out of range), 2 a usage error.
RC4 is broken; this tool is for learning and checking, not for protecting data.
)";

constexpr std::string_view CodePageName = "Windows-1252";

// An argument as it may appear inside a one-line message: in quotes, control characters escaped.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char Digits[] = "0123456789abcdef";
            quoted += "\\x";
            quoted += Digits[byte >> 4];
            quoted += Digits[byte & 0x0F];
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// One byte past the longest key or text is enough for the transform to refuse; reading no
// further keeps an endless source such as /dev/zero from filling memory.
constexpr std::size_t ReadLimit = 256;

std::string ReadAtMost(std::istream& in) {
    std::string bytes(ReadLimit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string ReadFile(const std::string& path, std::string_view optionName) {
    std::error_code ignored;
    // A folder opens like a file here and then reads as empty: it would pass for an empty key.
    const bool folder = std::filesystem::is_directory(path, ignored);
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    if (file && !folder) {
        bytes = ReadAtMost(file);
    }
    if (folder || !file.is_open() || file.bad() || (file.fail() && !file.eof())) {
        throw UsageError(std::string(optionName) + ": cannot read " + Quoted(path));
    }
    return bytes;
}

std::string PermutationBlock(const std::array<std::uint8_t, 256>& permutation) {
    std::string block;
    for (std::size_t k = 0; k < permutation.size(); ++k) {
        block += cipher::PermutationLine(permutation[k]);
        if (k % 16 == 15) {
            block += '\n';
        }
    }
    return block;
}

std::string FormatOutput(const std::string& bytes, OutputMode mode) {
    switch (mode) {
        case OutputMode::Raw:
            return bytes;
        case OutputMode::Text: {
            char32_t bad = 0;
            const auto text = ToLocale(codepage::Decode(bytes), &bad);
            if (!text) {
                throw UsageError("--output text: the output holds " + codepage::CodePointName(bad) +
                                 ", which the terminal's encoding cannot show; use --output hex");
            }
            return *text + '\n';
        }
        case OutputMode::Hex:
            break;
    }
    return ToHex(bytes) + '\n';
}

int SelfTest(std::ostream& out) {
    int passed = 0;
    int failed = 0;
    std::ostringstream report;
    for (const TestVector& v : ParseVectors(BuiltInVectors())) {
        const auto result = cipher::RC4Transform(v.Key, v.Input);
        const bool ok = result.OutputText.substr(v.Offset, v.Output.size()) == v.Output;
        (ok ? passed : failed) += 1;
        report << (ok ? "ok   " : "FAIL ") << "key " << ToHex(v.Key) << ", " << v.Input.size()
               << " bytes in, bytes " << v.Offset << ".." << v.Offset + v.Output.size() - 1
               << " compared\n";
    }
    report << passed << " passed, " << failed << " failed\n";
    out << report.str();
    return failed == 0 ? Done : Refused;
}

}  // namespace

Options ParseArguments(const std::vector<std::string_view>& args) {
    Options options;
    for (std::size_t k = 0; k < args.size(); ++k) {
        std::string_view arg = args[k];
        if (arg.substr(0, 2) != "--") {
            throw UsageError("unexpected argument " + Quoted(arg) + " (see rc4 --help)");
        }
        // Never echo what follows '=': it may be the key.
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const std::string nameText(name);
        auto value = [&]() -> std::string {
            if (inlineValue) {
                return std::string(*inlineValue);
            }
            if (k + 1 >= args.size()) {
                throw UsageError(nameText + " needs a value");
            }
            return std::string(args[++k]);
        };
        auto flag = [&](bool& target) {
            if (inlineValue) {
                throw UsageError(nameText + " takes no value");
            }
            target = true;
        };
        auto operand = [&](Operand& target, Source kind, std::string_view what) {
            if (target.Kind != Source::None) {
                throw UsageError("give the " + std::string(what) + " only once");
            }
            target = {kind, value()};
        };

        if (name == "--key") {
            operand(options.Key, Source::Text, "key");
        } else if (name == "--key-hex") {
            operand(options.Key, Source::Hex, "key");
        } else if (name == "--key-file") {
            operand(options.Key, Source::File, "key");
        } else if (name == "--text") {
            operand(options.Text, Source::Text, "text");
        } else if (name == "--text-hex") {
            operand(options.Text, Source::Hex, "text");
        } else if (name == "--output") {
            const std::string mode = value();
            if (mode == "hex") {
                options.Output = OutputMode::Hex;
            } else if (mode == "raw") {
                options.Output = OutputMode::Raw;
            } else if (mode == "text") {
                options.Output = OutputMode::Text;
            } else {
                throw UsageError("--output takes hex, raw or text, not " + Quoted(mode));
            }
        } else if (name == "--permutation") {
            flag(options.Permutation);
        } else if (name == "--self-test") {
            flag(options.SelfTest);
        } else if (name == "--help") {
            flag(options.Help);
        } else if (name == "--version") {
            flag(options.Version);
        } else {
            throw UsageError("unknown option " + Quoted(nameText) + " (see rc4 --help)");
        }
    }
    if (!options.Help && !options.Version && !options.SelfTest &&
        options.Key.Kind == Source::None) {
        throw UsageError("a key is needed: --key, --key-hex or --key-file (see rc4 --help)");
    }
    return options;
}

std::string OperandBytes(const Operand& operand, std::string_view optionName, bool secret) {
    const std::string name(optionName);
    switch (operand.Kind) {
        case Source::Hex: {
            auto bytes = ParseHex(operand.Value);
            if (!bytes) {
                throw UsageError(name + "-hex: not a string of hex byte pairs");
            }
            return *bytes;
        }
        case Source::File:
            return ReadFile(operand.Value, name + "-file");
        case Source::Text: {
            const auto text = FromLocale(operand.Value);
            if (!text) {
                throw UsageError(name + ": not valid text in the terminal's encoding");
            }
            auto encoded = codepage::Encode(*text);
            if (encoded.Error) {
                const auto& e = *encoded.Error;
                std::string which = "character " + std::to_string(e.Position + 1);
                // A key's characters stay unnamed: they are part of the secret.
                if (!secret) {
                    char32_t unused = 0;
                    // C1 controls are named only by number: a terminal may act on them.
                    const auto shown = e.Character < 0xA0
                                           ? std::nullopt
                                           : ToLocale(std::u32string(1, e.Character), &unused);
                    which += " (" + (shown ? "'" + *shown + "' " : std::string()) +
                             codepage::CodePointName(e.Character) + ")";
                }
                throw UsageError(name + ": " + which + " is not in code page " +
                                 std::string(CodePageName));
            }
            return std::move(encoded.Bytes);
        }
        case Source::None:
            break;
    }
    return {};
}

int Run(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    try {
        const Options options = ParseArguments(args);
        if (options.Help) {
            out << HelpText;
            return Done;
        }
        if (options.Version) {
            out << "rc4 " << RC4_VERSION << '\n';
            return Done;
        }
        if (options.SelfTest) {
            return SelfTest(out);
        }

        std::string key = OperandBytes(options.Key, "--key", true);
        std::string text = options.Text.Kind == Source::None
                               ? ReadAtMost(in)
                               : OperandBytes(options.Text, "--text", false);

        const auto result = cipher::RC4Transform(std::move(key), std::move(text));

        std::string printed;
        if (options.Permutation) {
            printed += PermutationBlock(result.Permutation);
        }
        printed += FormatOutput(result.OutputText, options.Output);
        out << printed << std::flush;
        return Done;
    } catch (const cipher::ERangeError& e) {
        err << platform::ShownMessage(e.what()) << '\n';
        return Refused;
    } catch (const UsageError& e) {
        err << "rc4: " << e.what() << '\n';
        return Usage;
    }
}

}  // namespace cli
