#include "forms.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <optional>
#include <tuple>
#include <utility>

#include "backend.h"
#include "codepage.h"
#include "errortext.h"

namespace platform {

TApplication* Application = nullptr;

// ---- values

namespace {

// A text held by a control ends at its first zero byte, on every backend alike.
std::string_view UpToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

backend::ApplicationPeer& System() {
    return Application->Peer();
}

// UTF-8 from a peer. A toolkit should give well-formed text; where it does not, each ill-formed
// sequence counts as one "?" and the characters around it stay.
std::u32string FromPeer(std::string_view text) {
    return codepage::DecodeUtf8Replacing(text, U'?');
}

// A fixed text (a caption, a hint, a font's name) is the layout's characters, Windows-1252:
// it reads the same on every system, whatever the fields' code page.
std::string FixedToUtf8(std::string_view bytes) {
    return codepage::EncodeUtf8(codepage::Decode(UpToZero(bytes)));
}

// Appends the character's bytes in the field's code page, "?" for one the code page lacks.
void EncodeOrReplace(const CodePage& codePage, char32_t character, std::string& bytes) {
    if (!FieldBytes(codePage, character, bytes)) {
        bytes.push_back('?');
    }
}

bool Lacking(backend::TRule rule) {
    for (const backend::Lack& lack : System().Lacks()) {
        if (lack.Rule == rule) {
            return true;
        }
    }
    return false;
}

backend::Color PeerColor(TColor color, bool text) {
    backend::Color shown;
    if (IsSystemColor(color)) {
        shown.System = true;
        shown.Role = SystemColorRole(color, text);
        shown.Index = static_cast<int>(color & 0xFF);
    } else {
        shown.Red = RedOf(color);
        shown.Green = GreenOf(color);
        shown.Blue = BlueOf(color);
    }
    return shown;
}

backend::Font PeerFont(const TFont& font) {
    const std::string name = FixedToUtf8(font.Name);
    const std::string standIn =
        Lacking(backend::TRule::FontStandIns) ? std::string() : std::string(FontStandIn(name));
    return {name,
            standIn,
            ScreenHeight(font, System().PixelsPerInch()),
            font.Style,
            PeerColor(font.Color, true),
            font.Charset};
}

TRect Scaled(const TRect& r) {
    return {TControl::Scaled(r.Left), TControl::Scaled(r.Top), TControl::Scaled(r.Width),
            TControl::Scaled(r.Height)};
}

class Windows1252Page final : public CodePage {
public:
    bool Encode(char32_t character, std::string& bytes) const override {
        const auto byte = codepage::ToByte(character);
        if (byte) {
            bytes.push_back(static_cast<char>(*byte));
        }
        return byte.has_value();
    }
    std::size_t DecodeFirst(std::string_view bytes, char32_t& character) const override {
        if (bytes.empty()) {
            return 0;
        }
        character = codepage::ToUnicode(static_cast<std::uint8_t>(bytes.front()));
        return 1;
    }
};

class Utf8Page final : public CodePage {
public:
    bool Encode(char32_t character, std::string& bytes) const override {
        return codepage::EncodeUtf8Character(character, bytes);
    }
    std::size_t DecodeFirst(std::string_view bytes, char32_t& character) const override {
        return codepage::DecodeUtf8First(bytes, character);
    }
};

constexpr char32_t StandIns = 0x2800;  // Braille patterns: 256 of them, one for each byte

std::optional<std::uint8_t> StandInByte(char32_t character) {
    if (character >= StandIns && character < StandIns + 256) {
        return static_cast<std::uint8_t>(character - StandIns);
    }
    return std::nullopt;
}

}  // namespace

const CodePage& Windows1252() {
    static const Windows1252Page page;
    return page;
}

const CodePage& Utf8() {
    static const Utf8Page page;
    return page;
}

char32_t ByteStandIn(std::uint8_t byte) {
    return StandIns + byte;
}

std::u32string ShownCharacters(const CodePage& codePage, std::string_view bytes) {
    std::u32string shown;
    shown.reserve(bytes.size());
    std::string again;
    while (!bytes.empty()) {
        char32_t character = 0;
        std::size_t length = codePage.DecodeFirst(bytes, character);
        again.clear();
        // A character that would not give these bytes back (one of two byte pairs for the same
        // character, a stand-in's own pattern) is no way to show them.
        if (length == 0 || length > bytes.size() || StandInByte(character) ||
            !codePage.Encode(character, again) || again != bytes.substr(0, length)) {
            character = ByteStandIn(static_cast<std::uint8_t>(bytes.front()));
            length = 1;
        }
        shown.push_back(character);
        bytes.remove_prefix(length);
    }
    return shown;
}

bool FieldBytes(const CodePage& codePage, char32_t character, std::string& bytes) {
    if (const auto byte = StandInByte(character)) {
        bytes.push_back(static_cast<char>(*byte));
        return true;
    }
    return codePage.Encode(character, bytes);
}

TSystemColor SystemColorRole(TColor color, bool text) {
    using enum TSystemColor;
    // By the system's numbers, 0 (the scroll bar) to 30 (the menu bar); 25 has no entry.
    static constexpr TSystemColor Roles[] = {
        ButtonFace,     ButtonFace, Highlight,     ButtonFace,    Window,     Window,
        WindowText,     WindowText, WindowText,    HighlightText, ButtonFace, ButtonFace,
        ButtonFace,     Highlight,  HighlightText, ButtonFace,    GrayText,   GrayText,
        ButtonText,     GrayText,   Window,        WindowText,    ButtonFace, InfoText,
        InfoBackground, ButtonFace, Link,          Highlight,     ButtonFace, Highlight,
        ButtonFace,
    };
    const unsigned index = color & 0xFF;
    if (index >= std::size(Roles) || index == 25) {
        return text ? WindowText : ButtonFace;
    }
    return Roles[index];
}

std::string_view FontStandIn(std::string_view name) {
    // Windows' fonts and the ones made with their metrics, which other systems ship.
    static constexpr std::pair<std::string_view, std::string_view> StandIns[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
    };
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (const auto& [font, standIn] : StandIns) {
        if (std::equal(font.begin(), font.end(), name.begin(), name.end(),
                       [&lower](char a, char b) { return lower(a) == lower(b); })) {
            return standIn;
        }
    }
    return {};
}

std::string FieldToUtf8(std::string_view bytes) {
    return codepage::EncodeUtf8(ShownCharacters(System().FieldCodePage(), bytes));
}

std::string Utf8ToField(std::string_view text) {
    const CodePage& codePage = System().FieldCodePage();
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t c : FromPeer(text)) {
        EncodeOrReplace(codePage, c, bytes);
    }
    return bytes;
}

int RoundedMulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long divisor = std::llabs(denominator);
    const long long magnitude = (std::llabs(product) + divisor / 2) / divisor;
    return static_cast<int>((product < 0) != (denominator < 0) ? -magnitude : magnitude);
}

int TFont::Size() const {
    if (Height > 0) {
        return Height;
    }
    return RoundedMulDiv(-Height, 72, LogicalPixelsPerInch);
}

namespace {

int PixelsOfPoints(int points, int pixelsPerInch) {
    return RoundedMulDiv(points, pixelsPerInch, 72);
}

}  // namespace

void TFont::SetSize(int points) {
    Height = -PixelsOfPoints(points, LogicalPixelsPerInch);
    // Kept only where Height had to round, so that two fonts that show the same are equal.
    Points = points * LogicalPixelsPerInch % 72 != 0 ? points : 0;
}

int ScreenHeight(const TFont& font, int pixelsPerInch) {
    if (font.Height > 0) {
        return PixelsOfPoints(font.Height, pixelsPerInch);
    }
    if (font.Points > 0 && font.Height == -PixelsOfPoints(font.Points, LogicalPixelsPerInch)) {
        return PixelsOfPoints(font.Points, pixelsPerInch);
    }
    return RoundedMulDiv(-font.Height, pixelsPerInch, LogicalPixelsPerInch);
}

std::string ToString(const TRect& rect) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d) %d x %d", rect.Left, rect.Top, rect.Width,
                  rect.Height);
    return text;
}

// ---- controls

TControl::TControl(TForm& owner, std::string name, std::unique_ptr<backend::ControlPeer> peer)
    : owner_(owner), name_(std::move(name)), peer_(std::move(peer)), font_(owner.Font()) {
    peer_->SetColor(PeerColor(color_, false));
}

void TControl::SetTabOrder(int order) {
    tabOrder_ = order;
    if (owner_.loaded_) {
        owner_.ApplyTabOrder();  // the stops and their order follow at once, as they are set
    }
}

TControl::~TControl() {
    if (Application != nullptr) {
        Application->HintLeave(*this);
        Application->TouchGone(*this);
    }
}

int TControl::Scaled(int value) {
    return RoundedMulDiv(value, System().PixelsPerInch(), LogicalPixelsPerInch);
}

int TControl::Unscaled(int value) {
    return RoundedMulDiv(value, LogicalPixelsPerInch, System().PixelsPerInch());
}

TRect TControl::BoundsRect() const {
    const TRect shown = peer_->Bounds();
    return {Unscaled(shown.Left), Unscaled(shown.Top), Unscaled(shown.Width),
            Unscaled(shown.Height)};
}

void TControl::SetBounds(const TRect& bounds) {
    bounds_ = bounds;
    Changed();
}

// While its layout is still being read the control only keeps what it is given: it is placed
// once, where all of it puts it.
void TControl::Changed() {
    if (owner_.loaded_) {
        Place();
    }
}

void TControl::Place() {
    peer_->SetBounds(platform::Scaled(PlacedBounds()));
}

void TControl::Restack() {
    if (InStack()) {
        owner_.Arrange();
    }
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    peer_->SetFont(PeerFont(ShownFont()));
    Changed();
}

// Text in a stacked form is at least this high, as a phone's browser wants a field's text
// before it stops zooming into it.
constexpr int StackedTextPixels = 16;

TFont TControl::ShownFont() const {
    return stacked_ ? StackedFont(font_) : font_;
}

TFont TControl::StackedFont(TFont font) const {
    if (Reflows() && ScreenHeight(font, LogicalPixelsPerInch) < StackedTextPixels) {
        font.Height = -StackedTextPixels;
        font.Points = 0;
    }
    return font;
}

void TControl::Stack(const TRect& bounds) {
    stacked_ = bounds;
    peer_->SetFont(PeerFont(ShownFont()));
    Place();
}

void TControl::Unstack() {
    stacked_.reset();
    peer_->SetFont(PeerFont(font_));
    Place();
}

void TControl::SetColor(TColor color) {
    color_ = color;
    peer_->SetColor(PeerColor(color_, false));
}

