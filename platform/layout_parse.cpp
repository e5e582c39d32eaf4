// Reads the text of a stored layout; every mistake names its line, and it knows no form, so
// that a fuzzer can feed it anything.
#include "layout_parse.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

#include "codepage.h"

namespace platform::layout {

// 'text', built by appending: gcc 12 warns falsely on "'" + std::string(...).
std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted.append(text);
    quoted.push_back('\'');
    return quoted;
}

namespace {

class Parser {
public:
    Parser(std::string_view text, std::string_view layoutName)
        : text_(text), layoutName_(layoutName) {}

    Object Parse() {
        NextLine();
        if (atEnd_) {
            Fail("the layout is empty");
        }
        Object root = ParseObject();
        NextLine();
        if (!atEnd_) {
            Fail("text after the form's final 'end'");
        }
        return root;
    }

    [[noreturn]] void Fail(const std::string& message) const {
        throw ELayoutError(std::string(layoutName_) + ":" + std::to_string(lineNumber_) + ": " +
                           message);
    }

private:
    // Moves to the next line that is neither blank nor a comment.
    void NextLine() {
        while (offset_ < text_.size()) {
            const std::size_t end = std::min(text_.find('\n', offset_), text_.size());
            std::string_view line = text_.substr(offset_, end - offset_);
            offset_ = end + 1;
            ++lineNumber_;
            const std::size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string_view::npos || line.substr(first, 2) == "//") {
                continue;
            }
            line_ = line.substr(first);
            line_ = line_.substr(0, line_.find_last_not_of(" \t\r") + 1);
            return;
        }
        atEnd_ = true;
        line_ = {};
    }

    static bool IsNameChar(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    }

    std::string Name(std::string_view text, bool dotted) const {
        const bool ok = !text.empty() && !(text[0] >= '0' && text[0] <= '9') &&
                        std::all_of(text.begin(), text.end(), [dotted](char c) {
                            return IsNameChar(c) || (dotted && c == '.');
                        });
        if (!ok) {
            Fail(Quoted(text) + " is not a name");
        }
        return std::string(text);
    }

