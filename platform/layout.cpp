// Applies a stored layout (layout_parse.h) to a form: makes each control, sets what the layout
// says and binds the names the class publishes. Every mistake names its line: a layout that
// does not fit its class must never become a window that half works.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend.h"
#include "codepage.h"
#include "forms.h"
#include "layout_parse.h"

namespace platform {

namespace {

using layout::Object;
using layout::Property;
using layout::PropertyValue;
using layout::Quoted;

const std::map<std::string, TColor, std::less<>> Colors = {
    {"clBlack", clBlack},   {"clGreen", clGreen},           {"clNavy", clNavy},
    {"clBlue", clBlue},     {"clYellow", clYellow},         {"clWhite", clWhite},
    {"clWindow", clWindow}, {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace},
};

}  // namespace

// Applies a parsed layout to a form: makes each control, sets what the layout says, binds names.
class LayoutReader {
public:
    LayoutReader(TForm& form, const TPublished& published, std::string_view layoutName)
        : form_(form), published_(published), layoutName_(layoutName) {}

    void Read(const Object& root, std::string_view className) {
        if (root.ClassName != className) {
            Fail(root.Line,
                 "the form is of class " + root.ClassName + ", not " + std::string(className));
        }
        form_.name_ = root.Name;
        ReadForm(root);
        std::vector<const Object*> controls;
        for (const Object& child : root.Children) {
            if (child.ClassName == TPopupMenu::ClassName) {
                ReadMenu(child);
            } else {
                CheckControl(child);
                controls.push_back(&child);
            }
        }
        // Made in the order a reader meets them, read in the layout's: a backend that keeps its
        // controls in the order they were made (a z-order, a document) need move none of them.
        std::vector<std::unique_ptr<TControl>> made(controls.size());
        for (const std::size_t k : ReadingOrder(controls)) {
            made[k] = Make(*controls[k]);
        }
        for (std::size_t k = 0; k < controls.size(); ++k) {
            ReadControl(*controls[k], std::move(made[k]));
        }
        for (const auto& [control, property] : popupMenus_) {
            TPopupMenu* menu = form_.FindMenu(property->Value.Text);
            if (menu == nullptr) {
                Fail(property->Line, "no menu named '" + property->Value.Text + "'");
            }
            control->SetPopupMenu(menu);
        }
        for (const auto& [label, property] : focusControls_) {
            TControl* target = form_.FindControl(property->Value.Text);
            if (target == nullptr) {
                Fail(property->Line, "no control named '" + property->Value.Text + "'");
            }
            label->SetFocusControl(target);
        }
        for (const auto& field : published_.Fields()) {
            if (!bound_.contains(field.Name)) {
                Fail(root.Line, "the class publishes '" + field.Name +
                                    "', but the layout has no such control");
            }
        }
        form_.Loaded();
    }

private:
    [[noreturn]] void Fail(int line, const std::string& message) const {
        throw ELayoutError(std::string(layoutName_) + ":" + std::to_string(line) + ": " + message);
    }

    [[noreturn]] void Unknown(const Property& property, const std::string& className) const {
        Fail(property.Line, "unknown property '" + property.Name + "' of " + className);
    }

    long long Integer(const Property& property) const {
        if (property.Value.Kind != PropertyValue::Integer) {
            Fail(property.Line, property.Name + " takes a number");
        }
        return property.Value.Number;
    }

    // A number that must lie in [lowest, highest] to mean anything here.
    int Ranged(const Property& property, long long lowest, long long highest) const {
        const long long value = Integer(property);
        if (value < lowest || value > highest) {
            Fail(property.Line, property.Name + " is out of range (" + std::to_string(lowest) +
                                    " to " + std::to_string(highest) + ")");
        }
        return static_cast<int>(value);
    }

    int Coordinate(const Property& property) const {
        const long long value = Ranged(property, -32768, 32767);
        return RoundedMulDiv(static_cast<int>(value), LogicalPixelsPerInch, pixelsPerInch_);
    }

