// What a toolkit backend provides to the form layer: one peer per object, which does what the
// toolkit must do and reports the user's events back to its control. The shared part keeps
// every value and rule; a peer only shows them. One backend is linked into each build.
//
// Every call has an empty default, so that a new backend starts from a skeleton that compiles
// and runs (showing nothing) and fills in one call at a time.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms.h"

namespace platform::backend {

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void SetBounds(const TRect& /*bounds*/) {}
    virtual TRect Bounds() const { return {}; }
    virtual void SetFont(const TFont& /*font*/) {}
    virtual void SetColor(TColor /*color*/) {}
    virtual void SetCursor(TCursor /*cursor*/) {}
    virtual void SetHint(const std::string& /*hint*/, bool /*show*/) {}
    virtual void SetFocus() {}
    virtual bool Focused() const { return false; }
    virtual HWND Handle() const { return nullptr; }
    // The toolkit's own object, for a backend's tests; never used by the shared part.
    virtual void* Native() const { return nullptr; }
    // What assistive technology calls the control; nothing to do where the toolkit names it
    // by other means.
    virtual void SetAccessibleName(const std::string& /*name*/) {}
};

class LabelPeer : public ControlPeer {
public:
    virtual void SetCaption(const std::string& /*caption*/) {}
    virtual void SetAutoSize(bool /*autoSize*/) {}
    virtual void SetFocusControl(ControlPeer* /*control*/) {}
    // A link to assistive technology: announced as one, and pressing it is a click.
    virtual void SetLink(bool /*link*/) {}
};

class EditPeer : public ControlPeer {
public:
    virtual std::string Text() const { return {}; }
    virtual void SetText(const std::string& /*text*/) {}
    virtual void SetMaxLength(int /*maxLength*/) {}  // 0: no limit
};

class ButtonPeer : public ControlPeer {
public:
    virtual void SetCaption(const std::string& /*caption*/) {}
};

class ListBoxPeer : public ControlPeer {
public:
    virtual void SetColumns(int /*columns*/) {}
    virtual void SetItemHeight(int /*height*/) {}
    // All items at once; the list then shows its first item.
    virtual void SetItems(const std::vector<std::string>& /*items*/) {}
};

class FormPeer {
public:
    virtual ~FormPeer() = default;
    virtual void SetCaption(const std::string& /*caption*/) {}
    virtual void SetClientSize(int /*width*/, int /*height*/) {}
    virtual void SetColor(TColor /*color*/) {}
    virtual void SetFont(const TFont& /*font*/) {}
    virtual void SetBorder(TBorderStyle /*style*/, unsigned /*icons*/) {}
    virtual void SetPosition(TPosition /*position*/, int /*left*/, int /*top*/) {}
    // The controls that Tab visits, in order; no other control is a tab stop.
    virtual void SetTabOrder(const std::vector<ControlPeer*>& /*order*/) {}
    virtual void Show() {}
    virtual void Close() {}
    virtual HWND Handle() const { return nullptr; }
    virtual void* Native() const { return nullptr; }

    virtual std::unique_ptr<LabelPeer> NewLabel(TLabel& /*control*/) {
        return std::make_unique<LabelPeer>();
    }
    virtual std::unique_ptr<EditPeer> NewEdit(TEdit& /*control*/) {
        return std::make_unique<EditPeer>();
    }
    virtual std::unique_ptr<ButtonPeer> NewButton(TButton& /*control*/) {
        return std::make_unique<ButtonPeer>();
    }
    virtual std::unique_ptr<ListBoxPeer> NewListBox(TListBox& /*control*/) {
        return std::make_unique<ListBoxPeer>();
    }
};

class ApplicationPeer {
public:
    virtual ~ApplicationPeer() = default;
    // The executable's file name without its folder, as a byte string of the code page.
    virtual std::string ExecutableFileName() const { return {}; }
    virtual void Initialize() {}
    // The application's title, for whatever names the program as a whole (its taskbar button).
    virtual void SetTitle(const std::string& /*title*/) {}
    virtual std::unique_ptr<FormPeer> NewForm(TForm& /*form*/) {
        return std::make_unique<FormPeer>();
    }
    // Runs the message loop until the main form closes.
    virtual int Run(FormPeer& /*mainForm*/) { return 0; }
    // The modal box with the stop icon and OK; the owner takes no input while it is open.
    virtual void ShowErrorBox(FormPeer* /*owner*/, const std::string& /*caption*/,
                              const std::string& /*message*/) {}
    // Ends the program at once with a message (UTF-8), for a mistake that leaves nothing to run.
    [[noreturn]] virtual void Fatal(const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::exit(1);
    }
};

// Made by the backend linked into this build.
std::unique_ptr<ApplicationPeer> NewApplication(int& argc, char** argv);
HINSTANCE ShellOpen(HWND owner, const char* verb, const char* file, const char* parameters,
                    const char* directory, int showCommand);

}  // namespace platform::backend
