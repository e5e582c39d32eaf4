// The window tests' driver for the headless backend: the user's input reported through the
// layer's one delivery path, as a toolkit would report it, and what the tests read back taken
// from the peers' records. A field edits as the system's field does (selection, undo), Tab goes
// round the tab order, Space and Enter press a button as the system's dialog keys do.
#include <algorithm>
#include <utility>

#include "backend_none.h"
#include "codepage.h"
#include "driver.h"

namespace driver {

namespace {

using namespace platform;
namespace none = platform::backend::none;

none::World& W() {
    return none::TheWorld();
}

std::u32string U32(const std::string& utf8) {
    return codepage::DecodeUtf8Replacing(utf8, U'?');
}

// The system's colours, as a classic Windows desktop has them.
TColor Drawn(const backend::Color& color) {
    if (!color.System) {
        return ColorOf(color.Red, color.Green, color.Blue);
    }
    switch (color.Role) {
        case TSystemColor::Window:
        case TSystemColor::HighlightText:
            return clWhite;
        case TSystemColor::ButtonFace:
            return ColorOf(212, 208, 200);
        case TSystemColor::Highlight:
            return ColorOf(10, 36, 106);
        case TSystemColor::GrayText:
            return ColorOf(128, 128, 128);
        case TSystemColor::InfoBackground:
            return ColorOf(255, 255, 225);
        case TSystemColor::Link:
            return ColorOf(0, 102, 204);
        default:
            return clBlack;
    }
}

class NoneDriver final : public Driver {
public:
    void ShowAndActivate(TForm& form) override {
        hovered_ = nullptr;  // a form of an earlier test has gone, and the mouse with it
        form.Show();
        Activate(form);
    }
    void Activate(TForm& form) override { Deliver(form, {TMessage::Activate}); }

    void Click(const TControl& control) override {
        Target(control).SetFocus();
        if (IsButton(control)) {
            Deliver(Target(control), {TMessage::Click});
            return;
        }
        Deliver(Target(control), {TMessage::MouseDown, false});
        Deliver(Target(control), {TMessage::MouseUp, true});
    }
    void DoubleClick(const TControl& control) override {
        Deliver(Target(control), {TMessage::MouseDown, false});
        Deliver(Target(control), {TMessage::MouseUp, true});
        Deliver(Target(control), {TMessage::MouseDown, true});
        Deliver(Target(control), {TMessage::MouseUp, true});
    }
    void PressAndDragOff(const TControl& control) override {
        Deliver(Target(control), {TMessage::MouseDown, false});
        Deliver(Target(control), {TMessage::MouseUp, false});
    }
    void CancelledPress(const TControl& control) override {
        Deliver(Target(control), {TMessage::MouseDown, false});
        Deliver(Target(control), {TMessage::MouseCancel});
        Deliver(Target(control), {TMessage::MouseUp, true});
    }
    void Hover(const TControl& control) override {
        if (hovered_ == &control) {
            return;
        }
        if (hovered_ != nullptr) {
            Deliver(Target(*hovered_), {TMessage::MouseLeave});
        }
        hovered_ = &control;
        Deliver(Target(control), {TMessage::MouseEnter});
    }
    void MoveOff(const TForm&) override {
        if (hovered_ != nullptr) {
            const TControl* left = std::exchange(hovered_, nullptr);
            Deliver(Target(*left), {TMessage::MouseLeave});
        }
    }

    void Type(const TControl& control, std::u32string_view text) override {
        for (const char32_t c : text) {
            Insert(control, std::u32string(1, c));
        }
    }

    void Press(const TControl& control, Key key) override {
        if (auto* edit = dynamic_cast<none::Edit*>(&none::Of(control.Peer()))) {
            if (EditKey(control, *edit, key)) {
                return;
            }
        }
        const auto* button = dynamic_cast<none::Button*>(&none::Of(control.Peer()));
        // A button takes Space itself; every other reported key goes to the layer first.
        if (const int vk = VirtualKey(key); vk != 0 && !(button != nullptr && vk == vkSpace)) {
            if (Deliver(Target(control), TMessage::Numbered(TMessage::KeyDown, vk)) == Handled) {
                return;
            }
        }
        switch (key) {
            case Key::Tab:
            case Key::Backtab:
                return MoveFocus(control, key == Key::Tab ? 1 : -1);
            case Key::Space:
                if (button != nullptr) {
                    Deliver(Target(control), {TMessage::Click});
                }
                return;
            case Key::Return:
            case Key::Enter:
                if (button != nullptr && button->EnterClicks) {
                    Deliver(Target(control), {TMessage::Click});
                }
                return;
            default:
                return;
        }
    }

