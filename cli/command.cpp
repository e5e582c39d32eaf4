#include "command.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>

#include "codepage.h"
#include "errortext.h"
#include "formats.h"
#include "help.h"
#include "hex.h"
#include "operands.h"
#include "quoting.h"
#include "rc4.h"
#include "terminal.h"
#include "vectors.h"

#ifndef RC4_VERSION
#define RC4_VERSION "unknown"
#endif

namespace cli {

namespace {

#ifdef _WIN32
constexpr std::string_view EndOfInput = "Ctrl+Z and Enter";
#else
constexpr std::string_view EndOfInput = "Ctrl+D";
#endif

// What a refusal was about, in the transform's own order of checks.
std::string RefusalReason(cipher::ERangeError::What reason) {
    const std::string limit = std::to_string(cipher::MaxLength);
    switch (reason) {
        case cipher::ERangeError::What::InputTooLong:
            return "the text has more than " + limit + " bytes; a text has 0 to " + limit;
        case cipher::ERangeError::What::KeyTooLong:
            return "the key has more than " + limit + " bytes; a key has 1 to " + limit;
        case cipher::ERangeError::What::KeyEmpty:
            break;
    }
    return "the key has 0 bytes; a key has 1 to " + limit;
}

}  // namespace

Options ParseArguments(const std::vector<std::string_view>& args) {
    Options options;
    bool optionsEnded = false;
    bool trace = false;
    bool traceHex = false;
    bool json = false;
    bool formatGiven = false;  // --trace-format alone asks for the trace too
    bool outputGiven = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        std::string_view arg = args[k];
        // A stray argument may be a key typed in the wrong place: named by position only.
        if (optionsEnded || arg.substr(0, 2) != "--") {
            throw UsageError("argument " + std::to_string(k + 1) +
                             " is not an option; the command takes options only (see rc4 --help)");
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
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
            outputGiven = true;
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
        } else if (name == "--permutation" || name == "--permutation-table") {
            bool on = false;
            flag(on);
            options.Permutation =
                name == "--permutation" ? PermutationForm::Lines : PermutationForm::Table;
        } else if (name == "--force") {
            flag(options.Force);
        } else if (name == "--trace") {
            flag(trace);
        } else if (name == "--trace-hex") {
            flag(traceHex);
        } else if (name == "--trace-format") {
            const std::string format = value();
            if (format != "text" && format != "json") {
                throw UsageError("--trace-format takes text or json, not " + Quoted(format));
            }
            json = format == "json";
            formatGiven = true;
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
    if (json) {
        // JSON lines stay JSON lines: decimal numbers, and the result as an object too.
        if (traceHex) {
            throw UsageError(
                "--trace-hex does not go with --trace-format json, whose numbers "
                "are decimal");
        }
        if (outputGiven && options.Output != OutputMode::Hex) {
            throw UsageError(
                "--output raw or text does not go with --trace-format json, which "
                "gives the result in hex");
        }
        options.Trace = TraceFormat::Json;
    } else if (traceHex) {
        options.Trace = TraceFormat::Hex;
    } else if (trace || formatGiven) {
        options.Trace = TraceFormat::Text;
    }
    if (!options.Help && !options.Version && !options.SelfTest &&
        options.Key.Kind == Source::None) {
        throw UsageError("a key is needed: --key, --key-hex or --key-file (see rc4 --help)");
    }
    return options;
}

namespace {

// Output is written only after everything has succeeded; a stream that could not take it
// all is a failure to report, not a success.
int Written(std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        err << "rc4: cannot write the output\n";
        return Failed;
    }
    return Done;
}

}  // namespace

int Run(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out,
        std::ostream& err, Terminals terminals) {
    try {
        const Options options = ParseArguments(args);
        // As compressors do: binary bytes on a terminal are commands to it, not output.
        if (options.Output == OutputMode::Raw && terminals.Out && !options.Force) {
            throw UsageError(
                "--output raw: standard output is a terminal, which would act on the bytes; "
                "redirect it to a file or a pipe, use --output hex, or add --force");
        }
        if (options.Help) {
            out << HelpPage();
            return Written(out, err);
        }
        if (options.Version) {
            out << "rc4 " << RC4_VERSION << '\n';
            return Written(out, err);
        }
        if (options.SelfTest) {
            const int status = SelfTest(BuiltInVectors(), out);
            const int written = Written(out, err);
            return written != Done ? written : status;
        }

        std::string key = OperandBytes(options.Key, "--key", true);
        // The transform's own check, before any text is read: a key it refuses is refused at
        // once, not after standard input ends.
        cipher::RC4Transform(key, std::string());
        std::string text;
        if (options.Text.Kind == Source::None) {
            if (terminals.In) {
                err << "rc4: reading the text from standard input; end it with " << EndOfInput
                    << " (a newline typed before it is part of the text)" << std::endl;
            }
            text = ReadAtMost(in);
            if (in.bad()) {
                err << "rc4: cannot read standard input\n";
                return Failed;
            }
        } else {
            text = OperandBytes(options.Text, "--text", false);
        }

        Tracer tracer(options.Trace);
        const auto result =
            options.Trace == TraceFormat::None
                ? cipher::RC4Transform(std::move(key), std::move(text))
                : cipher::RC4TransformTraced(std::move(key), std::move(text), tracer.Steps());
        std::string printed = tracer.Text();
        if (options.Trace == TraceFormat::Json) {
            if (options.Permutation != PermutationForm::None) {
                printed += JsonPermutation(result.Permutation);
            }
            out << printed << JsonResult(result.OutputText);
            return Written(out, err);
        }
        if (!printed.empty()) {
            // After the trace's blocks the state would pass for the state after the keystream.
            printed += '\n';
            if (options.Permutation != PermutationForm::None) {
                printed += "permutation after key scheduling:\n";
            }
        }
        if (options.Permutation == PermutationForm::Lines) {
            printed += PermutationBlock(result.Permutation);
        } else if (options.Permutation == PermutationForm::Table) {
            printed += PermutationTable(result.Permutation);
        }
        printed += FormatOutput(result.OutputText, options.Output, terminals.Out);
        out << printed;
        return Written(out, err);
    } catch (const cipher::ERangeError& e) {
        // The window's message first, as scripts look for it; then what was out of range.
        err << ForTerminal(platform::ShownMessage(e.what())) << '\n'
            << "rc4: " << RefusalReason(e.Reason()) << '\n';
        return Refused;
    } catch (const UsageError& e) {
        err << "rc4: " << e.what() << '\n';
        return Usage;
    } catch (const std::exception& e) {
        err << "rc4: " << ForTerminal(e.what()) << '\n';
        return Failed;
    } catch (...) {
        err << "rc4: an unexpected failure\n";
        return Failed;
    }
}

}  // namespace cli
