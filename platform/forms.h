// A small form library in the shape of a Windows form framework: an application object with a
// message loop and a central error display, fixed-size forms made from a stored layout, and the
// controls such a window needs. The toolkit sits behind it, one backend per build; nothing here
// names a toolkit or knows what a window is for. Texts are byte strings of a code page: a field's
// and a list's of the system's code page, the fixed texts (captions, hints, font names) of
// Windows-1252, in which the layout is written.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "layout_parse.h"

// The Windows handle types, declared the way the Windows headers declare them, so that the
// Win32 backend's handles are these very types.
struct HWND__;
struct HINSTANCE__;

namespace platform {

using HWND = ::HWND__*;
using HINSTANCE = ::HINSTANCE__*;

namespace backend {
class ApplicationPeer;
class ControlPeer;
class FormPeer;
class LabelPeer;
class EditPeer;
class ButtonPeer;
class ListBoxPeer;
class DrawGridPeer;
class TimerPeer;
}  // namespace backend

// ---- values

// 0x00BBGGRR, or a system colour: the high bit set and the system's colour index below.
using TColor = std::uint32_t;
constexpr TColor ColorOf(int red, int green, int blue) {
    return static_cast<TColor>(red | green << 8 | blue << 16);
}
constexpr TColor clBlack = ColorOf(0, 0, 0);
constexpr TColor clGreen = ColorOf(0, 128, 0);
constexpr TColor clNavy = ColorOf(0, 0, 128);
constexpr TColor clBlue = ColorOf(0, 0, 255);
constexpr TColor clYellow = ColorOf(255, 255, 0);
constexpr TColor clWhite = ColorOf(255, 255, 255);
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr bool IsSystemColor(TColor color) {
    return (color & clSystemColor) != 0;
}

// What a system colour is for: each of the system's numbered entries stands for one of these,
// and a backend shows the role in its own colours.
enum class TSystemColor {
    Window,          // a field's background
    WindowText,      // text on it
    ButtonFace,      // a form's and a button's face
    ButtonText,      // text on it
    Highlight,       // a selection's background
    HighlightText,   // text on it
    GrayText,        // text of what cannot be used
    InfoBackground,  // a hint's background
    InfoText,        // text on it
    Link,            // a link's text
};

// The role of a system colour's entry; an entry the table lacks is the button face for a
// background and window text for a text, so that a text never takes a background's colour.
TSystemColor SystemColorRole(TColor color, bool text);
constexpr int RedOf(TColor color) {
    return static_cast<int>(color & 0xFF);
}
constexpr int GreenOf(TColor color) {
    return static_cast<int>(color >> 8 & 0xFF);
}
constexpr int BlueOf(TColor color) {
    return static_cast<int>(color >> 16 & 0xFF);
}

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (const TFontStyle style : styles) {
            bits_ |= style;
        }
    }
    static constexpr TFontStyles FromBits(unsigned bits) {
        TFontStyles styles;
        styles.bits_ = bits;
        return styles;
    }
    constexpr bool Contains(TFontStyle style) const { return (bits_ & style) != 0; }
    constexpr bool operator==(const TFontStyles&) const = default;

private:
    unsigned bits_ = 0;
};

enum class TFontCharset { Ansi, Default };

// Sizes are in the layer's logical pixels, 96 to the inch (a point is 4/3 of one); a backend
// scales them to the screen.
constexpr int LogicalPixelsPerInch = 96;

// number * numerator / denominator, rounded half away from zero as Windows' MulDiv rounds: the
// one rounding rule for every coordinate and font height the layer scales.
int RoundedMulDiv(int number, int numerator, int denominator);

struct TFont {
    std::string Name = "MS Sans Serif";
    // Negative: the character height in pixels, without internal leading; positive: points.
    int Height = -11;
    TFontStyles Style;
    TColor Color = clWindowText;
    TFontCharset Charset = TFontCharset::Default;
    // The size SetSize was given where Height had to round it, so that a screen's height
    // comes from the points themselves; no longer used once Height is set otherwise.
    int Points = 0;

    int Size() const;          // in points, rounded
    void SetSize(int points);  // sets Height and Points
    bool operator==(const TFont&) const = default;
};

// The font a system that lacks the named one shows in its place, with the same metrics; empty
// where there is none to name.
std::string_view FontStandIn(std::string_view name);

