// A field: an edit control whose every insertion is what the layer accepts.
#include "control.h"

#include <imm.h>

#include <algorithm>

namespace platform::backend::win32 {

namespace {

// A sunken single-line field. Whatever enters it (a typed character, a paste, an input
// method's result) is first what the layer accepts, inserted as one step of undo.
class Edit final : public Wired<EditPeer> {
public:
    Edit(Form& form, TEdit& control)
        : Wired(form, control, L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {}
    void WindowMade() override {
        Control::WindowMade();
        SendMessageW(Window(), EM_LIMITTEXT, 0, 0);  // the layer's limit, in the code page's bytes
    }

    std::string Text() const override { return Utf8(ShownText()); }
    void SetText(const std::string& text) override { ShowText(Wide(text)); }
    void SelectAll() override { SendMessageW(Window(), EM_SETSEL, 0, -1); }

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
            case WM_CHAR:
            case WM_IME_CHAR:  // the edit control inserts it without a WM_CHAR
                return OnChar(wParam, lParam, result);
            case WM_PASTE:
                OnPaste();
                result = 0;
                return true;
            case WM_KEYDOWN:
                // Shift+Insert pastes without a WM_PASTE.
                if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 &&
                    GetKeyState(VK_CONTROL) >= 0) {
                    OnPaste();
                    result = 0;
                    return true;
                }
                return Control::OnMessage(message, wParam, lParam, result);
            case WM_IME_COMPOSITION:
                return OnComposition(wParam, lParam, result);
            default:
                return Control::OnMessage(message, wParam, lParam, result);
        }
    }

private:
    // The text that stays around an insertion: all but the selection.
    std::string Kept() const {
        std::wstring text = WideWindowText(Window());
        DWORD start = 0, end = 0;
        SendMessageW(Window(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
        end = std::clamp<DWORD>(end, start, static_cast<DWORD>(text.size()));
        text.erase(start, end - start);
        return Utf8(text);
    }
    std::wstring Accepted(const std::wstring& inserted) {
        const std::string kept = Kept();
        const std::string utf8 = Utf8(inserted);
        return Wide(Deliver(control_, {TMessage::Accept, false, kept, utf8}));
    }
    void Insert(const std::wstring& text) {
        SendMessageW(Window(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }

    bool OnChar(WPARAM wParam, LPARAM lParam, LRESULT& result) {
        const auto unit = static_cast<wchar_t>(wParam);
        if (unit == 0x7F) {
            // DEL, which Ctrl+Backspace types: the system's edit control would insert it.
            result = 0;
            return true;
        }
        if (unit < 0x20) {
            return false;  // a command to the field (Backspace, Ctrl+V ...), not a character
        }
        result = 0;
        if (IS_HIGH_SURROGATE(unit)) {
            high_ = unit;  // its pair follows
            return true;
        }
        std::wstring typed;
        if (IS_LOW_SURROGATE(unit) && high_ != 0) {
            typed.push_back(high_);
        }
        high_ = 0;
        typed.push_back(unit);
        const std::wstring accepted = Accepted(typed);
        if (accepted.size() == 1) {
            result = CallSystem(WM_CHAR, accepted[0], lParam);  // the field's own typing undo
        } else if (!accepted.empty()) {
            Insert(accepted);
        }
        return true;
    }

    void OnPaste() {
        if (!OpenClipboard(Window())) {
            return;
        }
        std::wstring text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = chars;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        // All of it, line breaks included: the output copied back must give every byte again.
        Insert(Accepted(text));
    }

    // An input method's result string goes in as the layer accepts it; the composition that
    // is still under way the field shows as ever.
    bool OnComposition(WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (!(lParam & GCS_RESULTSTR)) {
            return false;
        }
        if (HIMC context = ImmGetContext(Window())) {
            const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
            std::wstring text(static_cast<std::size_t>(std::max<LONG>(bytes, 0)) / sizeof(wchar_t),
                              L'\0');
            ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(),
                                     static_cast<DWORD>(text.size() * sizeof(wchar_t)));
            ImmReleaseContext(Window(), context);
            Insert(Accepted(text));
        }
        result = CallSystem(WM_IME_COMPOSITION, wParam, lParam & ~GCS_RESULTSTR);
        return true;
    }

    void OnCommand(WORD code) override {
        if (code == EN_CHANGE) {
            Deliver(control_, {TMessage::TextChanged});
        }
    }

    wchar_t high_ = 0;
};

}  // namespace

std::unique_ptr<EditPeer> NewEditPeer(Form& form, TEdit& control) {
    return std::make_unique<Edit>(form, control);
}

}  // namespace platform::backend::win32
