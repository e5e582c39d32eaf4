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
const QColor Blue(0, 0, 255);
const QColor Navy(0, 0, 128);
}  // namespace

// The looks are absolute values, so any sequence of enters and leaves ends in the resting look.
void TRC4::InternetMouseEnter() {
    QFont font = Internet->font();
    font.setBold(true);
    font.setUnderline(true);
    Internet->setFont(font);
    Internet->SetFontColor(Navy);
    font.setPointSize(14);
    Internet->setFont(font);
}

void TRC4::InternetMouseLeave() {
    QFont font = Internet->font();
    font.setBold(true);
    font.setUnderline(false);
    Internet->setFont(font);
    Internet->SetFontColor(Blue);
    font.setPointSize(12);
    Internet->setFont(font);
}

// Whether anything opens is the desktop's business; the program reports nothing.
void TRC4::InternetClick() {
    platform::ShellExecuteA(platform::Application->MainForm(), "open", InfoPageAddress, nullptr,
                            nullptr, platform::SW_SHOWNORMAL);
}
