// The form layer's backend over the plain Win32 API. Controls are the system's own classes
// (STATIC, EDIT, BUTTON, LISTBOX), spoken to through the wide API alone, so that every text
// shows as the layer gives it on every ANSI code page; the fields' code page is the system's.
// One window procedure for forms, one for subclassed controls, each message in a small
// function; no exception ever leaves either.
#include "backend_win32.h"

#include <commctrl.h>
#include <imm.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "backend.h"

namespace platform::backend {

namespace {

constexpr UINT WM_SHOWERROR = WM_APP + 1;  // the loop shows a queued error box

// The application's own window: hidden behind a size of nothing, it carries the title and owns
// the forms, so that its taskbar button is the program's and a form gets none of its own.
::HWND applicationWindow = nullptr;
::HWND mainWindow = nullptr;

// Error boxes the loop is still to show.
struct PendingError {
    ::HWND Owner;
    std::string Caption;
    std::string Message;
};
std::deque<PendingError> pendingErrors;
constexpr int FirstControlId = 1000;  // never IDOK or IDCANCEL: Enter in a field does nothing

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

int ScreenPixelsPerInch() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int result = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return result > 0 ? result : LogicalPixelsPerInch;
    }();
    return dpi;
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

HFONT MakeFont(const Font& font) {
    // Negative: the character height, as the layer means it, not the cell's.
    return CreateFontW(-font.Pixels, 0, 0, 0, font.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL,
                       font.Style.Contains(fsItalic), font.Style.Contains(fsUnderline),
                       font.Style.Contains(fsStrikeOut),
                       font.Charset == TFontCharset::Ansi ? ANSI_CHARSET : DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, Wide(font.Name).c_str());
}

// The system's ANSI code page, single- or double-byte, exactly: no best-fit stand-ins.
class AnsiCodePage final : public CodePage {
public:
    bool Encode(char32_t character, std::string& bytes) const override {
        wchar_t units[2];
        int count = 1;
        if (character >= 0x10000) {
            units[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
            units[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
            count = 2;
        } else {
            units[0] = static_cast<wchar_t>(character);
        }
        BOOL usedDefault = FALSE;
        char encoded[8];
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, encoded,
                                          sizeof encoded, nullptr, &usedDefault);
        if (n <= 0 || usedDefault) {
            return false;
        }
        bytes.append(encoded, static_cast<std::size_t>(n));
        return true;
    }
    std::u32string Decode(std::string_view bytes) const override {
        const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                          nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                            n);
        std::u32string text;
        for (std::size_t k = 0; k < wide.size(); ++k) {
            const char32_t unit = wide[k];
            if (IS_HIGH_SURROGATE(wide[k]) && k + 1 < wide.size() &&
                IS_LOW_SURROGATE(wide[k + 1])) {
                text.push_back(0x10000 + ((unit - 0xD800) << 10) + (wide[++k] - 0xDC00));
            } else {
                text.push_back(unit);
            }
        }
        return text;
    }
};

// The key icon at the system's two sizes, each from its own image in the icon file (a shared
// icon would be the first size loaded, scaled); owned, and destroyed after the window.
class WindowIcons {
public:
    WindowIcons() = default;
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;
    ~WindowIcons() {
        for (HICON icon : {big_, small_}) {
            if (icon != nullptr) {
                DestroyIcon(icon);
            }
        }
    }
    void ShowIn(::HWND window) {
        big_ = Load(SM_CXICON);
        small_ = Load(SM_CXSMICON);
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_));
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_));
    }

private:
    static HICON Load(int metric) {
        const int size = GetSystemMetrics(metric);
        return static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, size, size, 0));
    }
    HICON big_ = nullptr;
    HICON small_ = nullptr;
};

class Form;

// ---- what every control does

// A control is a system window, subclassed so that its messages pass here first.
template <class Peer>
class Control : public Peer {
public:
    Control(Form& form, TControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle);
    ~Control() override {
        // The window first: it may still paint with its font and brush while it goes.
        DestroyWindow(window_);
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
        if (brush_ != nullptr) {
            DeleteObject(brush_);
        }
    }

