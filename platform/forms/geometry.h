// The layer's values for how things look and where they stand: colours and the roles of the
// system's colours, fonts and their scaling to a screen, rectangles, cursors and borders.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// 0x00BBGGRR, or a system colour: the high bit set and the system's colour index below.
using TColor = std::uint32_t;
constexpr TColor ColorOf(int red, int green, int blue) {
    return static_cast<TColor>(red | green << 8 | blue << 16);
}
constexpr TColor clBlack = ColorOf(0, 0, 0);
constexpr TColor clGreen = ColorOf(0, 128, 0);
constexpr TColor clNavy = ColorOf(0, 0, 128);
constexpr TColor clBlue = ColorOf(0, 0, 255);
constexpr TColor clYellow = ColorOf(255, 255, 0);
constexpr TColor clWhite = ColorOf(255, 255, 255);
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr bool IsSystemColor(TColor color) {
    return (color & clSystemColor) != 0;
}

// What a system colour is for: each of the system's numbered entries stands for one of these,
// and a backend shows the role in its own colours.
enum class TSystemColor {
    Window,          // a field's background
    WindowText,      // text on it
    ButtonFace,      // a form's and a button's face
    ButtonText,      // text on it
    Highlight,       // a selection's background
    HighlightText,   // text on it
    GrayText,        // text of what cannot be used
    InfoBackground,  // a hint's background
    InfoText,        // text on it
    Link,            // a link's text
};

// The role of a system colour's entry; an entry the table lacks is the button face for a
// background and window text for a text, so that a text never takes a background's colour.
TSystemColor SystemColorRole(TColor color, bool text);
constexpr int RedOf(TColor color) {
    return static_cast<int>(color & 0xFF);
}
constexpr int GreenOf(TColor color) {
    return static_cast<int>(color >> 8 & 0xFF);
}
constexpr int BlueOf(TColor color) {
    return static_cast<int>(color >> 16 & 0xFF);
}

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (const TFontStyle style : styles) {
            bits_ |= style;
        }
    }
    static constexpr TFontStyles FromBits(unsigned bits) {
        TFontStyles styles;
        styles.bits_ = bits;
        return styles;
    }
    constexpr bool Contains(TFontStyle style) const { return (bits_ & style) != 0; }
    constexpr bool operator==(const TFontStyles&) const = default;

private:
    unsigned bits_ = 0;
};

enum class TFontCharset { Ansi, Default };

// Sizes are in the layer's logical pixels, 96 to the inch (a point is 4/3 of one); a backend
// scales them to the screen.
constexpr int LogicalPixelsPerInch = 96;

// number * numerator / denominator, rounded half away from zero as Windows' MulDiv rounds: the
// one rounding rule for every coordinate and font height the layer scales.
int RoundedMulDiv(int number, int numerator, int denominator);

struct TFont {
    std::string Name = "MS Sans Serif";
    // Negative: the character height in pixels, without internal leading; positive: points.
    int Height = -11;
    TFontStyles Style;
    TColor Color = clWindowText;
    TFontCharset Charset = TFontCharset::Default;
    // The size SetSize was given where Height had to round it, so that a screen's height
    // comes from the points themselves; no longer used once Height is set otherwise.
    int Points = 0;

    int Size() const;          // in points, rounded
    void SetSize(int points);  // sets Height and Points
    bool operator==(const TFont&) const = default;
};

// The font a system that lacks the named one shows in its place, with the same metrics; empty
// where there is none to name.
std::string_view FontStandIn(std::string_view name);

// The character height in pixels on a screen of pixelsPerInch, positive: a size given in points
// is converted once (14 points at 120 to the inch are 23 pixels, where Height's 19 scaled would
// give 24).
int ScreenHeight(const TFont& font, int pixelsPerInch);


struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TRect&) const = default;
};

// For test frameworks and messages: "(left, top) width x height".
std::string ToString(const TRect& rect);

enum TCursor : int { crDefault = 0, crHandPoint = -21 };
enum TBorderStyle { bsSingle, bsSizeable };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
// Where a form stands when first shown: as designed, centred on the screen, or beside the main
// form, so that the two can be compared.
enum TPosition { poDesigned, poScreenCenter, poBesideMainForm };

}  // namespace platform