// The character height in pixels on a screen of pixelsPerInch, positive: a size given in points
// is converted once (14 points at 120 to the inch are 23 pixels, where Height's 19 scaled would
// give 24).
int ScreenHeight(const TFont& font, int pixelsPerInch);

// The bytes a field holds and the characters it shows. Windows-1252 on every system but
// Windows, where the backend gives the system's ANSI code page, whose characters may take two
// bytes (or up to four, where that code page is UTF-8).
class CodePage {
public:
    virtual ~CodePage() = default;
    // Appends the character's bytes; false, appending nothing, when the code page lacks it.
    virtual bool Encode(char32_t character, std::string& bytes) const = 0;
    // The character the bytes start with and how many bytes it takes; 0 where they start with
    // none (a lead byte whose trail byte does not fit, a byte the code page leaves unassigned).
    virtual std::size_t DecodeFirst(std::string_view bytes, char32_t& character) const = 0;
};

const CodePage& Windows1252();
const CodePage& Utf8();

// A byte a field cannot show as a character of its code page shows as the Braille pattern
// whose eight dots are its bits, U+2800 + the byte, and that pattern entering a field is that
// byte again: so every output shows, and copied back it is the same bytes. The patterns are
// bytes on every code page: in UTF-8, which has them as characters, too.
char32_t ByteStandIn(std::uint8_t byte);
// The characters a field shows for its bytes, each byte that no character of the code page
// takes exactly (encoded back, the same bytes) by its stand-in.
std::u32string ShownCharacters(const CodePage& codePage, std::string_view bytes);
// Appends what the character is in a field: a stand-in's byte, or its bytes in the code page;
// false, appending nothing, when the code page lacks it.
bool FieldBytes(const CodePage& codePage, char32_t character, std::string& bytes);

struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TRect&) const = default;
};

// For test frameworks and messages: "(left, top) width x height".
std::string ToString(const TRect& rect);

enum TCursor : int { crDefault = 0, crHandPoint = -21 };
enum TBorderStyle { bsSingle, bsSizeable };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
enum TPosition { poDesigned, poScreenCenter };

using TNotifyEvent = std::function<void()>;

// The keys a control may act on, numbered as Windows numbers its virtual keys (a menu item's
// ShortCut in a layout is written the same way; the names differ, since Windows' own are macros).
// A peer reports these and no others.
enum TKey : int {
    vkSpace = 32,
    vkPrior = 33,  // Page Up
    vkNext = 34,   // Page Down
    vkEnd = 35,
    vkHome = 36,
    vkLeft = 37,
    vkUp = 38,
    vkRight = 39,
    vkDown = 40,
    vkF9 = 120,
};
// Whether the peer reports key, pressed without Ctrl or Alt.
bool IsReportedKey(int key);

// ---- what peers report

// A fact a peer reports: the user's raw input to a control or a form, or a timer's tick. The
// layer decides what it means.
struct TMessage {
    enum TKind {
        Click,        // a click the toolkit decided on: a button's, a press by assistive technology
        MouseDown,    // the left button went down over the control; Flag: a double click's second
        MouseUp,      // the left button came up; Flag: over the control
        MouseCancel,  // the press ends without a release: a touch cancelled, the capture lost
        MouseEnter,
        MouseLeave,
        Accept,       // text is to enter a field: Kept stays around Inserted; answers what enters
        TextChanged,  // a field's text changed
        Activate,     // a form became the active window
        Deactivate,   // and stopped being it
        Timer,        // a timer's interval has passed
        KeyDown,      // Number: a reported key pressed while the control has the focus; Flag: Shift
        ContextMenu,  // the user asked for the control's menu: right click, menu key, long press
        MenuChoice,   // Number: the item chosen from the menu the peer was told to show
        Resized,      // the room a form may take changed (a page's width)
        TouchDown,    // a touch (or a pen) came down on the control and stays there
        TouchUp,      // that touch lifted, was cancelled, or became a scroll
    };
    TMessage(TKind kind, bool flag = false, std::string_view kept = {},
             std::string_view inserted = {})
        : Kind(kind), Flag(flag), Kept(kept), Inserted(inserted) {}
    static TMessage Numbered(TKind kind, int number, bool flag = false) {
        TMessage message(kind, flag);
        message.Number = number;
        return message;
    }
    TKind Kind;
    bool Flag;
    std::string_view Kept;
    std::string_view Inserted;
    int Number = 0;
};

// The answer to a KeyDown or a ContextMenu that the layer acted on: the peer then keeps the
// event from the toolkit, which otherwise has it (a field's own menu, a list's own keys).
inline constexpr std::string_view Handled = "handled";

