// The text of a stored layout, a plain-text form description in the style of form files, read
// into its objects and their properties:
//
//   object RC4: TRC4
//     Caption = 'RC4 Codierung'
//     Font.Style = [fsBold]
//     object Start: TButton
//       OnClick = StartClick
//     end
//   end
//
// Strings are quoted with ' (a doubled '' stands for one), written in UTF-8, and may be joined
// with #n for the code page's byte n; numbers are decimal or $hex, with one sign before them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A mistake in a stored layout; the message names the line.
class ELayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace layout {

struct PropertyValue {
    enum Kind { Integer, String, Identifier, Set } Kind = Integer;
    long long Number = 0;
    std::string Text;  // String: code page bytes; Identifier: the name
    std::vector<std::string> Members;
};

struct Property {
    std::string Name;
    PropertyValue Value;
    int Line = 0;
};

struct Object {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<Property> Properties;
    std::vector<Object> Children;
};

// Throws ELayoutError, naming the line, for text that is no layout.
Object Parse(std::string_view text, std::string_view layoutName);

// 'text', for messages.
std::string Quoted(std::string_view text);

}  // namespace layout

}  // namespace platform