void TControl::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    peer_->SetCursor(cursor_);
}

void TControl::SetHint(std::string hint) {
    hint_ = std::move(hint);
    Application->HintLeave(*this);
}

void TControl::SetShowHint(bool show) {
    showHint_ = show;
    Application->HintLeave(*this);
}

void TControl::SetFocus() {
    peer_->SetFocus();
}

bool TControl::Focused() const {
    return peer_->Focused();
}

HWND TControl::Handle() const {
    return peer_->Handle();
}

std::string TControl::Dispatch(const TMessage& message) {
    switch (message.Kind) {
        case TMessage::Click:
            if (OnClick) {
                OnClick();
            }
            break;
        case TMessage::MouseDown:
            pressed_ = !message.Flag;
            Application->HintLeave(*this);  // a press puts the hint away
            break;
        case TMessage::MouseUp: {
            const bool click = pressed_ && message.Flag;
            pressed_ = false;
            if (click && OnClick) {
                OnClick();
            }
            break;
        }
        case TMessage::MouseCancel:
            pressed_ = false;
            break;
        case TMessage::MouseEnter:
            Application->HintEnter(*this);
            if (OnMouseEnter) {
                OnMouseEnter();
            }
            break;
        case TMessage::MouseLeave:
            Application->HintLeave(*this);
            if (OnMouseLeave) {
                OnMouseLeave();
            }
            break;
        case TMessage::KeyDown: {
            const auto key = static_cast<TKey>(message.Number);
            if (!IsReportedKey(key)) {
                break;
            }
            // A menu item's shortcut first, as a form framework looks up shortcuts.
            if (popupMenu_ != nullptr && !message.Flag) {
                for (const TMenuItem& item : popupMenu_->Items()) {
                    if (item.ShortCut == key && item.OnClick) {
                        const TNotifyEvent run = item.OnClick;
                        run();
                        return std::string(Handled);
                    }
                }
            }
            if (OnKeyDown && OnKeyDown(key, message.Flag)) {
                return std::string(Handled);
            }
            break;
        }
        case TMessage::TouchDown:
            touch_ = Touch::Held;
            Application->TouchHeld(*this);
            break;
        case TMessage::TouchUp:
            touch_ = Touch::None;
            Application->TouchGone(*this);
            break;
        case TMessage::ContextMenu:
            // A long press, the layer's or the toolkit's own, asks once for each touch.
            if (touch_ == Touch::MenuShown) {
                return std::string(Handled);
            }
            if (touch_ == Touch::Held) {
                touch_ = Touch::MenuShown;
                Application->TouchGone(*this);
            }
            if (popupMenu_ != nullptr && !popupMenu_->Items().empty()) {
                Application->HintLeave(*this);
                std::vector<std::string> captions;
                for (const TMenuItem& item : popupMenu_->Items()) {
                    captions.push_back(FixedToUtf8(item.Caption));
                }
                peer_->ShowMenu(captions);
                return std::string(Handled);
            }
            break;
        case TMessage::MenuChoice:
            if (popupMenu_ != nullptr && message.Number >= 0 &&
                message.Number < static_cast<int>(popupMenu_->Items().size())) {
                const TNotifyEvent run = popupMenu_->Items()[message.Number].OnClick;
                if (run) {
                    run();
                }
            }
            break;
        default:
            break;
    }
    return {};
}

bool IsReportedKey(int key) {
    switch (key) {
        case vkSpace:
        case vkPrior:
        case vkNext:
        case vkEnd:
        case vkHome:
        case vkLeft:
        case vkUp:
        case vkRight:
        case vkDown:
        case vkF9:
            return true;
        default:
            return false;
    }
}

TLabel::TLabel(TForm& owner, std::string name)
    : TControl(owner, std::move(name), owner.Peer().NewLabel(*this)) {
    // A label shows its form's colour until it is given one of its own.
    SetColor(owner.Color());
}

backend::LabelPeer& TLabel::LabelPeer() const {
    return static_cast<backend::LabelPeer&>(Peer());
}

void TLabel::SetCaption(std::string caption) {
    // The caption it has already changes nothing: no new text for the peer, no measuring, no
    // repaint and nothing told to assistive technology.
    if (UpToZero(caption) == caption_) {
        return;
    }
    caption_ = UpToZero(caption);
    LabelPeer().SetCaption(FixedToUtf8(caption_));
    if (focusControl_ != nullptr) {
        focusControl_->Peer().SetAccessibleName(FixedToUtf8(caption_));
    }
    Changed();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    Changed();
}

// With AutoSize, exactly the size of its text, its top-left corner where it was put.
void TLabel::Place() {
    if (!autoSize_) {
        TControl::Place();
        return;
    }
    const std::string caption = FixedToUtf8(caption_);
    backend::Extent text = LabelPeer().TextExtent(caption);
    const TRect& placed = PlacedBounds();
    // In a stack it is at most as wide as the column it was given, its text broken into lines
    // where it is wider; the height it was given is the least it takes: a link is a target to
    // touch.
    const bool wrap = InStack() && text.Width > Scaled(placed.Width);
    if (wrap) {
        text = LabelPeer().WrappedExtent(caption, Scaled(placed.Width));
    }
    if (wrap != wrapped_) {
        wrapped_ = wrap;
        LabelPeer().SetWordWrap(wrap);
    }
    const int least = InStack() ? Scaled(placed.Height) : 0;
    Peer().SetBounds({Scaled(placed.Left), Scaled(placed.Top), text.Width,
                      std::max(text.Height, least)});
}

