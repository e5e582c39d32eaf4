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