class TComponent;

// The one way a peer's report enters the layer. The target outlives its handler: a form that a
// handler destroys goes once the report is handled. An exception goes to the central error
// display, and an Accept that fails lets nothing in. Returns the answer of an Accept, else
// nothing.
std::string Deliver(TComponent& target, const TMessage& message) noexcept;

// What reports reach: a control, a form, a timer.
class TComponent {
public:
    TComponent() = default;
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

protected:
    friend std::string Deliver(TComponent& target, const TMessage& message) noexcept;
    virtual std::string Dispatch(const TMessage& message) = 0;
};

// Runs OnTimer every Interval milliseconds while it is enabled; off until it is enabled.
class TTimer : public TComponent {
public:
    TTimer();
    ~TTimer() override;
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);  // a running timer starts its interval afresh
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    TNotifyEvent OnTimer;

protected:
    std::string Dispatch(const TMessage& message) override;

private:
    void Update();
    std::unique_ptr<backend::TimerPeer> peer_;
    int interval_ = 1000;
    bool enabled_ = false;
};

// ---- controls

class TForm;

// One entry of a context menu; ShortCut, a reported key (0 for none), runs it too while the
// control whose menu it is has the focus.
struct TMenuItem {
    std::string Name;
    std::string Caption;
    int ShortCut = 0;
    TNotifyEvent OnClick;
};

// A control's context menu, made from the layout and owned by the form.
class TPopupMenu {
public:
    static constexpr std::string_view ClassName = "TPopupMenu";
    explicit TPopupMenu(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    std::vector<TMenuItem>& Items() { return items_; }
    const std::vector<TMenuItem>& Items() const { return items_; }

private:
    std::string name_;
    std::vector<TMenuItem> items_;
};

// What every control has. Positions are relative to the form's client area.
class TControl : public TComponent {
public:
    ~TControl() override;

    const std::string& Name() const { return name_; }

    // Where the control stands now (a label that sizes itself reports its current size).
    TRect BoundsRect() const;
    int Left() const { return BoundsRect().Left; }
    int Top() const { return BoundsRect().Top; }
    int Width() const { return BoundsRect().Width; }
    int Height() const { return BoundsRect().Height; }
    void SetBounds(const TRect& bounds);

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);
    int TabOrder() const { return tabOrder_; }  // -1: not a tab stop
    void SetTabOrder(int order);

    void SetFocus();
    bool Focused() const;

    HWND Handle() const;
    // The layer's pixels, 96 to the inch, to the backend's and back.
    static int Scaled(int value);
    static int Unscaled(int value);
    backend::ControlPeer& Peer() const { return *peer_; }

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    // A reported key pressed while the control has the focus, and whether Shift was down;
    // true when it was acted on.
    std::function<bool(TKey key, bool shift)> OnKeyDown;

    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

protected:
    TControl(TForm& owner, std::string name, std::unique_ptr<backend::ControlPeer> peer);
    // A click is a press and a release over the same control (or the toolkit's own Click); a
    // press dragged off and released elsewhere is none, nor is a cancelled one, a release
    // without a press, or the second press of a double click.
    std::string Dispatch(const TMessage& message) override;
    // Once the form's layout is read and its handlers bound.
    virtual void Loaded() {}
    // Where the control's bounds or font changed; a label that sizes itself fits its text.
    virtual void Place();
    // Places it, once its form's layout has been read.
    void Changed();
    // What it needs in a stacked form changed with its content: the form arranges again.
    void Restack();
    // As given, in the layer's pixels, or where a stacked form put it.
    const TRect& PlacedBounds() const { return stacked_ ? *stacked_ : bounds_; }
    const TRect& DesignedBounds() const { return bounds_; }
    bool InStack() const { return stacked_.has_value(); }
    // Whether in a stacked form it takes the column's width and legible text; a grid instead
    // scales its cells into the column.
    virtual bool Reflows() const { return true; }
    // Its font in a stacked form.
    virtual TFont StackedFont(TFont font) const;

private:
    friend class TForm;
    void Stack(const TRect& bounds);
    void Unstack();
    TFont ShownFont() const;
    std::optional<TRect> stacked_;
    TForm& owner_;
    std::string name_;
    std::unique_ptr<backend::ControlPeer> peer_;
    TRect bounds_;
    TFont font_;
    TColor color_ = clBtnFace;
    TCursor cursor_ = crDefault;
    std::string hint_;
    bool showHint_ = false;
    int tabOrder_ = -1;
    bool pressed_ = false;
    // A touch held on it: its menu not yet asked for, or shown already for this touch.
    enum class Touch { None, Held, MenuShown } touch_ = Touch::None;
    TPopupMenu* popupMenu_ = nullptr;
};