    void Paste(const TEdit& edit, std::u32string_view text, bool replace) override {
        clipboard_ = text;
        auto& field = Field(edit);
        edit.Peer().SetFocus();
        field.SelectionStart = replace ? 0 : field.Text.size();
        field.SelectionEnd = field.Text.size();
        Press(edit, Key::Paste);
    }

    const TControl* Focused(const TForm& form) override {
        for (const auto& control : form.Controls()) {
            if (&control->Peer() == W().Focus) {
                return control.get();
            }
        }
        return nullptr;
    }

    std::u32string ShownText(const TControl& control) override {
        none::Control& shown = none::Of(control.Peer());
        if (auto* edit = dynamic_cast<none::Edit*>(&shown)) {
            return edit->Text;
        }
        if (auto* label = dynamic_cast<none::Label*>(&shown)) {
            return U32(label->Caption);
        }
        if (auto* button = dynamic_cast<none::Button*>(&shown)) {
            return U32(button->Caption);
        }
        return {};
    }
    std::vector<std::u32string> ShownItems(const TListBox& list) override {
        std::vector<std::u32string> items;
        for (const std::string& item : List(list).Items) {
            items.push_back(U32(item));
        }
        return items;
    }
    TColor ShownBackground(const TControl& control) override {
        return Drawn(none::Of(control.Peer()).Color);
    }
    std::u32string ShownFontName(const TControl& control) override {
        return U32(none::Of(control.Peer()).Font.Name);
    }
    int ShownFontPixels(const TControl& control) override {
        return none::Of(control.Peer()).Font.Pixels;
    }
    TRect ItemRect(const TListBox& list, int index) override { return List(list).ItemRect(index); }
    TRect ClientRect(const TControl& control) override {
        if (auto* list = dynamic_cast<none::ListBox*>(&none::Of(control.Peer()))) {
            return list->ClientRect();
        }
        const TRect bounds = none::Of(control.Peer()).Rect;
        return {0, 0, bounds.Width, bounds.Height};
    }
    void ScrollToEnd(const TListBox& list) override {
        auto& shown = List(list);
        shown.FirstColumn = std::max(0, shown.ColumnsNeeded() - shown.Columns);
    }
    TRect FormClientRect(const TForm& form) override {
        const none::Form& shown = none::Of(form.Peer());
        return {0, 0, shown.ClientWidth, shown.ClientHeight};
    }
    std::optional<Placement> PlacementOf(const TForm& form) override {
        const none::Form& shown = none::Of(form.Peer());
        if (!shown.Placed) {
            return std::nullopt;
        }
        const backend::Extent frame = form.Peer().FrameSize();
        return Placement{
            {shown.Left, shown.Top, frame.Width, frame.Height}, W().Screen, W().WorkArea};
    }
    std::vector<std::u32string> AccessibleItemNames(const TListBox& list) override {
        std::vector<std::u32string> names;
        for (const std::string& name : List(list).ItemNames) {
            names.push_back(U32(name));
        }
        return names;
    }
    int CurrentItem(const TListBox& list) override {
        return dynamic_cast<none::ListBox&>(none::Of(list.Peer())).Current;
    }
    std::vector<std::u32string> Announcements() override {
        std::vector<std::u32string> heard;
        for (const none::World::Announcement& said : none::TheWorld().Announced) {
            heard.push_back(codepage::DecodeUtf8(said.Message).value_or(U"(not UTF-8)"));
        }
        return heard;
    }
    bool Announced(const TLabel& label) override {
        return dynamic_cast<none::Label&>(none::Of(label.Peer())).Announced;
    }
    std::u32string LabelTarget(const TLabel& label) override {
        auto& shown = dynamic_cast<none::Label&>(none::Of(label.Peer()));
        return shown.FocusControl != nullptr ? U32(none::Of(*shown.FocusControl).AccessibleName)
                                             : std::u32string();
    }
    std::optional<Accessible> AccessibleOf(const TControl& control) override {
        none::Control& shown = none::Of(control.Peer());
        Accessible facts;
        facts.Name = U32(shown.AccessibleName);
        if (auto* label = dynamic_cast<none::Label*>(&shown)) {
            facts.Role = label->Link ? "link" : "text";
            facts.Name = U32(label->Caption);
        } else if (dynamic_cast<none::Edit*>(&shown) != nullptr) {
            facts.Role = "edit";
        } else if (dynamic_cast<none::Button*>(&shown) != nullptr) {
            facts.Role = "button";
            facts.Name = ShownText(control);
        } else {
            facts.Role = "list";
        }
        return facts;
    }

