// What a toolkit backend provides to the form layer: one peer per object, which shows what the
// layer gives it and reports the user's raw events back to its control. The layer keeps every
// value and rule; a peer decides nothing. One backend is linked into each build.
//
// At this seam texts are UTF-8, and sizes are the backend's own pixels (the layer scales its
// coordinates and fonts to PixelsPerInch()).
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

// A font as a peer shows it, resolved by the layer.
struct Font {
    std::string Name;  // UTF-8
    int Pixels = 11;   // the character height, without internal leading
    TFontStyles Style;
    TColor Color = clWindowText;
    TFontCharset Charset = TFontCharset::Default;
    bool operator==(const Font&) const = default;
};

struct Extent {
    int Width = 0, Height = 0;
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void SetBounds(const TRect& /*bounds*/) {}
    virtual TRect Bounds() const { return {}; }
    virtual void SetFont(const Font& /*font*/) {}
    virtual void SetColor(TColor /*color*/) {}
    virtual void SetCursor(TCursor /*cursor*/) {}
    // Empty: no hint. Shown after the mouse rests 500 ms on the control, hidden 2500 ms later.
    virtual void SetHint(const std::string& /*hint*/) {}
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
    // The size one line of text takes in the label's font.
    virtual Extent TextExtent(const std::string& /*text*/) const { return {}; }
    virtual void SetFocusControl(ControlPeer* /*control*/) {}
    // A link to assistive technology: announced as one, and pressing it is a click.
    virtual void SetLink(bool /*link*/) {}
};

// Text enters a field only as the layer's TEdit::Accept allows: a peer asks it on every path
// (typing, pasting, input methods, dropping) and inserts what it returns as one undoable step.
class EditPeer : public ControlPeer {
public:
    virtual std::string Text() const { return {}; }
    virtual void SetText(const std::string& /*text*/) {}
};

class ButtonPeer : public ControlPeer {
public:
    virtual void SetCaption(const std::string& /*caption*/) {}
};

class ListBoxPeer : public ControlPeer {
public:
    virtual void SetColumns(int /*columns*/) {}  // at least one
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
    virtual void SetFont(const Font& /*font*/) {}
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
    // The executable's file name without its folder.
    virtual std::string ExecutableFileName() const { return {}; }
    // The backend's pixels to the inch.
    virtual int PixelsPerInch() const { return LogicalPixelsPerInch; }
    // The code page the fields' bytes are in.
    virtual const CodePage& FieldCodePage() const { return Windows1252(); }
    virtual void Initialize() {}
    // The application's title, for whatever names the program as a whole (its taskbar button).
    virtual void SetTitle(const std::string& /*title*/) {}
    virtual std::unique_ptr<FormPeer> NewForm(TForm& /*form*/) {
        return std::make_unique<FormPeer>();
    }
    // Runs the message loop until the main form closes.
    virtual int Run(FormPeer& /*mainForm*/) { return 0; }
    // For a host that runs the loop itself (a browser): handles the events waiting, without
    // blocking; false once the main form has closed.
    virtual bool Step(FormPeer& /*mainForm*/) { return false; }
    // The modal box with the stop icon and OK; the owner takes no input while it is open.
    virtual void ShowErrorBox(FormPeer* /*owner*/, const std::string& /*caption*/,
                              const std::string& /*message*/) {}
    // Hands a web address to the user's browser; false when nothing took it.
    virtual bool OpenAddress(HWND /*owner*/, const std::string& /*address*/) { return false; }
    // Ends the program at once with a message, for a mistake that leaves nothing to run.
    [[noreturn]] virtual void Fatal(const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::exit(1);
    }
};

// Made by the backend linked into this build.
std::unique_ptr<ApplicationPeer> NewApplication(int& argc, char** argv);

}  // namespace platform::backend