// A caption that paints its background and draws one line. With AutoSize it takes exactly the
// size of its text, its top-left corner fixed, also when its caption or font changes.
class TLabel : public TControl {
public:
    static constexpr std::string_view ClassName = "TLabel";
    TLabel(TForm& owner, std::string name);
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // The control it names: Alt+its key focuses it, and assistive technology calls the control
    // by this caption.
    TControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* control);
    // Whether assistive technology reads out each new caption as it comes (a live region), as
    // a learner who listens needs the step's arithmetic.
    bool Announced() const { return announced_; }
    void SetAnnounced(bool announced);

protected:
    // A label that handles clicks is a link to assistive technology.
    void Loaded() override;
    void Place() override;

private:
    backend::LabelPeer& LabelPeer() const;
    std::string caption_;
    bool autoSize_ = true;
    bool announced_ = false;
    bool wrapped_ = false;  // its caption broken into lines, in a stacked form's column
    TControl* focusControl_ = nullptr;
};

// A single-line field of code page bytes. MaxLength 0 means no limit of its own; otherwise it
// holds at most that many bytes, as many characters on a single-byte code page.
class TEdit : public TControl {
public:
    static constexpr std::string_view ClassName = "TEdit";
    TEdit(TForm& owner, std::string name);
    std::string Text() const;
    // The field holds a text up to, not including, its first zero byte.
    void SetText(std::string_view text);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength);

    // For the backend, on every path by which text enters: what the field takes of inserted
    // (UTF-8), where kept is what stays of its text around the insertion. Each character the
    // code page lacks becomes "?", and the insertion ends at a zero character or where the
    // text would pass MaxLength.
    std::string Accept(std::string_view kept, std::string_view inserted) const;

    // Above this many characters a field's cursor stops blinking: a toolkit that repaints the
    // whole text at each blink would keep an idle window busy.
    static constexpr std::size_t SteadyCursorAbove = 10000;

protected:
    std::string Dispatch(const TMessage& message) override;

private:
    backend::EditPeer& EditPeer() const;
    void UpdateCursor();
    int maxLength_ = 0;
    bool steady_ = false;
};

// A push button; never the form's default button, so Enter in a field does nothing, while Enter,
// like Space, clicks the button that has the focus.
class TButton : public TControl {
public:
    static constexpr std::string_view ClassName = "TButton";
    TButton(TForm& owner, std::string name);
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

private:
    std::string caption_;
};

// A list of texts. Changes inside BeginUpdate/EndUpdate reach the screen once, at the end.
// Not copyable: a copy would keep the list box's OnChange and outlive the list box.
class TStrings {
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& operator[](int index) const {
        return items_.at(static_cast<std::size_t>(index));
    }
    void Clear();
    void Add(std::string item);
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

    std::function<void(const std::vector<std::string>&)> OnChange;

private:
    void Changed();
    std::vector<std::string> items_;
    int updating_ = 0;
};

// A list whose items run down a column and on at the top of the next; Columns columns share
// the client width equally, and a horizontal scroll bar shows when more are needed. A list
// that is filled afresh shows its first item.
class TListBox : public TControl {
public:
    static constexpr std::string_view ClassName = "TListBox";
    TListBox(TForm& owner, std::string name);
    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    // What assistive technology calls item k, given the item's text without the blanks around
    // it (code page bytes, as the items are); unset, that text. Asked whenever the items change.
    std::function<std::string(int index, std::string_view item)> OnItemName;
    // The rows each column holds, as the system's list box fits them into its height: inside
    // its border, and above its scroll bar where the items need more columns than it shows.
    int Rows() const;

protected:
    void Place() override;

private:
    backend::ListBoxPeer& ListPeer() const;
    int ColumnsWidth() const;
    TStrings items_;
    int columns_ = 0;
    int itemHeight_ = 13;
};

// How one cell of a grid is drawn: its text (code page bytes), its colours, bold or not.
struct TGridCell {
    std::string Text;
    TColor Color = clWindow;
    TColor FontColor = clWindowText;
    bool Bold = false;
    bool operator==(const TGridCell&) const = default;
};