    std::optional<ErrorBox> OpenErrorBox() override {
        if (W().ErrorBoxes.empty()) {
            return std::nullopt;
        }
        const none::ErrorBox& open = W().ErrorBoxes.front();
        ErrorBox box;
        box.Caption = U32(open.Caption);
        box.Text = U32(open.Message);
        box.StopIcon = true;
        box.Buttons = 1;
        box.OwnedByMainForm =
            Application->MainForm() != nullptr && open.Owner == &Application->MainForm()->Peer();
        box.Modal = true;
        return box;
    }
    void DismissErrorBox() override {
        if (!W().ErrorBoxes.empty()) {
            W().ErrorBoxes.erase(W().ErrorBoxes.begin());
        }
    }
    std::optional<std::u32string> ShownHint() override {
        for (TForm* form : Forms()) {
            for (const auto& control : form->Controls()) {
                const none::Control& shown = none::Of(control->Peer());
                if (shown.HintShown) {
                    return U32(shown.ShownHint);
                }
            }
        }
        return std::nullopt;
    }
    std::vector<std::string> ShellRequests() override { return W().Opened; }

    bool TouchDown(const TControl& control) override {
        Deliver(Target(control), {TMessage::TouchDown});
        return true;
    }
    void TouchUp(const TControl& control) override { Deliver(Target(control), {TMessage::TouchUp}); }
    void ContextMenu(const TControl& control) override {
        Target(control).SetFocus();
        Deliver(Target(control), {TMessage::ContextMenu});
    }
    std::vector<std::u32string> ShownMenu() override {
        std::vector<std::u32string> items;
        for (const std::string& item : W().Menu) {
            items.push_back(U32(item));
        }
        return items;
    }
    void ChooseMenuItem(int index) override {
        if (W().MenuOwner == nullptr) {
            return;
        }
        TControl* owner = none::Of(*W().MenuOwner).Owner;
        W().MenuOwner = nullptr;
        W().Menu.clear();
        Deliver(*owner, TMessage::Numbered(TMessage::MenuChoice, index));
    }
    std::vector<std::vector<std::u32string>> ShownGrid(const TDrawGrid& grid) override {
        const none::DrawGrid& shown = Grid(grid);
        std::vector<std::vector<std::u32string>> rows;
        for (int row = -1; row < shown.Rows; ++row) {
            auto& line = rows.emplace_back();
            for (int col = -1; col < shown.Cols; ++col) {
                line.push_back(U32(shown.At(col, row).Text));
            }
        }
        return rows;
    }
    TColor ShownCellColor(const TDrawGrid& grid, int col, int row) override {
        return Drawn(Grid(grid).At(col, row).Color);
    }
    TRect CellRect(const TDrawGrid& grid, int col, int row) override {
        const none::DrawGrid& shown = Grid(grid);
        return {(col + 1) * shown.ColWidth, (row + 1) * shown.RowHeight, shown.ColWidth,
                shown.RowHeight};
    }
    bool Shown(const TForm& form) override { return none::Of(form.Peer()).Shown; }
    bool SetPageWidth(TForm& form, int width) override {
        none::Of(form.Peer()).PageWidth = width;
        platform::Deliver(form, platform::TMessage(platform::TMessage::Resized));
        return true;
    }