void TLabel::SetFocusControl(TControl* control) {
    if (focusControl_ != nullptr && focusControl_ != control) {
        focusControl_->Peer().SetAccessibleName({});
    }
    focusControl_ = control;
    LabelPeer().SetFocusControl(control != nullptr ? &control->Peer() : nullptr);
    if (control != nullptr) {
        control->Peer().SetAccessibleName(FixedToUtf8(caption_));
    }
}

void TLabel::SetAnnounced(bool announced) {
    announced_ = announced;
    LabelPeer().SetAnnounced(announced);
}

void TLabel::Loaded() {
    LabelPeer().SetLink(static_cast<bool>(OnClick));
}

TEdit::TEdit(TForm& owner, std::string name)
    : TControl(owner, std::move(name), owner.Peer().NewEdit(*this)) {
    SetColor(clWindow);
}

std::string TEdit::Dispatch(const TMessage& message) {
    switch (message.Kind) {
        case TMessage::Accept:
            return Accept(message.Kept, message.Inserted);
        case TMessage::TextChanged:
            UpdateCursor();
            return {};
        default:
            return TControl::Dispatch(message);
    }
}

void TEdit::UpdateCursor() {
    if (Lacking(backend::TRule::SteadyCursor)) {
        return;
    }
    const bool steady = FromPeer(EditPeer().Text()).size() > SteadyCursorAbove;
    if (steady != steady_) {
        steady_ = steady;
        EditPeer().SetSteadyCursor(steady_);
    }
}

backend::EditPeer& TEdit::EditPeer() const {
    return static_cast<backend::EditPeer&>(Peer());
}

std::string TEdit::Text() const {
    return Utf8ToField(EditPeer().Text());
}

// A field holds no more than it lets the user type, and never part of a character.
void TEdit::SetText(std::string_view text) {
    EditPeer().SetText(Accept({}, FieldToUtf8(UpToZero(text))));
    UpdateCursor();
}

void TEdit::SetMaxLength(int maxLength) {
    maxLength_ = std::max(0, maxLength);
    const std::string text = Text();
    if (maxLength_ > 0 && text.size() > static_cast<std::size_t>(maxLength_)) {
        SetText(text);
    }
}

std::string TEdit::Accept(std::string_view kept, std::string_view inserted) const {
    const CodePage& codePage = System().FieldCodePage();
    const std::size_t limit =
        maxLength_ > 0 ? static_cast<std::size_t>(maxLength_) : std::string::npos;
    std::size_t used = maxLength_ > 0 ? Utf8ToField(kept).size() : 0;
    std::u32string taken;
    std::string bytes;
    for (const char32_t c : FromPeer(inserted)) {
        if (c == U'\0') {
            break;
        }
        bytes.clear();
        const bool mapped = FieldBytes(codePage, c, bytes);
        const std::size_t size = mapped ? bytes.size() : 1;
        if (size > limit || used > limit - size) {
            break;
        }
        used += size;
        taken.push_back(mapped ? c : U'?');
    }
    return codepage::EncodeUtf8(taken);
}

TButton::TButton(TForm& owner, std::string name)
    : TControl(owner, std::move(name), owner.Peer().NewButton(*this)) {
    // No button is the form's default, so Enter reaches only the one that has the focus.
    static_cast<backend::ButtonPeer&>(Peer()).SetEnterClicks(true);
}

void TButton::SetCaption(std::string caption) {
    caption_ = UpToZero(caption);
    static_cast<backend::ButtonPeer&>(Peer()).SetCaption(FixedToUtf8(caption_));
}

void TStrings::Clear() {
    items_.clear();
    Changed();
}

void TStrings::Add(std::string item) {
    items_.push_back(std::move(item));
    Changed();
}

void TStrings::EndUpdate() {
    if (updating_ > 0 && --updating_ == 0) {
        Changed();
    }
}

void TStrings::Changed() {
    if (updating_ == 0 && OnChange) {
        OnChange(items_);
    }
}

TListBox::TListBox(TForm& owner, std::string name)
    : TControl(owner, std::move(name), owner.Peer().NewListBox(*this)) {
    SetColor(clWindow);
    items_.OnChange = [this](const std::vector<std::string>& items) {
        std::vector<std::string> shown, names;
        shown.reserve(items.size());
        names.reserve(items.size());
        for (const std::string& item : items) {
            const std::string_view text = UpToZero(item);
            shown.push_back(FieldToUtf8(text));
            // Without the blanks that align it on the screen, which a listener need not hear.
            const std::size_t first = std::min(text.find_first_not_of(' '), text.size());
            const std::string_view bare =
                text.substr(first, text.find_last_not_of(' ') + 1 - first);
            names.push_back(FieldToUtf8(
                OnItemName ? OnItemName(static_cast<int>(names.size()), bare) : std::string(bare)));
        }
        ListPeer().SetItems(shown);
        ListPeer().SetItemNames(names);
        ListPeer().SetRows(Rows());
        Restack();
    };
}

// The system's list box at 96 pixels to the inch: a sunken border of 2 and a scroll bar of 17.
constexpr int ListBorder = 2, ListScrollBar = 17;