// A table of ColCount x RowCount cells under one row of column headings and beside one column of
// row headings, all of DefaultColWidth x DefaultRowHeight, in the control's font. It holds no
// content of its own: OnDrawCell says what each cell shows (col, row from 0; -1 for a heading),
// and Invalidate asks it again, sending the peer only the cells that changed. Without OnDrawCell
// the cells stand empty.
class TDrawGrid : public TControl {
public:
    static constexpr std::string_view ClassName = "TDrawGrid";
    TDrawGrid(TForm& owner, std::string name);
    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    void SetSize(int colCount, int rowCount);
    int DefaultColWidth() const { return colWidth_; }
    int DefaultRowHeight() const { return rowHeight_; }
    void SetCellSize(int width, int height);
    void Invalidate();

    std::function<TGridCell(int col, int row)> OnDrawCell;

protected:
    bool Reflows() const override { return false; }
    TFont StackedFont(TFont font) const override;
    void Loaded() override;
    void Place() override;

private:
    backend::DrawGridPeer& GridPeer() const;
    void Reshape();
    // A cell's width and height as shown: as designed, or scaled into a stacked form's column.
    std::pair<int, int> ShownCell() const;
    std::size_t Index(int col, int row) const;  // in cells_
    int colCount_ = 5, rowCount_ = 5;
    int colWidth_ = 64, rowHeight_ = 24;
    int shownWidth_ = 0, shownHeight_ = 0;  // the cell the peer has
    std::vector<TGridCell> cells_;  // (rowCount_ + 1) x (colCount_ + 1), the headings first
    bool reshaped_ = true;
    // The layout has been read: until then the peer is not shaped, once for every property read.
    bool loaded_ = false;
};

// ---- forms

// How a form class publishes its controls and handlers to the layout that makes it: the
// layout's names are bound to these, the way a form framework binds published members.
class TPublished {
public:
    using Binder = std::function<void(TForm&, TControl&)>;
    struct Field {
        std::string Name;
        std::string ClassName;
        Binder Bind;
    };
    struct Method {
        std::string Name;
        std::function<void(TForm&)> Call;
    };

    template <class Form, class Control>
    TPublished& Publish(std::string name, Control* Form::*member) {
        fields_.push_back({std::move(name), std::string(Control::ClassName),
                           [member](TForm& form, TControl& control) {
                               static_cast<Form&>(form).*member = &static_cast<Control&>(control);
                           }});
        return *this;
    }
    template <class Form>
    TPublished& Publish(std::string name, void (Form::*handler)()) {
        methods_.push_back(
            {std::move(name), [handler](TForm& form) { (static_cast<Form&>(form).*handler)(); }});
        return *this;
    }

    const std::vector<Field>& Fields() const { return fields_; }
    const std::vector<Method>& Methods() const { return methods_; }

private:
    std::vector<Field> fields_;
    std::vector<Method> methods_;
};

// A window of fixed client size. Its controls, their settings and the handlers their events
// run come from a stored layout.
class TForm : public TComponent {
public:
    TForm();
    ~TForm() override;

    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientSize(int width, int height);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    unsigned BorderIcons() const { return borderIcons_; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    TPosition Position() const { return position_; }

    // The controls in creation order.
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
    TControl* FindControl(std::string_view name) const;
    TPopupMenu* FindMenu(std::string_view name) const;
    // Whether it is shown; a form the user closed is hidden, and showing it again brings it back.
    bool Visible() const;
    // Shown, or brought to the front and made the active window.
    void BringToFront();

    void Show();
    void Close();
    // Has assistive technology read out a short message once, as the result of a command that
    // shows far from the focus: told where the focus is, so that any screen reader hears it.
    void Announce(const std::string& message);
    HWND Handle() const;
    backend::FormPeer& Peer() const { return *peer_; }
    // Whether its controls stand in one column, as where the room its peer reports is narrower
    // than the designed client width (a phone, a page zoomed in): in tab order, each under its
    // caption, as wide as the room, with text and targets large enough to read and to touch.
    bool Stacked() const { return stacked_; }

    // Makes the controls and settings of a stored layout and binds them to the published names.
    // Throws ELayoutError, naming the line, for anything the layout and the class disagree on.
    void ReadLayout(std::string_view layout, std::string_view layoutName,
                    std::string_view className, const TPublished& published);

protected:
    // Activation gives the focus back to where it was, or at first to the first tab stop.
    std::string Dispatch(const TMessage& message) override;

private:
    friend class TControl;
    friend class LayoutReader;
    // What follows from the controls together, once the layout is read: the tab order, links.
    void Loaded();
    void ApplyTabOrder();
    std::vector<TControl*> TabStops() const;
    void Place();
    void Arrange();
    std::vector<TControl*> StackOrder() const;
    void RestoreFocus();

    std::unique_ptr<backend::FormPeer> peer_;
    std::vector<std::unique_ptr<TControl>> controls_;
    std::vector<std::unique_ptr<TPopupMenu>> menus_;
    bool loaded_ = false;
    std::string name_;
    std::string caption_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    TColor color_ = clBtnFace;
    TFont font_;
    unsigned borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    int left_ = 0, top_ = 0;       // the designed place
    bool placed_ = false;          // a form is placed when it is first shown
    bool stacked_ = false;
    TControl* focused_ = nullptr;  // where the focus was when the form was last deactivated
};

// ---- application

// The application object: starts the toolkit, owns the forms, runs the message loop and shows
// every error that a handler lets escape.
class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Call once before creating forms.
    void Initialize();

