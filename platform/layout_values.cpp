// A stored layout's property values as the form takes them: each of the kind its property
// needs and in the range that means something, coordinates and pixel heights scaled from the
// layout's resolution. Every mistake names its line.
#include "layout_values.h"

#include <climits>
#include <cstdint>
#include <string>

namespace platform {

using layout::Property;
using layout::PropertyValue;

namespace {

const std::map<std::string, TColor, std::less<>> Colors = {
    {"clBlack", clBlack},   {"clGreen", clGreen},           {"clNavy", clNavy},
    {"clBlue", clBlue},     {"clYellow", clYellow},         {"clWhite", clWhite},
    {"clWindow", clWindow}, {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace},
};

}  // namespace

void PropertyValues::Fail(int line, const std::string& message) const {
    throw ELayoutError(std::string(layoutName_) + ":" + std::to_string(line) + ": " + message);
}

void PropertyValues::Unknown(const Property& property, const std::string& className) const {
    Fail(property.Line, "unknown property '" + property.Name + "' of " + className);
}

long long PropertyValues::Integer(const Property& property) const {
    if (property.Value.Kind != PropertyValue::Integer) {
        Fail(property.Line, property.Name + " takes a number");
    }
    return property.Value.Number;
}

// A number that must lie in [lowest, highest] to mean anything here.
int PropertyValues::Ranged(const Property& property, long long lowest, long long highest) const {
    const long long value = Integer(property);
    if (value < lowest || value > highest) {
        Fail(property.Line, property.Name + " is out of range (" + std::to_string(lowest) +
                                " to " + std::to_string(highest) + ")");
    }
    return static_cast<int>(value);
}

int PropertyValues::Coordinate(const Property& property) const {
    const long long value = Ranged(property, -32768, 32767);
    return RoundedMulDiv(static_cast<int>(value), LogicalPixelsPerInch, pixelsPerInch_);
}

const std::string& PropertyValues::String(const Property& property) const {
    if (property.Value.Kind != PropertyValue::String) {
        Fail(property.Line, property.Name + " takes a quoted string");
    }
    return property.Value.Text;
}

bool PropertyValues::Boolean(const Property& property) const {
    return Named<bool>(property, {{"True", true}, {"False", false}});
}

TColor PropertyValues::Color(const Property& property) const {
    if (property.Value.Kind == PropertyValue::Integer) {
        // 32 bits, written signed or not: system colours are negative as signed numbers.
        const long long value = property.Value.Number;
        if (value < INT32_MIN || value > static_cast<long long>(UINT32_MAX)) {
            Fail(property.Line, property.Name + " is out of range");
        }
        return static_cast<TColor>(static_cast<std::uint32_t>(value));
    }
    return Named(property, Colors);
}

// Font.Name and the like; false when the property is not a font's.
bool PropertyValues::FontProperty(const Property& property, TFont& font) const {
    if (property.Name == "Font.Name") {
        font.Name = String(property);
    } else if (property.Name == "Font.Height") {
        // Pixels are the layout's, scaled like the coordinates; points are points anywhere.
        const int height = Ranged(property, -32768, 32767);
        font.Height =
            height > 0 ? height : RoundedMulDiv(height, LogicalPixelsPerInch, pixelsPerInch_);
        font.Points = 0;
    } else if (property.Name == "Font.Color") {
        font.Color = Color(property);
    } else if (property.Name == "Font.Charset") {
        font.Charset = Named<TFontCharset>(
            property,
            {{"DEFAULT_CHARSET", TFontCharset::Default}, {"ANSI_CHARSET", TFontCharset::Ansi}});
    } else if (property.Name == "Font.Style") {
        const unsigned bits = SetOf<TFontStyle>(property, {{"fsBold", fsBold},
                                                           {"fsItalic", fsItalic},
                                                           {"fsUnderline", fsUnderline},
                                                           {"fsStrikeOut", fsStrikeOut}});
        font.Style = TFontStyles::FromBits(bits);
    } else {
        return false;
    }
    return true;
}

}  // namespace platform