    static std::string_view Trim(std::string_view text) {
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            return {};
        }
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    }

    Object ParseObject() {
        constexpr std::string_view Keyword = "object ";
        if (line_.substr(0, Keyword.size()) != Keyword) {
            Fail("expected 'object NAME: CLASS'");
        }
        const std::string_view rest = line_.substr(Keyword.size());
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos) {
            Fail("expected 'object NAME: CLASS'");
        }
        Object object;
        object.Line = lineNumber_;
        object.Name = Name(Trim(rest.substr(0, colon)), false);
        object.ClassName = Name(Trim(rest.substr(colon + 1)), false);
        for (;;) {
            NextLine();
            if (atEnd_) {
                Fail("'object " + object.Name + "' has no 'end'");
            }
            if (line_ == "end") {
                return object;
            }
            if (line_.substr(0, Keyword.size()) == Keyword) {
                object.Children.push_back(ParseObject());
                continue;
            }
            if (!object.Children.empty()) {
                Fail("a property after the first control; properties come first");
            }
            object.Properties.push_back(ParseProperty());
        }
    }

    Property ParseProperty() {
        const std::size_t eq = line_.find('=');
        if (eq == std::string_view::npos) {
            Fail("expected 'NAME = VALUE'");
        }
        Property property;
        property.Line = lineNumber_;
        property.Name = Name(Trim(line_.substr(0, eq)), true);
        property.Value = ParseValue(Trim(line_.substr(eq + 1)));
        return property;
    }

    PropertyValue ParseValue(std::string_view text) const {
        PropertyValue value;
        if (text.empty()) {
            Fail("a property without a value");
        }
        if (text[0] == '\'' || text[0] == '#') {
            value.Kind = PropertyValue::String;
            value.Text = ParseString(text);
        } else if (text[0] == '[') {
            if (text.back() != ']') {
                Fail("a set without its closing ']'");
            }
            value.Kind = PropertyValue::Set;
            std::string_view members = Trim(text.substr(1, text.size() - 2));
            while (!members.empty()) {
                const std::size_t comma = members.find(',');
                value.Members.push_back(Name(Trim(members.substr(0, comma)), false));
                if (comma == std::string_view::npos) {
                    break;
                }
                members = members.substr(comma + 1);
                if (Trim(members).empty()) {
                    Fail("an empty member in a set");
                }
            }
        } else if (text[0] == '-' || text[0] == '$' || (text[0] >= '0' && text[0] <= '9')) {
            value.Kind = PropertyValue::Integer;
            value.Number = ParseInteger(text);
        } else {
            value.Kind = PropertyValue::Identifier;
            value.Text = Name(text, false);
        }
        return value;
    }

    // [-][$]digits: one sign at most, before the $ of a hex number; the magnitude is read
    // unsigned, so that the smallest number is never negated from a positive one.
    long long ParseInteger(std::string_view text) const {
        if (text.empty()) {
            Fail("a number is missing");
        }
        const bool negative = text[0] == '-';
        std::string_view digits = negative ? text.substr(1) : text;
        int base = 10;
        if (!digits.empty() && digits[0] == '$') {
            base = 16;
            digits.remove_prefix(1);
        }
        unsigned long long magnitude = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
        const bool digitFirst = !digits.empty() && digits[0] != '-' && digits[0] != '+';
        if (!digitFirst || error != std::errc() || end != digits.data() + digits.size()) {
            Fail(Quoted(text) + " is not a number");
        }
        constexpr auto Largest = static_cast<unsigned long long>(LLONG_MAX);
        if (magnitude > Largest + (negative ? 1 : 0)) {
            Fail(Quoted(text) + " is out of range");
        }
        if (negative) {
            return magnitude == Largest + 1 ? LLONG_MIN : -static_cast<long long>(magnitude);
        }
        return static_cast<long long>(magnitude);
    }

    // 'quoted UTF-8'#252'more': the pieces joined, as code page bytes.
    std::string ParseString(std::string_view text) const {
        std::string bytes;
        std::size_t pos = 0;
        while (pos < text.size()) {
            if (text[pos] == '#') {
                std::size_t end = pos + 1;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
                    ++end;
                }
                const long long code = ParseInteger(text.substr(pos + 1, end - pos - 1));
                if (code > 255) {
                    std::string message(1, '#');  // appended: gcc 12 warns falsely on "#" + ...
                    message += std::to_string(code);
                    Fail(message + " is not a byte");
                }
                bytes.push_back(static_cast<char>(code));
                pos = end;
                continue;
            }
            if (text[pos] != '\'') {
                Fail("unexpected text after a string");
            }
            std::string utf8;
            for (++pos;; ++pos) {
                if (pos >= text.size()) {
                    Fail("a string without its closing quote");
                }
                if (text[pos] == '\'') {
                    if (pos + 1 < text.size() && text[pos + 1] == '\'') {
                        utf8 += '\'';
                        ++pos;
                        continue;
                    }
                    ++pos;
                    break;
                }
                utf8 += text[pos];
            }
            const auto characters = codepage::DecodeUtf8(utf8);
            if (!characters) {
                Fail("a string that is not UTF-8");
            }
            const auto encoded = codepage::Encode(*characters);
            if (encoded.Error) {
                Fail(codepage::CodePointName(encoded.Error->Character) +
                     " is not in the code page");
            }
            bytes += encoded.Bytes;
        }
        return bytes;
    }

    std::string_view text_;
    std::string_view layoutName_;
    std::size_t offset_ = 0;
    int lineNumber_ = 0;
    std::string_view line_;
    bool atEnd_ = false;
};

}  // namespace

Object Parse(std::string_view text, std::string_view layoutName) {
    return Parser(text, layoutName).Parse();
}

}  // namespace platform::layout
