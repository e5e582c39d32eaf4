#include "forms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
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

}  // namespace

int TFont::Size() const {
    return static_cast<int>(std::lround(-Height * 72.0 / LogicalPixelsPerInch));
}

namespace {

int PixelsOfPoints(int points, int pixelsPerInch) {
    return static_cast<int>(std::lround(points * static_cast<double>(pixelsPerInch) / 72));
}

}  // namespace

void TFont::SetSize(int points) {
    Height = -PixelsOfPoints(points, LogicalPixelsPerInch);
    // Kept only where Height had to round, so that two fonts that show the same are equal.
    Points = points * LogicalPixelsPerInch % 72 != 0 ? points : 0;
}

int ScreenHeight(const TFont& font, int pixelsPerInch) {
    if (font.Points > 0 && font.Height == -PixelsOfPoints(font.Points, LogicalPixelsPerInch)) {
        return -PixelsOfPoints(font.Points, pixelsPerInch);
    }
    return static_cast<int>(
        std::lround(font.Height * static_cast<double>(pixelsPerInch) / LogicalPixelsPerInch));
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
    peer_->SetFont(font_);
}

void TControl::SetTabOrder(int order) {
    tabOrder_ = order;
    if (owner_.loaded_) {
        owner_.ApplyTabOrder();  // the stops and their order follow at once, as they are set
    }
}

TControl::~TControl() = default;

TRect TControl::BoundsRect() const {
    return peer_->Bounds();
}

void TControl::SetBounds(const TRect& bounds) {
    peer_->SetBounds(bounds);
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    peer_->SetFont(font_);
}

void TControl::SetColor(TColor color) {
    color_ = color;
    peer_->SetColor(color_);
}

void TControl::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    peer_->SetCursor(cursor_);
}

void TControl::SetHint(std::string hint) {
    hint_ = std::move(hint);
    peer_->SetHint(hint_, showHint_);
}

void TControl::SetShowHint(bool show) {
    showHint_ = show;
    peer_->SetHint(hint_, showHint_);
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

void TControl::Click() noexcept {
    if (OnClick) {
        Guard(OnClick);
    }
}

void TControl::MouseDown(bool doubleClick) noexcept {
    pressed_ = !doubleClick;
}

void TControl::MouseUp(bool inside) noexcept {
    const bool click = pressed_ && inside;
    pressed_ = false;
    if (click) {
        Click();
    }
}

void TControl::MouseEnter() noexcept {
    if (OnMouseEnter) {
        Guard(OnMouseEnter);
    }
}

void TControl::MouseLeave() noexcept {
    if (OnMouseLeave) {
        Guard(OnMouseLeave);
    }
}

TLabel::TLabel(TForm& owner, std::string name)
    : TControl(owner, std::move(name), owner.Peer().NewLabel(*this)) {
    // A label shows its form's colour until it is given one of its own.
    SetColor(owner.Color());
    LabelPeer().SetAutoSize(autoSize_);
}

backend::LabelPeer& TLabel::LabelPeer() const {
    return static_cast<backend::LabelPeer&>(Peer());
}

void TLabel::SetCaption(std::string caption) {
    caption_ = UpToZero(caption);
    LabelPeer().SetCaption(caption_);
    if (focusControl_ != nullptr) {
        focusControl_->Peer().SetAccessibleName(caption_);
    }
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    LabelPeer().SetAutoSize(autoSize_);
}

void TLabel::SetFocusControl(TControl* control) {
    if (focusControl_ != nullptr && focusControl_ != control) {
        focusControl_->Peer().SetAccessibleName({});
    }
    focusControl_ = control;
    LabelPeer().SetFocusControl(control != nullptr ? &control->Peer() : nullptr);
    if (control != nullptr) {
        control->Peer().SetAccessibleName(caption_);
    }
}

void TLabel::Loaded() {
    LabelPeer().SetLink(static_cast<bool>(OnClick));
}

TEdit::TEdit(TForm& owner, std::string name)
    : TControl(owner, std::move(name), owner.Peer().NewEdit(*this)) {
    SetColor(clWindow);
}

backend::EditPeer& TEdit::EditPeer() const {
    return static_cast<backend::EditPeer&>(Peer());
}

std::string TEdit::Text() const {
    return EditPeer().Text();
}

void TEdit::SetText(std::string_view text) {
    text = UpToZero(text);
    // A field holds no more than it lets the user type.
    if (maxLength_ > 0 && text.size() > static_cast<std::size_t>(maxLength_)) {
        text = text.substr(0, static_cast<std::size_t>(maxLength_));
    }
    EditPeer().SetText(std::string(text));
}

void TEdit::SetMaxLength(int maxLength) {
    maxLength_ = std::max(0, maxLength);
    EditPeer().SetMaxLength(maxLength_);
    const std::string text = Text();
    if (maxLength_ > 0 && text.size() > static_cast<std::size_t>(maxLength_)) {
        SetText(text);
    }
}

TButton::TButton(TForm& owner, std::string name)
    : TControl(owner, std::move(name), owner.Peer().NewButton(*this)) {}

void TButton::SetCaption(std::string caption) {
    caption_ = UpToZero(caption);
    static_cast<backend::ButtonPeer&>(Peer()).SetCaption(caption_);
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
    items_.OnChange = [this](const std::vector<std::string>& items) { ListPeer().SetItems(items); };
}

backend::ListBoxPeer& TListBox::ListPeer() const {
    return static_cast<backend::ListBoxPeer&>(Peer());
}

void TListBox::SetColumns(int columns) {
    columns_ = std::max(1, columns);  // none would be one: the backends need not decide
    ListPeer().SetColumns(columns_);
}

void TListBox::SetItemHeight(int height) {
    itemHeight_ = std::max(1, height);
    ListPeer().SetItemHeight(itemHeight_);
}

// ---- forms

TForm::TForm() : peer_(Application->Peer().NewForm(*this)) {
    peer_->SetFont(font_);
    peer_->SetColor(color_);
}

// The controls go before the form peer that holds their toolkit objects.
TForm::~TForm() {
    controls_.clear();
}

void TForm::SetCaption(std::string caption) {
    caption_ = UpToZero(caption);
    peer_->SetCaption(caption_);
}

void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    peer_->SetClientSize(width, height);
}