int TListBox::Rows() const {
    const int inside = PlacedBounds().Height - 2 * ListBorder;
    const int rows = std::max(1, inside / itemHeight_);
    const int count = items_.Count();
    if ((count + rows - 1) / rows <= columns_) {
        return rows;
    }
    return std::max(1, (inside - ListScrollBar) / itemHeight_);
}

// In a stack, never so narrow that its columns cut its items: the page scrolls to it instead.
void TListBox::Place() {
    TRect placed = PlacedBounds();
    if (InStack()) {
        placed.Width = std::max(placed.Width, ColumnsWidth());
    }
    Peer().SetBounds(platform::Scaled(placed));
    ListPeer().SetRows(Rows());
}

// Its columns, each as wide as its longest item in its font, inside its border.
int TListBox::ColumnsWidth() const {
    std::string_view longest;
    for (int k = 0; k < items_.Count(); ++k) {
        const std::string_view item = UpToZero(items_[k]);
        longest = item.size() > longest.size() ? item : longest;
    }
    if (longest.empty()) {
        return 0;
    }
    return columns_ * Unscaled(Peer().TextExtent(FieldToUtf8(longest)).Width) + 2 * ListBorder;
}

backend::ListBoxPeer& TListBox::ListPeer() const {
    return static_cast<backend::ListBoxPeer&>(Peer());
}

void TListBox::SetColumns(int columns) {
    columns_ = std::max(1, columns);  // none would be one: the backends need not decide
    ListPeer().SetColumns(columns_);
    ListPeer().SetRows(Rows());
}

void TListBox::SetItemHeight(int height) {
    itemHeight_ = std::max(1, height);
    ListPeer().SetItemHeight(Scaled(itemHeight_));
    ListPeer().SetRows(Rows());
}

TDrawGrid::TDrawGrid(TForm& owner, std::string name)
    : TControl(owner, std::move(name), owner.Peer().NewDrawGrid(*this)) {
    SetColor(clWindow);
    Reshape();
}

backend::DrawGridPeer& TDrawGrid::GridPeer() const {
    return static_cast<backend::DrawGridPeer&>(Peer());
}

void TDrawGrid::SetSize(int colCount, int rowCount) {
    colCount_ = std::max(1, colCount);
    rowCount_ = std::max(1, rowCount);
    Reshape();
}

void TDrawGrid::SetCellSize(int width, int height) {
    colWidth_ = std::max(1, width);
    rowHeight_ = std::max(1, height);
    Reshape();
}

void TDrawGrid::Reshape() {
    cells_.assign(Index(colCount_ - 1, rowCount_ - 1) + 1, TGridCell{});
    reshaped_ = true;
    if (!loaded_) {
        return;
    }
    std::tie(shownWidth_, shownHeight_) = ShownCell();
    GridPeer().SetShape(colCount_, rowCount_, Scaled(shownWidth_), Scaled(shownHeight_));
    Invalidate();
}

// In a stack no cell is narrower or lower than this, where the grid is scaled down to fit.
constexpr int StackedCell = 20;

// The grid's frame is what its design holds beyond its cells; in a stack its cells, with the
// headings', share the column's width less that frame, never wider than designed.
std::pair<int, int> TDrawGrid::ShownCell() const {
    if (!InStack()) {
        return {colWidth_, rowHeight_};
    }
    const int frame = DesignedBounds().Width - (colCount_ + 1) * colWidth_;
    const int fits = (PlacedBounds().Width - frame) / (colCount_ + 1);
    if (fits >= colWidth_) {
        return {colWidth_, rowHeight_};
    }
    const int width = std::max(fits, StackedCell);
    return {width, std::max(rowHeight_ * width / colWidth_, StackedCell)};
}

// Its text scaled as its cells are.
TFont TDrawGrid::StackedFont(TFont font) const {
    const int width = ShownCell().first;
    if (width != colWidth_) {
        font.Height = -std::max(1, ScreenHeight(font, LogicalPixelsPerInch) * width / colWidth_);
        font.Points = 0;
    }
    return font;
}

void TDrawGrid::Place() {
    const auto [width, height] = ShownCell();
    if (width != shownWidth_ || height != shownHeight_) {
        Reshape();
    }
    TRect bounds = PlacedBounds();
    if (InStack()) {
        const TRect& designed = DesignedBounds();
        bounds.Width = std::max(1, designed.Width + (colCount_ + 1) * (width - colWidth_));
        bounds.Height = std::max(1, designed.Height + (rowCount_ + 1) * (height - rowHeight_));
    }
    Peer().SetBounds(platform::Scaled(bounds));
}

std::size_t TDrawGrid::Index(int col, int row) const {
    return static_cast<std::size_t>((row + 1) * (colCount_ + 1) + col + 1);
}

void TDrawGrid::Loaded() {
    loaded_ = true;
    Reshape();
}

void TDrawGrid::Invalidate() {
    if (!loaded_ || !OnDrawCell) {
        // Shaped and filled once loaded; until a handler draws them the reshaped peer shows
        // its cells empty, and takes every cell from the handler's first drawing.
        return;
    }
    std::vector<backend::DrawGridPeer::Cell> changed;
    for (int row = -1; row < rowCount_; ++row) {
        for (int col = -1; col < colCount_; ++col) {
            if (row == -1 && col == -1) {
                continue;  // the corner shows nothing
            }
            TGridCell cell = OnDrawCell(col, row);
            cell.Text = UpToZero(cell.Text);
            TGridCell& held = cells_[Index(col, row)];
            // A reshaped peer has lost what it showed: it takes every cell again.
            if (cell == held && !reshaped_) {
                continue;
            }
            held = cell;
            changed.push_back({col, row, FixedToUtf8(cell.Text), PeerColor(cell.Color, false),
                               PeerColor(cell.FontColor, true), cell.Bold});
        }
    }
    reshaped_ = false;
    if (!changed.empty()) {
        GridPeer().SetCells(changed);
    }
}

