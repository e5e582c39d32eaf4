// A push button.
#include <QPushButton>

#include "common.h"

namespace platform::backend::qt {

namespace {

// Never the form's default button; Space while it has the focus clicks it, and Enter where the
// layer says so.
class Button final : public Control<QPushButton, ButtonPeer> {
public:
    Button(QWidget* parent, TButton& control)
        : Control(parent, control, QPalette::ButtonText, QPalette::Button) {
        setDefault(false);
        setAutoDefault(false);
        connect(this, &QPushButton::clicked, this,
                [this] { Deliver(control_, {TMessage::Click}); });
    }
    void SetCaption(const std::string& caption) override { setText(FromUtf8(caption)); }
    // What makes Enter click a focused button outside a dialog.
    void SetEnterClicks(bool clicks) override { setAutoDefault(clicks); }
};

}  // namespace

std::unique_ptr<ButtonPeer> NewButtonPeer(QWidget* parent, TButton& control) {
    return std::make_unique<Button>(parent, control);
}

}  // namespace platform::backend::qt
