// The conversions every control of the Win32 backend uses.
#include "common.h"

#include <algorithm>
#include <vector>

namespace platform::backend::win32 {

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

// Read from the measuring DC, which is the screen's: a DC of the screen itself costs the system
// a round of its windows and monitors.
int ScreenPixelsPerInch() {
    const int dpi = GetDeviceCaps(MeasuringDC(), LOGPIXELSY);
    return dpi > 0 ? dpi : LogicalPixelsPerInch;
}

// A system colour is the system's own entry of its number.
COLORREF ToColorRef(const Color& color) {
    if (color.System) {
        return GetSysColor(color.Index);
    }
    return RGB(color.Red, color.Green, color.Blue);
}

std::wstring Wide(std::string_view text) {
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Utf8(std::wstring_view text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                        nullptr, nullptr);
    return bytes;
}

std::wstring WideWindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

HDC MeasuringDC() {
    static const HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}

// Each distinct font is made once and kept while the program runs: the controls that show it
// share it, as a dialog's controls share the dialog's font.
HFONT SharedFont(const Font& font) {
    struct Made {
        Font font;
        HFONT handle;
    };
    static std::vector<Made> made;
    const auto same = [&](const Made& m) {
        return m.font.Name == font.Name && m.font.Pixels == font.Pixels &&
               m.font.Style == font.Style && m.font.Charset == font.Charset;
    };
    if (const auto found = std::find_if(made.begin(), made.end(), same); found != made.end()) {
        return found->handle;
    }
    // Negative: the character height, as the layer means it, not the cell's.
    HFONT handle = CreateFontW(
        -font.Pixels, 0, 0, 0, font.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL,
        font.Style.Contains(fsItalic), font.Style.Contains(fsUnderline),
        font.Style.Contains(fsStrikeOut),
        font.Charset == TFontCharset::Ansi ? ANSI_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(font.Name).c_str());
    made.push_back({font, handle});
    return handle;
}

}  // namespace platform::backend::win32
