// A push button.
#include "control.h"

namespace platform::backend::win32 {

namespace {

class Button final : public Wired<ButtonPeer> {
public:
    Button(Form& form, TButton& control) : Wired(form, control, L"BUTTON", BS_PUSHBUTTON, 0) {}
    void SetCaption(const std::string& caption) override {
        SetWindowTextW(window_, Wide(caption).c_str());
    }
    void SetEnterClicks(bool clicks) override { form_.SetEnterClicks(window_, clicks); }
    void Command(WORD code) override {
        if (code == BN_CLICKED) {
            Deliver(control_, {TMessage::Click});
        }
    }
};

}  // namespace

std::unique_ptr<ButtonPeer> NewButtonPeer(Form& form, TButton& control) {
    return std::make_unique<Button>(form, control);
}

}  // namespace platform::backend::win32
