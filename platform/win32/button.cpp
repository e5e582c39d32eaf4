// A push button.
#include "control.h"

namespace platform::backend::win32 {

namespace {

class Button final : public Wired<ButtonPeer> {
public:
    Button(Form& form, TButton& control) : Wired(form, control, L"BUTTON", BS_PUSHBUTTON, 0) {}
    void SetCaption(const std::string& caption) override { ShowText(Wide(caption)); }
    void SetEnterClicks(bool clicks) override {
        enterClicks_ = clicks;
        if (Made()) {
            form_.SetEnterClicks(Window(), clicks);
        }
    }
    void WindowMade() override {
        Control::WindowMade();
        form_.SetEnterClicks(Window(), enterClicks_);
    }
    void OnCommand(WORD code) override {
        if (code == BN_CLICKED) {
            Deliver(control_, {TMessage::Click});
        }
    }

private:
    bool enterClicks_ = false;
};

}  // namespace

std::unique_ptr<ButtonPeer> NewButtonPeer(Form& form, TButton& control) {
    return std::make_unique<Button>(form, control);
}

}  // namespace platform::backend::win32
