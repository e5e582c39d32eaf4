// How the layer's colours, fonts and rectangles become a backend's: system colour roles, the
// stand-in fonts, rounding and scaling.
#include "forms/geometry.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "backend.h"
#include "forms/internal.h"

namespace platform {

backend::Color PeerColor(TColor color, bool text) {
    backend::Color shown;
    if (IsSystemColor(color)) {
        shown.System = true;
        shown.Role = SystemColorRole(color, text);
        shown.Index = static_cast<int>(color & 0xFF);
    } else {
        shown.Red = RedOf(color);
        shown.Green = GreenOf(color);
        shown.Blue = BlueOf(color);
    }
    return shown;
}

backend::Font PeerFont(const TFont& font) {
    const std::string name = FixedToUtf8(font.Name);
    const std::string standIn =
        Lacking(backend::TRule::FontStandIns) ? std::string() : std::string(FontStandIn(name));
    return {name,
            standIn,
            ScreenHeight(font, TheApplicationPeer().PixelsPerInch()),
            font.Style,
            PeerColor(font.Color, true),
            font.Charset};
}

TRect Scaled(const TRect& r) {
    return {TControl::Scaled(r.Left), TControl::Scaled(r.Top), TControl::Scaled(r.Width),
            TControl::Scaled(r.Height)};
}

namespace {

namespace {

int PixelsOfPoints(int points, int pixelsPerInch) {
    return RoundedMulDiv(points, pixelsPerInch, 72);
}

}  // namespace

}  // namespace

TSystemColor SystemColorRole(TColor color, bool text) {
    using enum TSystemColor;
    // By the system's numbers, 0 (the scroll bar) to 30 (the menu bar); 25 has no entry.
    static constexpr TSystemColor Roles[] = {
        ButtonFace,     ButtonFace, Highlight,     ButtonFace,    Window,     Window,
        WindowText,     WindowText, WindowText,    HighlightText, ButtonFace, ButtonFace,
        ButtonFace,     Highlight,  HighlightText, ButtonFace,    GrayText,   GrayText,
        ButtonText,     GrayText,   Window,        WindowText,    ButtonFace, InfoText,
        InfoBackground, ButtonFace, Link,          Highlight,     ButtonFace, Highlight,
        ButtonFace,
    };
    const unsigned index = color & 0xFF;
    if (index >= std::size(Roles) || index == 25) {
        return text ? WindowText : ButtonFace;
    }
    return Roles[index];
}

std::string_view FontStandIn(std::string_view name) {
    // Windows' fonts and the ones made with their metrics, which other systems ship.
    static constexpr std::pair<std::string_view, std::string_view> StandIns[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
    };
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (const auto& [font, standIn] : StandIns) {
        if (std::equal(font.begin(), font.end(), name.begin(), name.end(),
                       [&lower](char a, char b) { return lower(a) == lower(b); })) {
            return standIn;
        }
    }
    return {};
}

int RoundedMulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long divisor = std::llabs(denominator);
    const long long magnitude = (std::llabs(product) + divisor / 2) / divisor;
    return static_cast<int>((product < 0) != (denominator < 0) ? -magnitude : magnitude);
}

int TFont::Size() const {
    if (Height > 0) {
        return Height;
    }
    return RoundedMulDiv(-Height, 72, LogicalPixelsPerInch);
}

void TFont::SetSize(int points) {
    Height = -PixelsOfPoints(points, LogicalPixelsPerInch);
    // Kept only where Height had to round, so that two fonts that show the same are equal.
    Points = points * LogicalPixelsPerInch % 72 != 0 ? points : 0;
}

int ScreenHeight(const TFont& font, int pixelsPerInch) {
    if (font.Height > 0) {
        return PixelsOfPoints(font.Height, pixelsPerInch);
    }
    if (font.Points > 0 && font.Height == -PixelsOfPoints(font.Points, LogicalPixelsPerInch)) {
        return PixelsOfPoints(font.Points, pixelsPerInch);
    }
    return RoundedMulDiv(-font.Height, pixelsPerInch, LogicalPixelsPerInch);
}

std::string ToString(const TRect& rect) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d) %d x %d", rect.Left, rect.Top, rect.Width,
                  rect.Height);
    return text;
}

}  // namespace platform
