// Texts and values in Qt's terms.
#include "common.h"

namespace platform::backend::qt {

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

// A system colour's role in the palette's terms.
QPalette::ColorRole PaletteRole(TSystemColor role) {
    switch (role) {
        case TSystemColor::Window:
            return QPalette::Base;
        case TSystemColor::WindowText:
            return QPalette::Text;
        case TSystemColor::ButtonFace:
            return QPalette::Button;
        case TSystemColor::ButtonText:
            return QPalette::ButtonText;
        case TSystemColor::Highlight:
            return QPalette::Highlight;
        case TSystemColor::HighlightText:
            return QPalette::HighlightedText;
        case TSystemColor::GrayText:
            return QPalette::PlaceholderText;
        case TSystemColor::InfoBackground:
            return QPalette::ToolTipBase;
        case TSystemColor::InfoText:
            return QPalette::ToolTipText;
        case TSystemColor::Link:
            return QPalette::Link;
    }
    return QPalette::Button;
}

QColor ToQColor(const Color& color) {
    if (color.System) {
        return QApplication::palette().color(PaletteRole(color.Role));
    }
    return QColor(color.Red, color.Green, color.Blue);
}

QFont ToQFont(const Font& font) {
    QFont result(FromUtf8(font.Name));
    if (!font.StandIn.empty()) {
        result.setFamilies({FromUtf8(font.Name), FromUtf8(font.StandIn)});
    }
    result.setPixelSize(std::max(1, font.Pixels));
    result.setBold(font.Style.Contains(fsBold));
    result.setItalic(font.Style.Contains(fsItalic));
    result.setUnderline(font.Style.Contains(fsUnderline));
    result.setStrikeOut(font.Style.Contains(fsStrikeOut));
    return result;
}

}  // namespace platform::backend::qt
