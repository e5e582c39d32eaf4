// What a toolkit backend provides to the form layer: one peer per object, which does what the
// toolkit must do and reports the user's events back to its control. The shared part keeps
// every value and rule; a peer only shows them. One backend is linked into each build.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms.h"

namespace platform::backend {

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void SetBounds(const TRect& bounds) = 0;
    virtual TRect Bounds() const = 0;
    virtual void SetFont(const TFont& font) = 0;
    virtual void SetColor(TColor color) = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    virtual void SetHint(const std::string& hint, bool show) = 0;
    virtual void SetFocus() = 0;
    virtual bool Focused() const = 0;
    virtual HWND Handle() const = 0;
    // The toolkit's own object, for a backend's tests; never used by the shared part.
    virtual void* Native() const = 0;
    // What assistive technology calls the control; nothing to do where the toolkit names it
    // by other means.
    virtual void SetAccessibleName(const std::string& /*name*/) {}
};

class LabelPeer : public ControlPeer {
public:
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetAutoSize(bool autoSize) = 0;
    virtual void SetFocusControl(ControlPeer* control) = 0;
    // A link to assistive technology: announced as one, and pressing it is a click.
    virtual void SetLink(bool /*link*/) {}
};

class EditPeer : public ControlPeer {
public:
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetMaxLength(int maxLength) = 0;  // 0: no limit
};

class ButtonPeer : public ControlPeer {
public:
    virtual void SetCaption(const std::string& caption) = 0;
};

class ListBoxPeer : public ControlPeer {
public:
    virtual void SetColumns(int columns) = 0;
    virtual void SetItemHeight(int height) = 0;
    // All items at once; the list then shows its first item.
    virtual void SetItems(const std::vector<std::string>& items) = 0;
};

class FormPeer {
public:
    virtual ~FormPeer() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual void SetColor(TColor color) = 0;
    virtual void SetFont(const TFont& font) = 0;
    virtual void SetBorder(TBorderStyle style, unsigned icons) = 0;
    virtual void SetPosition(TPosition position, int left, int top) = 0;
    // The controls that Tab visits, in order.
    virtual void SetTabOrder(const std::vector<ControlPeer*>& order) = 0;
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual HWND Handle() const = 0;
    virtual void* Native() const = 0;

    virtual std::unique_ptr<LabelPeer> NewLabel(TLabel& control) = 0;
    virtual std::unique_ptr<EditPeer> NewEdit(TEdit& control) = 0;
    virtual std::unique_ptr<ButtonPeer> NewButton(TButton& control) = 0;
    virtual std::unique_ptr<ListBoxPeer> NewListBox(TListBox& control) = 0;
};

class ApplicationPeer {
public:
    virtual ~ApplicationPeer() = default;
    // The executable's file name without its folder, as a byte string of the code page.
    virtual std::string ExecutableFileName() const = 0;
    virtual void Initialize() = 0;
    // The application's title, for whatever names the program as a whole (its taskbar button).
    virtual void SetTitle(const std::string& /*title*/) {}
    virtual std::unique_ptr<FormPeer> NewForm(TForm& form) = 0;
    // Runs the message loop until the main form closes.
    virtual int Run(FormPeer& mainForm) = 0;
    // The modal box with the stop icon and OK; the owner takes no input while it is open.
    virtual void ShowErrorBox(FormPeer* owner, const std::string& caption,
                              const std::string& message) = 0;
    // Ends the program at once with a message (UTF-8), for a mistake that leaves nothing to run.
    [[noreturn]] virtual void Fatal(const std::string& message) = 0;
};

// Made by the backend linked into this build.
std::unique_ptr<ApplicationPeer> NewApplication(int& argc, char** argv);
HINSTANCE ShellOpen(HWND owner, const char* verb, const char* file, const char* parameters,
                    const char* directory, int showCommand);

}  // namespace platform::backend