    // Nothing happens by itself here: the condition holds now or after the clock has run.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs) override {
        for (int waited = 0; !condition(); waited += 10) {
            if (waited >= timeoutMs) {
                return false;
            }
            none::Advance(10);
        }
        return true;
    }
    bool DrivesTheClock() const override { return true; }
    void AdvanceClock(int milliseconds) override { none::Advance(milliseconds); }

private:
    static TControl& Target(const TControl& control) { return const_cast<TControl&>(control); }
    static bool IsButton(const TControl& control) {
        return dynamic_cast<none::Button*>(&none::Of(control.Peer())) != nullptr;
    }
    static none::Edit& Field(const TControl& control) {
        return dynamic_cast<none::Edit&>(none::Of(control.Peer()));
    }
    static none::ListBox& List(const TControl& control) {
        return dynamic_cast<none::ListBox&>(none::Of(control.Peer()));
    }
    static std::vector<TForm*> Forms() {
        std::vector<TForm*> forms;
        for (const auto& form : Application->Forms()) {
            forms.push_back(form.get());
        }
        return forms;
    }
    static none::DrawGrid& Grid(const TControl& control) {
        return dynamic_cast<none::DrawGrid&>(none::Of(control.Peer()));
    }
    // The virtual-key code a key reports, 0 for one the layer is not told of.
    static int VirtualKey(Key key) {
        switch (key) {
            case Key::Space:
                return vkSpace;
            case Key::Left:
                return vkLeft;
            case Key::Right:
                return vkRight;
            case Key::Up:
                return vkUp;
            case Key::Down:
                return vkDown;
            case Key::Home:
                return vkHome;
            case Key::End:
                return vkEnd;
            case Key::PageUp:
                return vkPrior;
            case Key::PageDown:
                return vkNext;
            case Key::F9:
                return vkF9;
            default:
                return 0;
        }
    }

    // What the field takes of an insertion at its selection, as the layer answers, as one step
    // of undo.
    void Insert(const TControl& control, const std::u32string& text) {
        none::Edit& field = Field(control);
        std::u32string kept = field.Text;
        kept.erase(field.SelectionStart, field.SelectionEnd - field.SelectionStart);
        const std::string keptUtf8 = codepage::EncodeUtf8(kept);
        const std::string insertedUtf8 = codepage::EncodeUtf8(text);
        const std::u32string accepted =
            U32(Deliver(Target(control), {TMessage::Accept, false, keptUtf8, insertedUtf8}));
        if (accepted.empty() && field.SelectionStart == field.SelectionEnd) {
            return;
        }
        field.Undo.push_back(field.Text);
        kept.insert(field.SelectionStart, accepted);
        field.Text = kept;
        field.SelectionStart = field.SelectionEnd = field.SelectionStart + accepted.size();
        Deliver(Target(control), {TMessage::TextChanged});
    }

    bool EditKey(const TControl& control, none::Edit& field, Key key) {
        switch (key) {
            case Key::SelectAll:
                field.SelectionStart = 0;
                field.SelectionEnd = field.Text.size();
                return true;
            case Key::Copy:
                clipboard_ = field.Text.substr(field.SelectionStart,
                                               field.SelectionEnd - field.SelectionStart);
                return true;
            case Key::Paste:
                Insert(control, clipboard_);
                return true;
            case Key::Delete:
            case Key::Backspace: {
                std::size_t start = field.SelectionStart, end = field.SelectionEnd;
                if (start == end) {
                    if (key == Key::Backspace && start > 0) {
                        --start;
                    } else if (key == Key::Delete && end < field.Text.size()) {
                        ++end;
                    }
                }
                if (start != end) {
                    field.Undo.push_back(field.Text);
                    field.Text.erase(start, end - start);
                    Deliver(Target(control), {TMessage::TextChanged});
                }
                field.SelectionStart = field.SelectionEnd = start;
                return true;
            }
            case Key::Undo:
                if (!field.Undo.empty()) {
                    field.Text = field.Undo.back();
                    field.Undo.pop_back();
                    field.SelectionStart = field.SelectionEnd = field.Text.size();
                    Deliver(Target(control), {TMessage::TextChanged});
                }
                return true;
            default:
                return false;
        }
    }

    // The dialog keys: round the form's tab stops, as the system's dialog manager goes.
    void MoveFocus(const TControl& from, int step) {
        for (TForm* form : Forms()) {
            const auto& order = none::Of(form->Peer()).TabOrder;
            if (order.empty()) {
                continue;
            }
            const auto at = std::find(order.begin(), order.end(), &from.Peer());
            const auto size = static_cast<long>(order.size());
            long next = at == order.end() ? 0 : (at - order.begin() + step + size) % size;
            order[static_cast<std::size_t>(next)]->SetFocus();
        }
    }

    const TControl* hovered_ = nullptr;
    std::u32string clipboard_;
};

}  // namespace

std::unique_ptr<Driver> Make() {
    return std::make_unique<NoneDriver>();
}

}  // namespace driver
