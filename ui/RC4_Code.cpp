#include "RC4_Code.h"

#include "info_page.h"
#include "rc4.h"

using platform::Connect;

TRC4::TRC4(QWidget* parent) : TForm(parent) {
    setupUi(this);
    FixClientSize();
    Connect(Start, &QPushButton::clicked, this, &TRC4::StartClick);
    Connect(Internet, &platform::TLabel::mouseEnter, this, &TRC4::InternetMouseEnter);
    Connect(Internet, &platform::TLabel::mouseLeave, this, &TRC4::InternetMouseLeave);
    Connect(Internet, &platform::TLabel::clicked, this, &TRC4::InternetClick);
}

// All or nothing: a refusal leaves before anything on the window has changed.
void TRC4::StartClick() {
    const std::string key = EditSchluessel->ByteText();
    const std::string input = EditEingabe->ByteText();
    const cipher::TransformResult result = cipher::RC4Transform(key, input);

    Ausgabe->ClearItems();
    for (const std::uint8_t entry : result.Permutation) {
        Ausgabe->AddItem(QString::fromLatin1(cipher::PermutationLine(entry)));
    }
    EditAusgabe->SetByteText(result.OutputText);
}

namespace {

// Style, then colour, then size, each an absolute value: any sequence of enters and leaves
// ends in the resting look.
void SetLinkLook(platform::TLabel* link, bool underline, const QColor& color, int points) {
    QFont font = link->font();
    font.setBold(true);
    font.setUnderline(underline);
    link->setFont(font);
    link->SetFontColor(color);
    font.setPointSize(points);
    link->setFont(font);
}

}  // namespace

void TRC4::InternetMouseEnter() {
    SetLinkLook(Internet, true, QColor(0, 0, 128), 14);  // navy
}

void TRC4::InternetMouseLeave() {
    SetLinkLook(Internet, false, QColor(0, 0, 255), 12);  // blue
}

// Whether anything opens is the desktop's business; the program reports nothing.
void TRC4::InternetClick() {
    platform::ShellExecuteA(platform::Application->MainForm(), "open", InfoPageAddress, nullptr,
                            nullptr, platform::SW_SHOWNORMAL);
}