    const std::string& String(const Property& property) const {
        if (property.Value.Kind != PropertyValue::String) {
            Fail(property.Line, property.Name + " takes a quoted string");
        }
        return property.Value.Text;
    }

    template <class T>
    T Named(const Property& property, const std::map<std::string, T, std::less<>>& names) const {
        if (property.Value.Kind == PropertyValue::Identifier) {
            if (const auto found = names.find(property.Value.Text); found != names.end()) {
                return found->second;
            }
        }
        Fail(property.Line,
             "'" +
                 (property.Value.Kind == PropertyValue::Identifier ? property.Value.Text
                                                                   : std::string("?")) +
                 "' is not a value of " + property.Name);
    }

    bool Boolean(const Property& property) const {
        return Named<bool>(property, {{"True", true}, {"False", false}});
    }

    TColor Color(const Property& property) const {
        if (property.Value.Kind == PropertyValue::Integer) {
            // 32 bits, written signed or not: system colours are negative as signed numbers.
            const long long value = property.Value.Number;
            if (value < INT32_MIN || value > static_cast<long long>(UINT32_MAX)) {
                Fail(property.Line, property.Name + " is out of range");
            }
            return static_cast<TColor>(static_cast<std::uint32_t>(value));
        }
        return Named(property, Colors);
    }

    template <class T>
    unsigned SetOf(const Property& property,
                   const std::map<std::string, T, std::less<>>& names) const {
        if (property.Value.Kind != PropertyValue::Set) {
            Fail(property.Line, property.Name + " takes a set such as [a, b]");
        }
        unsigned bits = 0;
        for (const std::string& member : property.Value.Members) {
            const auto found = names.find(member);
            if (found == names.end()) {
                Fail(property.Line, "'" + member + "' is not a member of " + property.Name);
            }
            bits |= found->second;
        }
        return bits;
    }

    // Font.Name and the like; false when the property is not a font's.
    bool FontProperty(const Property& property, TFont& font) const {
        if (property.Name == "Font.Name") {
            font.Name = String(property);
        } else if (property.Name == "Font.Height") {
            // Pixels are the layout's, scaled like the coordinates; points are points anywhere.
            const int height = Ranged(property, -32768, 32767);
            font.Height =
                height > 0 ? height : RoundedMulDiv(height, LogicalPixelsPerInch, pixelsPerInch_);
            font.Points = 0;
        } else if (property.Name == "Font.Color") {
            font.Color = Color(property);
        } else if (property.Name == "Font.Charset") {
            font.Charset = Named<TFontCharset>(
                property,
                {{"DEFAULT_CHARSET", TFontCharset::Default}, {"ANSI_CHARSET", TFontCharset::Ansi}});
        } else if (property.Name == "Font.Style") {
            const unsigned bits = SetOf<TFontStyle>(property, {{"fsBold", fsBold},
                                                               {"fsItalic", fsItalic},
                                                               {"fsUnderline", fsUnderline},
                                                               {"fsStrikeOut", fsStrikeOut}});
            font.Style = TFontStyles::FromBits(bits);
        } else {
            return false;
        }
        return true;
    }

