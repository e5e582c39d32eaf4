#include "vectors.h"

#include <charconv>
#include <optional>

#include "hex.h"

namespace cli {

namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

struct Draft {
    int line = 0;
    std::optional<std::string> key, input, output;
    std::optional<std::size_t> offset;
};

[[noreturn]] void Fail(int line, const std::string& what) {
    throw VectorFormatError("line " + std::to_string(line) + ": " + what);
}

void Finish(Draft& draft, std::vector<TestVector>& vectors) {
    if (draft.line == 0) {
        return;
    }
    if (!draft.key || !draft.input || !draft.output) {
        Fail(draft.line, "record needs Key, In and Out");
    }
    const std::size_t offset = draft.offset.value_or(0);
    if (offset + draft.output->size() > draft.input->size()) {
        Fail(draft.line, "Out reaches past the end of In");
    }
    vectors.push_back({draft.line, *draft.key, *draft.input, *draft.output, offset});
    draft = {};
}

}  // namespace

std::vector<TestVector> ParseVectors(std::string_view text) {
    std::vector<TestVector> vectors;
    Draft draft;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;

        if (line.empty()) {
            Finish(draft, vectors);
            continue;
        }
        if (line.front() == '#') {
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            Fail(lineNumber, "expected 'Name = value'");
        }
        const std::string_view name = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        if (draft.line == 0) {
            draft.line = lineNumber;
        }

        if (name == "Offset") {
            std::size_t offset = 0;
            const auto [ptr, ec] =
                std::from_chars(value.data(), value.data() + value.size(), offset);
            if (ec != std::errc{} || ptr != value.data() + value.size() || draft.offset) {
                Fail(lineNumber, "bad or repeated Offset");
            }
            draft.offset = offset;
            continue;
        }
        std::optional<std::string>* field = name == "Key"   ? &draft.key
                                            : name == "In"  ? &draft.input
                                            : name == "Out" ? &draft.output
                                                            : nullptr;
        if (field == nullptr) {
            Fail(lineNumber, "unknown name '" + std::string(name) + "'");
        }
        if (field->has_value()) {
            Fail(lineNumber, "repeated " + std::string(name));
        }
        *field = ParseHex(value);
        if (!field->has_value()) {
            Fail(lineNumber, "bad hex in " + std::string(name));
        }
    }
    Finish(draft, vectors);
    return vectors;
}

}  // namespace cli