    void SetBounds(const TRect& bounds) override {
        MoveWindow(window_, bounds.Left, bounds.Top, bounds.Width, bounds.Height, TRUE);
    }
    TRect Bounds() const override {
        RECT r{};
        GetWindowRect(window_, &r);
        MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&r), 2);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    void SetFont(const Font& font) override {
        HFONT old = font_;
        font_ = MakeFont(font);
        textColor_ = ToColorRef(font.Color);
        SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        if (old != nullptr) {
            DeleteObject(old);
        }
        FontChanged();
    }
    void SetColor(const Color& color) override {
        if (brush_ != nullptr) {
            DeleteObject(brush_);
        }
        background_ = ToColorRef(color);
        brush_ = CreateSolidBrush(background_);
        InvalidateRect(window_, nullptr, TRUE);
    }
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }
    void ShowHint(const std::string& hint) override;
    void HideHint() override;
    void SetFocus() override { ::SetFocus(window_); }
    bool Focused() const override { return GetFocus() == window_; }
    platform::HWND Handle() const override { return reinterpret_cast<platform::HWND>(window_); }
    void* Native() const override { return window_; }

    ::HWND Window() const { return window_; }

    // The colours the parent paints this control with (WM_CTLCOLOR...).
    LRESULT PaintColours(HDC dc) {
        SetTextColor(dc, textColor_);
        SetBkColor(dc, background_);
        return reinterpret_cast<LRESULT>(brush_);
    }

    // A control's own messages, before the system's window procedure.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        (void)wParam;
        (void)lParam;
        switch (message) {
            case WM_MOUSEMOVE:
                return OnMouseMove();
            case WM_MOUSELEAVE:
                tracking_ = false;
                Deliver(control_, {TMessage::MouseLeave});
                return false;
            case WM_SETCURSOR:
                if (cursor_ == crHandPoint) {
                    ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
                    result = TRUE;
                    return true;
                }
                return false;
            default:
                return false;
        }
    }

    // A command from this control (WM_COMMAND's notification code).
    virtual void Command(WORD) {}

    LRESULT CallSystem(UINT message, WPARAM wParam, LPARAM lParam) {
        return CallWindowProcW(system_, window_, message, wParam, lParam);
    }

protected:
    virtual void FontChanged() {}

    bool OnMouseMove() {
        if (!tracking_) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
            tracking_ = TrackMouseEvent(&track) != FALSE;
            Deliver(control_, {TMessage::MouseEnter});
        }
        return false;
    }

    Form& form_;
    TControl& control_;
    ::HWND window_;

private:
    static LRESULT CALLBACK Procedure(::HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC system_;
    HFONT font_ = nullptr;
    HBRUSH brush_ = nullptr;
    COLORREF textColor_ = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF background_ = GetSysColor(COLOR_BTNFACE);
    TCursor cursor_ = crDefault;
    bool tracking_ = false;
};

// What the form's window procedure needs of any control.
struct AnyControl {
    virtual ~AnyControl() = default;
    virtual LRESULT Colours(HDC dc) = 0;
    virtual void Notify(WORD code) = 0;
};

// ---- form

class Form final : public FormPeer {
public:
    explicit Form(TForm& form);
    // Enter clicks these while they have the focus: the dialog manager asks DM_GETDEFID.
    void SetEnterClicks(::HWND button, bool clicks) {
        std::erase(enterClicks_, button);
        if (clicks) {
            enterClicks_.push_back(button);
        }
    }
    ~Form() override {
        // Nothing global outlives the form: not its place as the main window, not its boxes.
        // A form the program destroys was not closed: no quit message may follow it, which
        // would end the next box's loop at once.
        if (mainWindow == window_) {
            mainWindow = nullptr;  // the next form made is the main one
        }
        if (tooltip_ != nullptr) {
            DestroyWindow(tooltip_);
        }
        DestroyWindow(window_);
        if (brush_ != nullptr) {
            DeleteObject(brush_);
        }
        std::erase_if(pendingErrors, [this](const PendingError& e) { return e.Owner == window_; });
    }