    void ReadForm(const Object& root) {
        for (const Property& p : root.Properties) {
            if (p.Name == "PixelsPerInch") {
                const long long ppi = Integer(p);
                if (ppi < 24 || ppi > 960) {
                    Fail(p.Line, "PixelsPerInch is out of range");
                }
                pixelsPerInch_ = static_cast<int>(ppi);
            }
        }
        TFont font = form_.Font();
        int left = 0, top = 0, width = 0, height = 0;
        TBorderStyle borderStyle = form_.BorderStyle();
        unsigned icons = form_.BorderIcons();
        for (const Property& p : root.Properties) {
            if (FontProperty(p, font)) {
                continue;
            }
            if (p.Name == "Left") {
                left = Coordinate(p);
            } else if (p.Name == "Top") {
                top = Coordinate(p);
            } else if (p.Name == "ClientWidth") {
                width = Coordinate(p);
            } else if (p.Name == "ClientHeight") {
                height = Coordinate(p);
            } else if (p.Name == "Caption") {
                form_.SetCaption(String(p));
            } else if (p.Name == "Color") {
                form_.SetColor(Color(p));
            } else if (p.Name == "BorderStyle") {
                borderStyle =
                    Named<TBorderStyle>(p, {{"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}});
            } else if (p.Name == "BorderIcons") {
                icons = SetOf<TBorderIcon>(p, {{"biSystemMenu", biSystemMenu},
                                               {"biMinimize", biMinimize},
                                               {"biMaximize", biMaximize}});
            } else if (p.Name == "Position") {
                form_.position_ = Named<TPosition>(
                    p, {{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}});
            } else if (p.Name == "PixelsPerInch" || p.Name == "TextHeight") {
                Integer(p);  // the design resolution; read above, or only recorded
            } else {
                Unknown(p, root.ClassName);
            }
        }
        form_.SetFont(font);
        form_.borderStyle_ = borderStyle;
        form_.borderIcons_ = icons;
        form_.Peer().SetBorder(borderStyle, icons);
        form_.SetClientSize(width, height);
        form_.left_ = left;  // where it stands is decided when it is first shown
        form_.top_ = top;
    }

    const TPublished::Field& FieldFor(const Object& object) const {
        for (const auto& field : published_.Fields()) {
            if (field.Name == object.Name) {
                if (field.ClassName != object.ClassName) {
                    Fail(object.Line, "'" + object.Name + "' is published as " + field.ClassName +
                                          ", not " + object.ClassName);
                }
                return field;
            }
        }
        Fail(object.Line, "unknown control '" + object.Name + "': the class does not publish it");
    }

    std::unique_ptr<TControl> Make(const Object& object) const {
        if (object.ClassName == TLabel::ClassName) {
            return std::make_unique<TLabel>(form_, object.Name);
        }
        if (object.ClassName == TEdit::ClassName) {
            return std::make_unique<TEdit>(form_, object.Name);
        }
        if (object.ClassName == TButton::ClassName) {
            return std::make_unique<TButton>(form_, object.Name);
        }
        if (object.ClassName == TListBox::ClassName) {
            return std::make_unique<TListBox>(form_, object.Name);
        }
        if (object.ClassName == TDrawGrid::ClassName) {
            return std::make_unique<TDrawGrid>(form_, object.Name);
        }
        Fail(object.Line, "unknown control class " + object.ClassName);
    }

    const std::function<void(TForm&)>& Handler(const Property& property) const {
        if (property.Value.Kind == PropertyValue::Identifier) {
            for (const auto& method : published_.Methods()) {
                if (method.Name == property.Value.Text) {
                    return method.Call;
                }
            }
        }
        Fail(property.Line,
             "unknown handler '" +
                 (property.Value.Kind == PropertyValue::Identifier ? property.Value.Text
                                                                   : std::string("?")) +
                 "'");
    }

    void CheckControl(const Object& object) {
        if (!object.Children.empty()) {
            Fail(object.Children.front().Line, "a control inside a control");
        }
        if (!controlNames_.insert(object.Name).second || object.Name == form_.Name()) {
            Fail(object.Line, "a second object named '" + object.Name + "'");
        }
        FieldFor(object);
    }

    // The tab stops in their order, each after the captions that name it; then the rest, as
    // the layout has them: positions in controls. A control's tab order is its TabOrder, or
    // else the next one. Sorted by insertion, stable and small, as a page's code must be.
    std::vector<std::size_t> ReadingOrder(const std::vector<const Object*>& controls) const {
        std::vector<std::pair<long long, std::size_t>> stops;
        std::vector<std::size_t> captions;
        long long next = 0;
        for (std::size_t k = 0; k < controls.size(); ++k) {
            if (controls[k]->ClassName == TLabel::ClassName) {
                captions.push_back(k);
                continue;
            }
            long long order = next++;
            for (const Property& p : controls[k]->Properties) {
                if (p.Name == "TabOrder" && p.Value.Kind == PropertyValue::Integer) {
                    order = p.Value.Number;
                }
            }
            if (order < 0) {
                continue;
            }
            auto at = stops.end();
            while (at != stops.begin() && std::prev(at)->first > order) {
                --at;
            }
            stops.insert(at, {order, k});
        }
        const auto names = [](const Object& caption, const Object& stop) {
            for (const Property& p : caption.Properties) {
                if (p.Name == "FocusControl" && p.Value.Kind == PropertyValue::Identifier) {
                    return p.Value.Text == stop.Name;
                }
            }
            return false;
        };
        std::vector<std::size_t> order;
        std::vector<bool> placed(controls.size());
        const auto place = [&](std::size_t k) {
            order.push_back(k);
            placed[k] = true;
        };
        for (const auto& [_, stop] : stops) {
            for (const std::size_t caption : captions) {
                if (names(*controls[caption], *controls[stop])) {
                    place(caption);
                }
            }
            place(stop);
        }
        for (std::size_t k = 0; k < controls.size(); ++k) {
            if (!placed[k]) {
                place(k);
            }
        }
        return order;
    }

    void ReadControl(const Object& object, std::unique_ptr<TControl> made) {
        const TPublished::Field& field = FieldFor(object);
        TControl& control = *made;
        auto* label = dynamic_cast<TLabel*>(&control);
        auto* edit = dynamic_cast<TEdit*>(&control);
        auto* button = dynamic_cast<TButton*>(&control);
        auto* list = dynamic_cast<TListBox*>(&control);
        auto* grid = dynamic_cast<TDrawGrid*>(&control);
        int cols = grid != nullptr ? grid->ColCount() : 0, rows = grid != nullptr ? grid->RowCount() : 0;
        int colWidth = grid != nullptr ? grid->DefaultColWidth() : 0;
        int rowHeight = grid != nullptr ? grid->DefaultRowHeight() : 0;
        if (label == nullptr) {
            control.SetTabOrder(nextTabOrder_++);  // windowed controls are tab stops
        }

        TFont font = control.Font();
        TRect bounds;
        std::vector<const Property*> rest;
        for (const Property& p : object.Properties) {
            if (FontProperty(p, font)) {
                continue;
            }
            if (p.Name == "Left") {
                bounds.Left = Coordinate(p);
            } else if (p.Name == "Top") {
                bounds.Top = Coordinate(p);
            } else if (p.Name == "Width") {
                bounds.Width = Coordinate(p);
            } else if (p.Name == "Height") {
                bounds.Height = Coordinate(p);
            } else {
                rest.push_back(&p);
            }
        }
        control.SetFont(font);
        control.SetBounds(bounds);

        for (const Property* property : rest) {
            const Property& p = *property;
            if (p.Name == "ParentFont") {
                Boolean(p);  // a font of its own is what Font.* above says
            } else if (p.Name == "Color") {
                control.SetColor(Color(p));
            } else if (p.Name == "Cursor") {
                control.SetCursor(
                    Named<TCursor>(p, {{"crDefault", crDefault}, {"crHandPoint", crHandPoint}}));
            } else if (p.Name == "Hint") {
                control.SetHint(String(p));
            } else if (p.Name == "ShowHint") {
                control.SetShowHint(Boolean(p));
            } else if (p.Name == "TabOrder" && label == nullptr) {
                control.SetTabOrder(Ranged(p, -1, 32767));
            } else if (p.Name == "OnClick") {
                control.OnClick = Bound(Handler(p));
            } else if (p.Name == "OnMouseEnter") {
                control.OnMouseEnter = Bound(Handler(p));
            } else if (p.Name == "OnMouseLeave") {
                control.OnMouseLeave = Bound(Handler(p));
            } else if (p.Name == "Caption" && label != nullptr) {
                label->SetCaption(String(p));
            } else if (p.Name == "AutoSize" && label != nullptr) {
                label->SetAutoSize(Boolean(p));
            } else if (p.Name == "FocusControl" && label != nullptr) {
                if (p.Value.Kind != PropertyValue::Identifier) {
                    Fail(p.Line, "FocusControl takes a control's name");
                }
                focusControls_.emplace_back(label, &p);
            } else if (p.Name == "Caption" && button != nullptr) {
                button->SetCaption(String(p));
            } else if (p.Name == "Text" && edit != nullptr) {
                edit->SetText(String(p));
            } else if (p.Name == "MaxLength" && edit != nullptr) {
                edit->SetMaxLength(Ranged(p, 0, INT_MAX));
            } else if (p.Name == "Columns" && list != nullptr) {
                list->SetColumns(Ranged(p, 0, 32767));
            } else if (p.Name == "ItemHeight" && list != nullptr) {
                list->SetItemHeight(Ranged(p, 0, 32767));
            } else if (p.Name == "ColCount" && grid != nullptr) {
                cols = Ranged(p, 1, 256);
            } else if (p.Name == "RowCount" && grid != nullptr) {
                rows = Ranged(p, 1, 256);
            } else if (p.Name == "DefaultColWidth" && grid != nullptr) {
                colWidth = Coordinate(p);
            } else if (p.Name == "DefaultRowHeight" && grid != nullptr) {
                rowHeight = Coordinate(p);
            } else if (p.Name == "PopupMenu") {
                if (p.Value.Kind != PropertyValue::Identifier) {
                    Fail(p.Line, "PopupMenu takes a menu's name");
                }
                popupMenus_.emplace_back(&control, &p);
            } else {
                Unknown(p, object.ClassName);
            }
        }
        if (grid != nullptr) {
            grid->SetSize(cols, rows);
            grid->SetCellSize(colWidth, rowHeight);
        }
        field.Bind(form_, control);
        bound_.insert(field.Name);
        form_.controls_.push_back(std::move(made));
    }

    // A context menu and its items: not a control, so neither placed nor published.
    void ReadMenu(const Object& object) {
        if (form_.FindMenu(object.Name) != nullptr || controlNames_.contains(object.Name)) {
            Fail(object.Line, "a second object named '" + object.Name + "'");
        }
        if (!object.Properties.empty()) {
            Unknown(object.Properties.front(), object.ClassName);
        }
        auto menu = std::make_unique<TPopupMenu>(object.Name);
        for (const Object& child : object.Children) {
            if (child.ClassName != "TMenuItem") {
                Fail(child.Line, "a " + child.ClassName + " inside a menu");
            }
            if (!child.Children.empty()) {
                Fail(child.Children.front().Line, "a menu inside a menu item");
            }
            TMenuItem item;
            item.Name = child.Name;
            for (const Property& p : child.Properties) {
                if (p.Name == "Caption") {
                    item.Caption = String(p);
                } else if (p.Name == "ShortCut") {
                    item.ShortCut = Ranged(p, 0, 255);
                    if (item.ShortCut != 0 && !IsReportedKey(item.ShortCut)) {
                        Fail(p.Line, "ShortCut " + std::to_string(item.ShortCut) +
                                         " is not a key the controls report");
                    }
                } else if (p.Name == "OnClick") {
                    item.OnClick = Bound(Handler(p));
                } else {
                    Unknown(p, child.ClassName);
                }
            }
            menu->Items().push_back(std::move(item));
        }
        form_.menus_.push_back(std::move(menu));
    }

    TNotifyEvent Bound(const std::function<void(TForm&)>& call) const {
        TForm* form = &form_;
        return [form, call] { call(*form); };
    }

    TForm& form_;
    const TPublished& published_;
    std::string_view layoutName_;
    int pixelsPerInch_ = LogicalPixelsPerInch;
    int nextTabOrder_ = 0;
    std::set<std::string> bound_;
    std::set<std::string> controlNames_;
    std::vector<std::pair<TLabel*, const Property*>> focusControls_;
    std::vector<std::pair<TControl*, const Property*>> popupMenus_;
};

void TForm::ReadLayout(std::string_view layout, std::string_view layoutName,
                       std::string_view className, const TPublished& published) {
    const Object root = platform::layout::Parse(layout, layoutName);
    LayoutReader(*this, published, layoutName).Read(root, className);
}

}  // namespace platform