void TForm::SetColor(TColor color) {
    color_ = color;
    peer_->SetColor(color_);
}

void TForm::SetFont(const TFont& font) {
    font_ = font;
    peer_->SetFont(font_);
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
    }
    loaded_ = true;
    ApplyTabOrder();
}

// The controls whose TabOrder is not -1, in its order; no other control is a tab stop.
void TForm::ApplyTabOrder() {
    std::vector<TControl*> stops;
    for (const auto& control : controls_) {
        if (control->TabOrder() >= 0) {
            stops.push_back(control.get());
        }
    }
    std::stable_sort(stops.begin(), stops.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    std::vector<backend::ControlPeer*> order;
    for (TControl* control : stops) {
        order.push_back(&control->Peer());
    }
    peer_->SetTabOrder(order);
}

void TForm::Show() {
    peer_->Show();
}

void TForm::Close() {
    peer_->Close();
}

HWND TForm::Handle() const {
    return peer_->Handle();
}

// ---- application

std::string TitleFromFileName(std::string_view fileName) {
    std::string title(fileName.substr(0, fileName.find('.')));
    for (std::size_t k = 1; k < title.size(); ++k) {
        title[k] = static_cast<char>(codepage::ToLower(static_cast<std::uint8_t>(title[k])));
    }
    return title;
}

TApplication::TApplication(int& argc, char** argv) : peer_(backend::NewApplication(argc, argv)) {
    title_ = TitleFromFileName(peer_->ExecutableFileName());
    peer_->SetTitle(title_);
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();  // the forms go before the toolkit they live in
    Application = nullptr;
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
    std::erase_if(forms_, [form](const auto& owned) { return owned.get() == form; });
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

void TApplication::ShowException(const std::exception& error) {
    // Messages are written in UTF-8; the box takes the code page's bytes.
    const std::string message = ShownMessage(error.what());
    const auto text = codepage::DecodeUtf8(message);
    peer_->ShowErrorBox(mainForm_ != nullptr ? &mainForm_->Peer() : nullptr, title_,
                        text ? codepage::EncodeLossy(*text) : message);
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

void Guard(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(error);
    } catch (...) {
        try {
            ShowError(std::runtime_error("Unbekannter Fehler"));
        } catch (...) {
            std::fputs("Unbekannter Fehler\n", stderr);
        }
    }
}

// ---- shell

HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCommand) {
    return backend::ShellOpen(owner, verb, file, parameters, directory, showCommand);
}

}  // namespace platform