    void SetCaption(const std::string& caption) override {
        SetWindowTextW(window_, Wide(caption).c_str());
    }
    void SetClientSize(int width, int height) override {
        width_ = width;
        height_ = height;
        Resize();
    }
    void SetColor(const Color& color) override {
        if (brush_ != nullptr) {
            DeleteObject(brush_);
        }
        brush_ = CreateSolidBrush(ToColorRef(color));
        InvalidateRect(window_, nullptr, TRUE);
    }
    void SetFont(const Font&) override {}  // controls carry their own fonts
    void SetBorder(TBorderStyle style, unsigned icons) override {
        DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
        if (icons & biSystemMenu) {
            windowStyle |= WS_SYSMENU;
        }
        if (icons & biMinimize) {
            windowStyle |= WS_MINIMIZEBOX;
        }
        if (style == bsSizeable) {
            windowStyle |= WS_THICKFRAME | ((icons & biMaximize) ? WS_MAXIMIZEBOX : 0);
        }
        SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(windowStyle));
        Resize();
    }
    Extent FrameSize() const override {
        RECT frame{};
        GetWindowRect(window_, &frame);
        return {frame.right - frame.left, frame.bottom - frame.top};
    }
    void SetFramePosition(int left, int top) override {
        SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void SetTabOrder(const std::vector<ControlPeer*>& order) override {
        // The dialog manager visits tab stops in z-order: put them in the tab order.
        // Exactly these are tab stops.
        for (::HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            SetWindowLongPtrW(child, GWL_STYLE, GetWindowLongPtrW(child, GWL_STYLE) & ~WS_TABSTOP);
        }
        ::HWND previous = HWND_TOP;
        for (ControlPeer* peer : order) {
            auto* window = static_cast<::HWND>(peer->Native());
            SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_TABSTOP);
            SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            previous = window;
        }
        for (const auto& [caption, field] : captions_) {
            PlaceCaption(caption, field);
        }
    }
    // A screen reader names a field by the static text right before it in z-order; captions
    // are no tab stops, so the tab order stays as it is.
    void SetCaptionOf(::HWND caption, ::HWND field) {
        std::erase_if(captions_, [caption](const auto& entry) { return entry.first == caption; });
        if (field != nullptr) {
            captions_.emplace_back(caption, field);
            PlaceCaption(caption, field);
        }
    }
    void Show() override {
        if (GetWindow(window_, GW_OWNER) == applicationWindow && applicationWindow != nullptr) {
            ShowWindow(applicationWindow, SW_SHOWNA);
        }
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
    }
    void Close() override { PostMessageW(window_, WM_CLOSE, 0, 0); }
    platform::HWND Handle() const override { return reinterpret_cast<platform::HWND>(window_); }
    void* Native() const override { return window_; }

    std::unique_ptr<LabelPeer> NewLabel(TLabel& control) override;
    std::unique_ptr<EditPeer> NewEdit(TEdit& control) override;
    std::unique_ptr<ButtonPeer> NewButton(TButton& control) override;
    std::unique_ptr<ListBoxPeer> NewListBox(TListBox& control) override;

    ::HWND Window() const { return window_; }
    int NextId() { return nextId_++; }
    void Register(int id, AnyControl* control) { controls_.push_back({id, control}); }
    void Unregister(AnyControl* control) {
        std::erase_if(controls_, [control](const auto& entry) { return entry.second == control; });
    }
    // The form's one tooltip control, made when the first hint is set.
    ::HWND Tooltip();

    static LRESULT CALLBACK Procedure(::HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBackground(HDC dc) {
        RECT r{};
        GetClientRect(window_, &r);
        FillRect(dc, &r, brush_ != nullptr ? brush_ : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    LRESULT OnControlColour(HDC dc, ::HWND child) {
        for (const auto& [id, control] : controls_) {
            if (GetDlgItem(window_, id) == child) {
                return control->Colours(dc);
            }
        }
        return DefWindowProcW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(child));
    }
    void OnCommand(WORD id, WORD code) {
        for (const auto& [controlId, control] : controls_) {
            if (controlId == id) {
                control->Notify(code);
                return;
            }
        }
    }
    // No default button, so Enter in a field does nothing; Enter on a focused push button
    // clicks it where the layer says so.
    LRESULT OnGetDefaultId() {
        ::HWND focus = GetFocus();
        if (focus != nullptr && std::find(enterClicks_.begin(), enterClicks_.end(), focus) !=
                                    enterClicks_.end()) {
            return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
        }
        return 0;
    }
    static void PlaceCaption(::HWND caption, ::HWND field) {
        ::HWND before = GetWindow(field, GW_HWNDPREV);
        if (before == caption) {
            return;
        }
        SetWindowPos(caption, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The layer gives the focus back; minimised, the form waits for its restore.
    LRESULT OnActivate(WPARAM state) {
        if (LOWORD(state) == WA_INACTIVE) {
            Deliver(form_, {TMessage::Deactivate});
        } else if (HIWORD(state) == 0) {
            Deliver(form_, {TMessage::Activate});
        }
        return 0;
    }
    void Resize() {
        RECT r{0, 0, width_, height_};
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
        AdjustWindowRectEx(&r, style, FALSE, WS_EX_CONTROLPARENT);
        SetWindowPos(window_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    TForm& form_;
    ::HWND window_;
    ::HWND tooltip_ = nullptr;
    HBRUSH brush_ = nullptr;
    std::vector<std::pair<int, AnyControl*>> controls_;
    std::vector<std::pair<::HWND, ::HWND>> captions_;  // each caption and the field it names
    std::vector<::HWND> enterClicks_;
    WindowIcons icons_;
    int nextId_ = FirstControlId;
    int width_ = 0, height_ = 0;
};

// ---- control plumbing

template <class Peer>
class Wired : public Control<Peer>, public AnyControl {
public:
    Wired(Form& form, TControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle)
        : Control<Peer>(form, control, windowClass, style, exStyle) {
        form.Register(GetDlgCtrlID(this->Window()), this);
    }
    ~Wired() override { this->form_.Unregister(this); }
    LRESULT Colours(HDC dc) override { return this->PaintColours(dc); }
    void Notify(WORD code) override { this->Command(code); }
};

template <class Peer>
Control<Peer>::Control(Form& form, TControl& control, const wchar_t* windowClass, DWORD style,
                       DWORD exStyle)
    : form_(form), control_(control) {
    const int id = form.NextId();
    window_ = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                              form.Window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              Instance(), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    system_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
}

template <class Peer>
LRESULT CALLBACK Control<Peer>::Procedure(::HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
    auto* self = reinterpret_cast<Control*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    LRESULT result = 0;
    try {
        if (self->OnMessage(message, wParam, lParam, result)) {
            return result;
        }
    } catch (...) {
        // Reports go through Deliver, which throws nothing; anything else stays on this side,
        // and text that was to enter a field does not enter it unfiltered.
        const bool inserts = message == WM_CHAR || message == WM_IME_CHAR ||
                             message == WM_PASTE || message == WM_IME_COMPOSITION;
        if (inserts) {
            return 0;
        }
    }
    return self->CallSystem(message, wParam, lParam);
}

// A tracking tool of the form's tooltip: shown below the control now, hidden now.
template <class Peer>
void Control<Peer>::ShowHint(const std::string& hint) {
    ::HWND tooltip = form_.Tooltip();
    std::wstring text = Wide(hint);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = form_.Window();
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = text.data();
    SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    RECT r{};
    GetWindowRect(window_, &r);
    SendMessageW(tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(r.left, r.bottom));
    SendMessageW(tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

template <class Peer>
void Control<Peer>::HideHint() {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = form_.Window();
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    SendMessageW(form_.Tooltip(), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(form_.Tooltip(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// ---- label

// A static control that paints its background and draws one line.
class Label final : public Wired<LabelPeer> {
public:
    Label(Form& form, TLabel& control)
        : Wired(form, control, L"STATIC", SS_LEFT | SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP,
                0) {}

    void SetCaption(const std::string& caption) override {
        SetWindowTextW(window_, Wide(caption).c_str());
        InvalidateRect(window_, nullptr, TRUE);
    }
    Extent TextExtent(const std::string& text) const override {
        const std::wstring wide = Wide(text);
        HDC dc = GetDC(window_);
        auto* font = reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0));
        HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(window_, dc);
        return {size.cx, metrics.tmHeight};
    }
    void SetFocusControl(ControlPeer* control) override {
        form_.SetCaptionOf(window_,
                           control != nullptr ? static_cast<::HWND>(control->Native()) : nullptr);
    }
    // What a larger look covered is the form's again; the label redraws in full.
    void SetBounds(const TRect& bounds) override {
        RECT before{};
        GetWindowRect(window_, &before);
        MapWindowPoints(HWND_DESKTOP, form_.Window(), reinterpret_cast<POINT*>(&before), 2);
        Control::SetBounds(bounds);
        InvalidateRect(form_.Window(), &before, TRUE);
        InvalidateRect(window_, nullptr, TRUE);
    }
    // The button's facts; the layer decides what is a click. The static control's own
    // STN_CLICKED comes with the press, and with a press dragged off too.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                SetCapture(window_);  // the release comes here, wherever the mouse is then
                Deliver(control_, {TMessage::MouseDown, message == WM_LBUTTONDBLCLK});
                break;
            case WM_LBUTTONUP: {
                RECT client{};
                GetClientRect(window_, &client);
                const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                Deliver(control_, {TMessage::MouseUp, PtInRect(&client, at) != FALSE});
                if (GetCapture() == window_) {
                    ReleaseCapture();  // after the release: losing it ends a press
                }
                break;
            }
            case WM_CAPTURECHANGED:
                // Another window took the mouse (a menu, a box, a drag): no click follows.
                if (reinterpret_cast<::HWND>(lParam) != window_) {
                    Deliver(control_, {TMessage::MouseCancel});
                }
                break;
            default:
                break;
        }
        return Control::OnMessage(message, wParam, lParam, result);
    }
};

// ---- edit

// A sunken single-line field. Whatever enters it (a typed character, a paste, an input
// method's result) is first what the layer accepts, inserted as one step of undo.
class Edit final : public Wired<EditPeer> {
public:
    Edit(Form& form, TEdit& control)
        : Wired(form, control, L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {
        SendMessageW(window_, EM_LIMITTEXT, 0, 0);  // the layer's limit, in the code page's bytes
    }

    std::string Text() const override { return Utf8(WideWindowText(window_)); }
    void SetText(const std::string& text) override { SetWindowTextW(window_, Wide(text).c_str()); }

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
        std::wstring text = WideWindowText(window_);
        DWORD start = 0, end = 0;
        SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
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
        SendMessageW(window_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }

    bool OnChar(WPARAM wParam, LPARAM lParam, LRESULT& result) {
        const auto unit = static_cast<wchar_t>(wParam);
        if (unit < 0x20 || unit == 0x7F) {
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
        if (!OpenClipboard(window_)) {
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
        if (HIMC context = ImmGetContext(window_)) {
            const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
            std::wstring text(static_cast<std::size_t>(std::max<LONG>(bytes, 0)) / sizeof(wchar_t),
                              L'\0');
            ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(),
                                     static_cast<DWORD>(text.size() * sizeof(wchar_t)));
            ImmReleaseContext(window_, context);
            Insert(Accepted(text));
        }
        result = CallSystem(WM_IME_COMPOSITION, wParam, lParam & ~GCS_RESULTSTR);
        return true;
    }

    void Command(WORD code) override {
        if (code == EN_CHANGE) {
            Deliver(control_, {TMessage::TextChanged});
        }
    }

    wchar_t high_ = 0;
};

// ---- button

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

// ---- list box

// Multi-column, with a horizontal scroll bar; each column a seventh (Columns) of the client width.
class ListBox final : public Wired<ListBoxPeer> {
public:
    ListBox(Form& form, TListBox& control)
        : Wired(form, control, L"LISTBOX",
                LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_HSCROLL,
                WS_EX_CLIENTEDGE) {}

    void SetColumns(int columns) override {
        columns_ = columns;  // at least one: the layer's rule
        UpdateColumnWidth();
    }
    void SetItemHeight(int height) override {
        itemHeight_ = height;
        SendMessageW(window_, LB_SETITEMHEIGHT, 0, height);
    }
    void SetBounds(const TRect& bounds) override {
        Control::SetBounds(bounds);
        UpdateColumnWidth();
    }
    void SetItems(const std::vector<std::string>& items) override {
        SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
        SendMessageW(window_, LB_RESETCONTENT, 0, 0);
        SendMessageW(window_, LB_INITSTORAGE, items.size(), items.size() * 8);
        for (const std::string& item : items) {
            SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
        }
        SendMessageW(window_, LB_SETTOPINDEX, 0, 0);
        SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(window_, nullptr, TRUE);
    }

protected:
    void FontChanged() override { SetItemHeight(itemHeight_); }

private:
    void UpdateColumnWidth() {
        RECT client{};
        GetClientRect(window_, &client);
        // Never 0, which the system divides by.
        const int width = std::max(1, static_cast<int>(client.right - client.left) / columns_);
        SendMessageW(window_, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(width), 0);
    }
    int columns_ = 1;
    int itemHeight_ = 13;
};

// ---- form, continued

constexpr wchar_t FormClass[] = L"PlatformForm";

Form::Form(TForm& form) : form_(form) {
    window_ = CreateWindowExW(
        WS_EX_CONTROLPARENT, FormClass, L"",
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, CW_USEDEFAULT,
        CW_USEDEFAULT, 100, 100, applicationWindow, nullptr, Instance(), this);
    icons_.ShowIn(window_);
}

::HWND Form::Tooltip() {
    if (tooltip_ == nullptr) {
        tooltip_ =
            CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, Instance(), nullptr);
    }
    return tooltip_;
}

std::unique_ptr<LabelPeer> Form::NewLabel(TLabel& control) {
    return std::make_unique<Label>(*this, control);
}
std::unique_ptr<EditPeer> Form::NewEdit(TEdit& control) {
    return std::make_unique<Edit>(*this, control);
}
std::unique_ptr<ButtonPeer> Form::NewButton(TButton& control) {
    return std::make_unique<Button>(*this, control);
}
std::unique_ptr<ListBoxPeer> Form::NewListBox(TListBox& control) {
    return std::make_unique<ListBox>(*this, control);
}

// ---- application

// One box at a time, in the order the errors came: a box's own loop may see the next error's
// message, and leaves it to the box that is open.
void ShowPendingErrors() {
    static bool showing = false;
    if (showing) {
        return;
    }
    showing = true;
    while (!pendingErrors.empty()) {
        const PendingError error = pendingErrors.front();
        // Owned by the main window, which takes no input while the box is open.
        MessageBoxW(error.Owner, Wide(error.Message).c_str(), Wide(error.Caption).c_str(),
                    MB_ICONERROR | MB_OK);
        pendingErrors.pop_front();
    }
    showing = false;
}

LRESULT Form::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return OnEraseBackground(reinterpret_cast<HDC>(wParam));
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<::HWND>(lParam));
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case DM_GETDEFID:
            return OnGetDefaultId();
        case WM_ACTIVATE:
            return OnActivate(wParam);
        case WM_SYSCOMMAND:
            // The main form minimises the program: the application window, whose button it is.
            if ((wParam & 0xFFF0) == SC_MINIMIZE && window_ == mainWindow &&
                applicationWindow != nullptr) {
                SendMessageW(applicationWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                return 0;
            }
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_SHOWERROR:
            ShowPendingErrors();
            return 0;
        case WM_DESTROY:
            if (window_ == mainWindow) {
                PostQuitMessage(0);
            }
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK Form::Procedure(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Form*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return self->OnMessage(message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// ---- the application window

constexpr wchar_t ApplicationClass[] = L"PlatformApplication";

// What the taskbar button does to the program reaches the main form.
LRESULT CALLBACK ApplicationProcedure(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    DefWindowProcW(window, message, wParam, lParam);
                    if (mainWindow != nullptr) {
                        ShowWindow(mainWindow, SW_HIDE);
                    }
                    return 0;
                case SC_RESTORE:
                    DefWindowProcW(window, message, wParam, lParam);
                    if (mainWindow != nullptr) {
                        ShowWindow(mainWindow, SW_SHOW);
                        SetForegroundWindow(GetLastActivePopup(mainWindow));
                    }
                    return 0;
                default:  // SC_CLOSE becomes the WM_CLOSE below
                    break;
            }
            break;
        case WM_ACTIVATE:
            // Activated through its button: the form, or the box it has open, takes over.
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0 && mainWindow != nullptr &&
                IsWindowVisible(mainWindow)) {
                SetActiveWindow(GetLastActivePopup(mainWindow));
                return 0;
            }
            break;
        case WM_CLOSE:
            if (mainWindow != nullptr) {
                PostMessageW(mainWindow, WM_CLOSE, 0, 0);
            }
            return 0;
        case WM_SHOWERROR:  // an error with no form to own its box
            ShowPendingErrors();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A thread timer: its tick comes through the loop to the procedure, and from there to the layer.
class Timer final : public TimerPeer {
public:
    explicit Timer(TTimer& timer) : timer_(timer) {}
    ~Timer() override { Stop(); }
    void Start(int milliseconds) override {
        Stop();
        id_ = SetTimer(nullptr, 0, static_cast<UINT>(milliseconds), &Tick);
        Running()[id_] = &timer_;
    }
    void Stop() override {
        if (id_ != 0) {
            KillTimer(nullptr, id_);
            Running().erase(id_);
            id_ = 0;
        }
    }

private:
    static std::map<UINT_PTR, TTimer*>& Running() {
        static std::map<UINT_PTR, TTimer*> running;
        return running;
    }
    static void CALLBACK Tick(::HWND, UINT, UINT_PTR id, DWORD) {
        const auto found = Running().find(id);
        if (found != Running().end()) {
            Deliver(*found->second, {TMessage::Timer});
        }
    }
    TTimer& timer_;
    UINT_PTR id_ = 0;
};

class Application final : public ApplicationPeer {
public:
    Application() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW formClass{};
        formClass.cbSize = sizeof formClass;
        formClass.lpfnWndProc = &Form::Procedure;
        formClass.hInstance = Instance();
        formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        formClass.hIcon = LoadIconW(Instance(), L"MAINICON");
        formClass.lpszClassName = FormClass;
        RegisterClassExW(&formClass);

        WNDCLASSEXW applicationClass = formClass;
        applicationClass.lpfnWndProc = &ApplicationProcedure;
        applicationClass.lpszClassName = ApplicationClass;
        RegisterClassExW(&applicationClass);
        // At the screen's centre, where a window that shows nothing does no harm.
        applicationWindow = CreateWindowExW(
            0, ApplicationClass, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
            nullptr, Instance(), nullptr);
        icons_.ShowIn(applicationWindow);
    }
    ~Application() override {
        DestroyWindow(applicationWindow);
        applicationWindow = nullptr;
    }

    void SetTitle(const std::string& title) override {
        SetWindowTextW(applicationWindow, Wide(title).c_str());
    }

    std::string ExecutableFileName() const override {
        wchar_t path[MAX_PATH * 4];
        const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
        const std::wstring full(path, length);
        return Utf8(full.substr(full.find_last_of(L"\\/") + 1));
    }

    int PixelsPerInch() const override { return ScreenPixelsPerInch(); }

    // Said once: what Windows leaves to itself.
    std::vector<Lack> Lacks() const override {
        return {{TRule::SteadyCursor, "Windows blinks every caret at one rate for the whole system"},
                {TRule::FontStandIns,
                 "Windows has the layout's fonts, and under Wine the prefix maps them"},
                {TRule::Accessibility,
                 "link roles and accessible names do not reach Windows' accessibility API yet; "
                 "a field is named by the caption before it in z-order"}};
    }
    TRect Screen() const override {
        return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    TRect WorkArea() const override {
        RECT area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        return {area.left, area.top, area.right - area.left, area.bottom - area.top};
    }

    const CodePage& FieldCodePage() const override {
        static const AnsiCodePage page;
        return page;
    }

    void Initialize() override {}

    std::unique_ptr<FormPeer> NewForm(TForm& form) override {
        auto made = std::make_unique<Form>(form);
        if (mainWindow == nullptr) {
            mainWindow = made->Window();
        }
        return made;
    }
    std::unique_ptr<TimerPeer> NewTimer(TTimer& timer) override {
        return std::make_unique<Timer>(timer);
    }

    int Run(FormPeer& mainForm) override {
        mainWindow = static_cast<::HWND>(mainForm.Native());
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            win32::DispatchLoopMessage(message);
        }
        return static_cast<int>(message.wParam);
    }

    bool Step(FormPeer& mainForm) override {
        mainWindow = static_cast<::HWND>(mainForm.Native());
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return false;
            }
            win32::DispatchLoopMessage(message);
        }
        return IsWindow(mainWindow) != FALSE;
    }

    // Queued and shown by the loop: the handler that failed has ended by then.
    // Without a form the application window, which is always there, carries the message.
    void ShowErrorBox(FormPeer* owner, const std::string& caption,
                      const std::string& message) override {
        ::HWND window = owner != nullptr ? static_cast<::HWND>(owner->Native()) : mainWindow;
        pendingErrors.push_back({window, caption, message});
        PostMessageW(window != nullptr ? window : applicationWindow, WM_SHOWERROR, 0, 0);
    }

    bool OpenAddress(platform::HWND owner, const std::string& address) override {
        const auto result = reinterpret_cast<INT_PTR>(
            win32::ShellFunction()(reinterpret_cast<::HWND>(owner), L"open", Wide(address).c_str(),
                                   nullptr, nullptr, SW_SHOWNORMAL));
        return result > 32;
    }

    [[noreturn]] void Fatal(const std::string& message) override {
        // A program without a console shows the message in a box; with one, it writes it.
        HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
        if (err != nullptr && err != INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "%s\n", message.c_str());
            std::fflush(stderr);
        } else {
            MessageBoxW(nullptr, Wide(message).c_str(), nullptr, MB_ICONERROR | MB_OK);
        }
        ExitProcess(1);
    }

private:
    WindowIcons icons_;
};

}  // namespace

namespace win32 {

void DispatchLoopMessage(MSG& message) {
    ::HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && IsDialogMessageW(root, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool ErrorPending() {
    return !pendingErrors.empty();
}

namespace {
ShellFunctionType shellFunction = &::ShellExecuteW;
}

ShellFunctionType ShellFunction() {
    return shellFunction;
}

void SetShellFunction(ShellFunctionType function) {
    shellFunction = function != nullptr ? function : &::ShellExecuteW;
}

}  // namespace win32

std::unique_ptr<ApplicationPeer> NewApplication(int&, char**) {
    return std::make_unique<Application>();
}

}  // namespace platform::backend