    // Creates a form of class Form from its stored layout; the first one becomes the main form.
    // A layout mistake ends the program with the mistake's message.
    template <class Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        Form& made = *form;
        reference = &made;
        Adopt(std::move(form), [&made] {
            made.ReadLayout(Form::Layout(), Form::LayoutName, Form::ClassName, Form::Published());
        });
    }

    // Destroys a form created above; the next remaining one becomes the main form.
    void DestroyForm(TForm* form);

    // Shows the main form and runs the message loop until it closes; returns the exit code.
    int Run();
    // Where a host runs the loop: shows the main form the first time, handles the events that
    // wait and returns whether the main form is still open.
    bool Step();

    TForm* MainForm() const { return mainForm_; }
    // Every form made and not destroyed, the main form first.
    const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }

    // The executable's file name cut at its first full stop, all but the first character in
    // lower case, in UTF-8. Names the program's taskbar button and captions the error box.
    const std::string& Title() const { return title_; }

    // The central error display: a modal box over the main form with the message, the stop
    // icon and OK.
    void ShowException(const std::exception& error);

    backend::ApplicationPeer& Peer() const { return *peer_; }

    // A hint shows once the mouse has rested this long on its control, and goes this much later.
    static constexpr int HintPause = 500;
    static constexpr int HintHidePause = 2500;
    // A touch held this long on a control asks for its menu: a long press.
    static constexpr int LongPressPause = 500;

private:
    friend class TControl;
    friend std::string Deliver(TComponent& target, const TMessage& message) noexcept;
    void Adopt(std::unique_ptr<TForm> form, const std::function<void()>& read);
    // The hint of the control the mouse is on: timed here, shown and hidden by its peer.
    void HintEnter(TControl& control);
    void HintLeave(const TControl& control);
    void HintTick();
    // The long press of a touch held on a control: timed here, the menu asked for by it.
    void TouchHeld(TControl& control);
    void TouchGone(const TControl& control);
    void LongPressTick();

    std::unique_ptr<backend::ApplicationPeer> peer_;
    std::vector<std::unique_ptr<TForm>> forms_;
    // Forms destroyed while a report was being handled: they go once it is done.
    std::vector<std::unique_ptr<TForm>> leaving_;
    int delivering_ = 0;
    TForm* mainForm_ = nullptr;
    bool shown_ = false;
    std::string title_;
    std::unique_ptr<TTimer> hintTimer_;
    TControl* hintControl_ = nullptr;
    bool hintShown_ = false;
    std::unique_ptr<TTimer> pressTimer_;
    TControl* pressControl_ = nullptr;
};

// The one application object, set while a TApplication exists.
extern TApplication* Application;

// The title rule on a bare file name, in UTF-8; Unicode's lower case, on every code page.
std::string TitleFromFileName(std::string_view fileName);

// The system's code page bytes to UTF-8 and back; what a code page lacks becomes "?".
std::string FieldToUtf8(std::string_view bytes);
std::string Utf8ToField(std::string_view text);

// ---- shell

// The shell's request as Windows has it: the verb "open" hands a web address to the user's
// browser. Above 32 means the request was taken; the caller may ignore the result.
#ifndef SW_SHOWNORMAL
constexpr int SW_SHOWNORMAL = 1;
#endif
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCommand);

}  // namespace platform
