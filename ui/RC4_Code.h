// The main window: key and text in, the permutation after key scheduling and the transformed
// text out, and a link to a page about RC4.
#pragma once

#include "forms.h"
#include "ui_RC4_Code.h"

class TRC4 : public platform::TForm, public Ui::RC4_Code {
    Q_OBJECT
public:
    explicit TRC4(QWidget* parent = nullptr);

    void StartClick();
    void InternetMouseEnter();
    void InternetMouseLeave();
    void InternetClick();
};