// ---- forms

TForm::TForm() : peer_(Application->Peer().NewForm(*this)) {
    peer_->SetFont(PeerFont(font_));
    peer_->SetColor(PeerColor(color_, false));
}

// The controls go before the form peer that holds their toolkit objects.
TForm::~TForm() {
    controls_.clear();
}

void TForm::SetCaption(std::string caption) {
    caption_ = UpToZero(caption);
    peer_->SetCaption(FixedToUtf8(caption_));
}

void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    peer_->SetClientSize(TControl::Scaled(width), TControl::Scaled(height));
}

void TForm::SetColor(TColor color) {
    color_ = color;
    peer_->SetColor(PeerColor(color_, false));
}

void TForm::SetFont(const TFont& font) {
    font_ = font;
    peer_->SetFont(PeerFont(font_));
}

TControl* TForm::FindControl(std::string_view name) const {
    for (const auto& control : controls_) {
        if (control->Name() == name) {
            return control.get();
        }
    }
    return nullptr;
}

void TForm::Loaded() {
    for (const auto& control : controls_) {
        control->Loaded();
        control->Place();
    }
    loaded_ = true;
    ApplyTabOrder();
}

// The controls whose TabOrder is not -1, in its order; no other control is a tab stop.
std::vector<TControl*> TForm::TabStops() const {
    std::vector<TControl*> stops;
    for (const auto& control : controls_) {
        if (control->TabOrder() >= 0) {
            stops.push_back(control.get());
        }
    }
    std::stable_sort(stops.begin(), stops.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return stops;
}

void TForm::ApplyTabOrder() {
    std::vector<backend::ControlPeer*> order;
    for (TControl* control : TabStops()) {
        order.push_back(&control->Peer());
    }
    peer_->SetTabOrder(order);
}

// Centred on the screen, and where the work area has room for the whole window, inside it, so
// that no taskbar covers its title bar; or where the layout put it.
void TForm::Place() {
    if (placed_ || Lacking(backend::TRule::Placement)) {
        return;
    }
    placed_ = true;
    if (position_ != poScreenCenter) {
        peer_->SetFramePosition(TControl::Scaled(left_), TControl::Scaled(top_));
        return;
    }
    const TRect screen = System().Screen();
    const TRect work = System().WorkArea();
    const backend::Extent frame = peer_->FrameSize();
    int left = screen.Left + (screen.Width - frame.Width) / 2;
    int top = screen.Top + (screen.Height - frame.Height) / 2;
    if (frame.Width <= work.Width) {
        left = std::clamp(left, work.Left, work.Left + work.Width - frame.Width);
    }
    if (frame.Height <= work.Height) {
        top = std::clamp(top, work.Top, work.Top + work.Height - frame.Height);
    }
    peer_->SetFramePosition(left, top);
}

// Where the focus was when the form was last left, or the first tab stop; never the form itself,
// where keys would do nothing.
void TForm::RestoreFocus() {
    for (const auto& control : controls_) {
        if (control->Focused()) {
            return;
        }
    }
    TControl* target = focused_;
    if (target == nullptr) {
        const std::vector<TControl*> stops = TabStops();
        target = stops.empty() ? nullptr : stops.front();
    }
    if (target != nullptr) {
        target->SetFocus();
    }
}

// The column of a stacked form: its margins, the space between one control and the next and
// between a caption and its control, and the least height of what is pressed or typed into
// (the 44 CSS pixels that touch wants).
constexpr int StackMargin = 12, StackGap = 12, StackCaptionGap = 4, StackTarget = 44;

namespace {

// The tab stop a caption names, which it stands above in a stack; none for any other control.
const TControl* NamedStop(const TControl& control) {
    const auto* label = dynamic_cast<const TLabel*>(&control);
    const TControl* named = label != nullptr ? label->FocusControl() : nullptr;
    return named != nullptr && named->TabOrder() >= 0 ? named : nullptr;
}

}  // namespace

// The tab stops in tab order, each under the captions that name it. Every other control goes
// after the last stop in tab order that stands at or above it in the layout, in reading order.
std::vector<TControl*> TForm::StackOrder() const {
    const std::vector<TControl*> stops = TabStops();
    // Indexed by stop: its captions, and what follows the stop before it.
    std::vector<std::vector<TControl*>> captions(stops.size()), after(stops.size() + 1);
    for (const auto& control : controls_) {
        if (control->TabOrder() >= 0) {
            continue;
        }
        const auto named = std::find(stops.begin(), stops.end(), NamedStop(*control));
        if (named != stops.end()) {
            captions[static_cast<std::size_t>(named - stops.begin())].push_back(control.get());
            continue;
        }
        std::size_t slot = 0;
        for (std::size_t k = 0; k < stops.size(); ++k) {
            if (stops[k]->bounds_.Top <= control->bounds_.Top) {
                slot = k + 1;
            }
        }
        after[slot].push_back(control.get());
    }
    std::vector<TControl*> order;
    for (std::size_t k = 0; k <= stops.size(); ++k) {
        std::stable_sort(after[k].begin(), after[k].end(), [](const TControl* a, const TControl* b) {
            return std::pair(a->bounds_.Top, a->bounds_.Left) <
                   std::pair(b->bounds_.Top, b->bounds_.Left);
        });
        order.insert(order.end(), after[k].begin(), after[k].end());
        if (k < stops.size()) {
            order.insert(order.end(), captions[k].begin(), captions[k].end());
            order.push_back(stops[k]);
        }
    }
    return order;
}

// The design while the room takes it; otherwise one column as wide as the room, or as its
// widest control that cannot be narrower.
void TForm::Arrange() {
    const int room = peer_->Room();
    const bool stack = room > 0 && TControl::Unscaled(room) < clientWidth_;
    if (!stack) {
        if (stacked_) {
            stacked_ = false;
            for (const auto& control : controls_) {
                control->Unstack();
            }
            peer_->SetClientSize(TControl::Scaled(clientWidth_), TControl::Scaled(clientHeight_));
        }
        return;
    }
    stacked_ = true;
    const int width = TControl::Unscaled(room);
    int widest = width;
    int top = StackMargin;
    for (TControl* control : StackOrder()) {
        const TRect& designed = control->bounds_;
        const auto* label = dynamic_cast<const TLabel*>(control);
        const bool caption = NamedStop(*control) != nullptr;
        if (label != nullptr && label->AutoSize()) {
            control->Stack(
                {StackMargin, top, width - 2 * StackMargin, control->OnClick ? StackTarget : 0});
        } else if (control->Reflows()) {
            const int least = label != nullptr ? 0 : StackTarget;
            control->Stack({StackMargin, top, width - 2 * StackMargin,
                            std::max(designed.Height, least)});
        } else {
            // A grid: what the column gives it, for its cells to be scaled into.
            control->Stack({StackMargin, top, std::min(designed.Width, width - 2 * StackMargin),
                            designed.Height});
        }
        // A label longer than the room, a grid at its least cells, a list's columns: the page
        // scrolls sideways to them.
        widest = std::max(widest, control->Left() + control->Width() + StackMargin);
        top += control->Height() + (caption ? StackCaptionGap : StackGap);
    }
    peer_->SetClientSize(TControl::Scaled(widest), TControl::Scaled(top - StackGap + StackMargin));
}

std::string TForm::Dispatch(const TMessage& message) {
    if (message.Kind == TMessage::Resized) {
        Arrange();
    } else if (message.Kind == TMessage::Activate) {
        RestoreFocus();
    } else if (message.Kind == TMessage::Deactivate) {
        for (const auto& control : controls_) {
            if (control->Focused()) {
                focused_ = control.get();
            }
        }
    }
    return {};
}

void TForm::Show() {
    Arrange();
    Place();
    peer_->Show();
    RestoreFocus();
}

void TForm::Close() {
    peer_->Close();
}

void TForm::Announce(const std::string& message) {
    backend::ControlPeer* focused = nullptr;
    for (const auto& control : controls_) {
        if (control->Focused()) {
            focused = &control->Peer();
        }
    }
    peer_->Announce(message, focused);
}

bool TForm::Visible() const {
    return peer_->Visible();
}

void TForm::BringToFront() {
    if (!peer_->Visible()) {
        Show();
    }
    peer_->BringToFront();
}

TPopupMenu* TForm::FindMenu(std::string_view name) const {
    for (const auto& menu : menus_) {
        if (menu->Name() == name) {
            return menu.get();
        }
    }
    return nullptr;
}

HWND TForm::Handle() const {
    return peer_->Handle();
}

// ---- application

std::string TitleFromFileName(std::string_view fileName) {
    std::u32string title = FromPeer(fileName.substr(0, fileName.find('.')));
    for (std::size_t k = 1; k < title.size(); ++k) {
        title[k] = codepage::LowerCase(title[k]);
    }
    return codepage::EncodeUtf8(title);
}

TApplication::TApplication(int& argc, char** argv) : peer_(backend::NewApplication(argc, argv)) {
    title_ = TitleFromFileName(peer_->ExecutableFileName());
    peer_->SetTitle(title_);
    Application = this;
    hintTimer_ = std::make_unique<TTimer>();
    hintTimer_->OnTimer = [this] { HintTick(); };
    pressTimer_ = std::make_unique<TTimer>();
    pressTimer_->SetInterval(LongPressPause);
    pressTimer_->OnTimer = [this] { LongPressTick(); };
}

TApplication::~TApplication() {
    forms_.clear();  // the forms go before the toolkit they live in
    leaving_.clear();
    hintTimer_.reset();
    pressTimer_.reset();
    Application = nullptr;
}

void TApplication::HintEnter(TControl& control) {
    if (hintControl_ != nullptr) {
        HintLeave(*hintControl_);
    }
    if (!control.ShowHint() || control.Hint().empty()) {
        return;
    }
    hintControl_ = &control;
    hintShown_ = false;
    hintTimer_->SetInterval(HintPause);
    hintTimer_->SetEnabled(true);
}

void TApplication::HintLeave(const TControl& control) {
    if (hintControl_ != &control) {
        return;
    }
    if (hintShown_) {
        hintControl_->Peer().HideHint();
    }
    hintControl_ = nullptr;
    hintShown_ = false;
    hintTimer_->SetEnabled(false);
}

// Shown once the pause is over, hidden when its time is up; once hidden it stays so until the
// mouse comes back.
void TApplication::HintTick() {
    if (hintControl_ == nullptr) {
        hintTimer_->SetEnabled(false);
    } else if (!hintShown_) {
        hintShown_ = true;
        hintControl_->Peer().ShowHint(FixedToUtf8(hintControl_->Hint()));
        hintTimer_->SetInterval(HintHidePause);
    } else {
        HintLeave(*hintControl_);
    }
}

void TApplication::TouchHeld(TControl& control) {
    pressControl_ = &control;
    pressTimer_->SetEnabled(true);  // the pause afresh
}

void TApplication::TouchGone(const TControl& control) {
    if (pressControl_ == &control && pressTimer_ != nullptr) {
        pressControl_ = nullptr;
        pressTimer_->SetEnabled(false);
    }
}

// Held long enough: the control is asked for its menu, as a right click asks for it.
void TApplication::LongPressTick() {
    TControl* held = pressControl_;
    pressControl_ = nullptr;
    pressTimer_->SetEnabled(false);
    if (held != nullptr) {
        Deliver(*held, TMessage(TMessage::ContextMenu));
    }
}

TTimer::TTimer() = default;

TTimer::~TTimer() = default;

void TTimer::SetInterval(int milliseconds) {
    interval_ = std::max(0, milliseconds);
    Update();
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

void TTimer::Update() {
    if (enabled_ && interval_ > 0) {
        if (peer_ == nullptr) {
            peer_ = System().NewTimer(*this);
        }
        peer_->Start(interval_);
    } else if (peer_ != nullptr) {
        peer_->Stop();
    }
}

std::string TTimer::Dispatch(const TMessage& message) {
    if (message.Kind == TMessage::Timer && enabled_ && OnTimer) {
        OnTimer();
    }
    return {};
}

void TApplication::Initialize() {
    peer_->Initialize();
}

void TApplication::Adopt(std::unique_ptr<TForm> form, const std::function<void()>& read) {
    try {
        read();
    } catch (const ELayoutError& error) {
        peer_->Fatal(error.what());
    }
    if (mainForm_ == nullptr) {
        mainForm_ = form.get();
    }
    forms_.push_back(std::move(form));
}

void TApplication::DestroyForm(TForm* form) {
    const bool wasMain = mainForm_ == form;
    const auto owned = std::find_if(forms_.begin(), forms_.end(),
                                    [form](const auto& made) { return made.get() == form; });
    if (owned == forms_.end()) {
        return;
    }
    // A form whose control's report is being handled goes once that is done.
    std::unique_ptr<TForm> leaving = std::move(*owned);
    forms_.erase(owned);
    if (delivering_ > 0) {
        leaving_.push_back(std::move(leaving));
    }
    leaving.reset();
    if (wasMain) {
        mainForm_ = forms_.empty() ? nullptr : forms_.front().get();
    }
}

int TApplication::Run() {
    if (mainForm_ == nullptr) {
        return 0;
    }
    mainForm_->Show();
    return peer_->Run(mainForm_->Peer());
}

bool TApplication::Step() {
    if (mainForm_ == nullptr) {
        return false;
    }
    if (!shown_) {
        shown_ = true;
        mainForm_->Show();
    }
    return peer_->Step(mainForm_->Peer());
}

void TApplication::ShowException(const std::exception& error) {
    // Messages are written in UTF-8, as the box takes them.
    peer_->ShowErrorBox(mainForm_ != nullptr ? &mainForm_->Peer() : nullptr, title_,
                        ShownMessage(error.what()));
}

namespace {

void ShowError(const std::exception& error) noexcept {
    try {
        if (Application != nullptr) {
            Application->ShowException(error);
            return;
        }
    } catch (...) {
        // The box itself failed (out of memory, say): the message still goes somewhere.
    }
    std::fprintf(stderr, "%s\n", error.what());
}

}  // namespace

std::string Deliver(TComponent& target, const TMessage& message) noexcept {
    TApplication* application = Application;
    if (application != nullptr) {
        ++application->delivering_;
    }
    std::string answer;
    try {
        answer = target.Dispatch(message);
    } catch (const std::exception& error) {
        ShowError(error);
    } catch (...) {
        try {
            ShowError(std::runtime_error("Unbekannter Fehler"));
        } catch (...) {
            std::fputs("Unbekannter Fehler\n", stderr);
        }
    }
    if (application != nullptr && --application->delivering_ == 0) {
        // Out of the list first: a form going may report again.
        const auto leaving = std::move(application->leaving_);
        application->leaving_.clear();
    }
    return answer;
}

// ---- shell

// Only "open" of an address is asked of the backend. The address is in the system's code page,
// as the ANSI call takes it.
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCommand) {
    constexpr std::intptr_t Taken = 33;
    constexpr std::intptr_t NoAssociation = 31;  // SE_ERR_NOASSOC
    const bool open = verb != nullptr && std::string_view(verb) == "open" && file != nullptr &&
                      Application != nullptr;
    // An address takes no parameters or folder, and a browser shows itself as it is used to.
    (void)parameters, (void)directory, (void)showCommand;
    const bool taken = open && System().OpenAddress(owner, FieldToUtf8(file));
    return reinterpret_cast<HINSTANCE>(taken ? Taken : NoAssociation);
}

}  // namespace platform
