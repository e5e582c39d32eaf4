// Reads a stored layout: a plain-text form description in the style of form files,
//
//   object RC4: TRC4
//     Caption = 'RC4 Codierung'
//     Font.Style = [fsBold]
//     object Start: TButton
//       OnClick = StartClick
//     end
//   end
//
// Strings are quoted with ' (a doubled '' stands for one), written in UTF-8, and may be joined
// with #n for the code page's byte n. Every mistake names its line: a layout that does not fit
// its class must never become a window that half works.
#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend.h"
#include "codepage.h"
#include "forms.h"

namespace platform {

namespace {

struct PropertyValue {
    enum Kind { Integer, String, Identifier, Set } Kind = Integer;
    long long Number = 0;
    std::string Text;  // String: code page bytes; Identifier: the name
    std::vector<std::string> Members;
};

struct Property {
    std::string Name;
    PropertyValue Value;
    int Line = 0;
};

struct Object {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<Property> Properties;
    std::vector<Object> Children;
};

// 'text', built by appending: gcc 12 warns falsely on "'" + std::string(...).
std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted.append(text);
    quoted.push_back('\'');
    return quoted;
}

class Parser {
public:
    Parser(std::string_view text, std::string_view layoutName)
        : text_(text), layoutName_(layoutName) {}

    Object Parse() {
        NextLine();
        if (atEnd_) {
            Fail("the layout is empty");
        }
        Object root = ParseObject();
        NextLine();
        if (!atEnd_) {
            Fail("text after the form's final 'end'");
        }
        return root;
    }

    [[noreturn]] void Fail(const std::string& message) const {
        throw ELayoutError(std::string(layoutName_) + ":" + std::to_string(lineNumber_) + ": " +
                           message);
    }

private:
    // Moves to the next line that is neither blank nor a comment.
    void NextLine() {
        while (offset_ < text_.size()) {
            const std::size_t end = std::min(text_.find('\n', offset_), text_.size());
            std::string_view line = text_.substr(offset_, end - offset_);
            offset_ = end + 1;
            ++lineNumber_;
            const std::size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string_view::npos || line.substr(first, 2) == "//") {
                continue;
            }
            line_ = line.substr(first);
            line_ = line_.substr(0, line_.find_last_not_of(" \t\r") + 1);
            return;
        }
        atEnd_ = true;
        line_ = {};
    }

    static bool IsNameChar(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    }

    std::string Name(std::string_view text, bool dotted) const {
        const bool ok = !text.empty() && !(text[0] >= '0' && text[0] <= '9') &&
                        std::all_of(text.begin(), text.end(), [dotted](char c) {
                            return IsNameChar(c) || (dotted && c == '.');
                        });
        if (!ok) {
            Fail(Quoted(text) + " is not a name");
        }
        return std::string(text);
    }

    static std::string_view Trim(std::string_view text) {
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            return {};
        }
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    }

    Object ParseObject() {
        constexpr std::string_view Keyword = "object ";
        if (line_.substr(0, Keyword.size()) != Keyword) {
            Fail("expected 'object NAME: CLASS'");
        }
        const std::string_view rest = line_.substr(Keyword.size());
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos) {
            Fail("expected 'object NAME: CLASS'");
        }
        Object object;
        object.Line = lineNumber_;
        object.Name = Name(Trim(rest.substr(0, colon)), false);
        object.ClassName = Name(Trim(rest.substr(colon + 1)), false);
        for (;;) {
            NextLine();
            if (atEnd_) {
                Fail("'object " + object.Name + "' has no 'end'");
            }
            if (line_ == "end") {
                return object;
            }
            if (line_.substr(0, Keyword.size()) == Keyword) {
                object.Children.push_back(ParseObject());
                continue;
            }
            if (!object.Children.empty()) {
                Fail("a property after the first control; properties come first");
            }
            object.Properties.push_back(ParseProperty());
        }
    }

    Property ParseProperty() {
        const std::size_t eq = line_.find('=');
        if (eq == std::string_view::npos) {
            Fail("expected 'NAME = VALUE'");
        }
        Property property;
        property.Line = lineNumber_;
        property.Name = Name(Trim(line_.substr(0, eq)), true);
        property.Value = ParseValue(Trim(line_.substr(eq + 1)));
        return property;
    }

    PropertyValue ParseValue(std::string_view text) const {
        PropertyValue value;
        if (text.empty()) {
            Fail("a property without a value");
        }
        if (text[0] == '\'' || text[0] == '#') {
            value.Kind = PropertyValue::String;
            value.Text = ParseString(text);
        } else if (text[0] == '[') {
            if (text.back() != ']') {
                Fail("a set without its closing ']'");
            }
            value.Kind = PropertyValue::Set;
            std::string_view members = Trim(text.substr(1, text.size() - 2));
            while (!members.empty()) {
                const std::size_t comma = members.find(',');
                value.Members.push_back(Name(Trim(members.substr(0, comma)), false));
                if (comma == std::string_view::npos) {
                    break;
                }
                members = members.substr(comma + 1);
                if (Trim(members).empty()) {
                    Fail("an empty member in a set");
                }
            }
        } else if (text[0] == '-' || text[0] == '$' || (text[0] >= '0' && text[0] <= '9')) {
            value.Kind = PropertyValue::Integer;
            value.Number = ParseInteger(text);
        } else {
            value.Kind = PropertyValue::Identifier;
            value.Text = Name(text, false);
        }
        return value;
    }

    long long ParseInteger(std::string_view text) const {
        const bool negative = text[0] == '-';
        std::string_view digits = negative ? text.substr(1) : text;
        int base = 10;
        if (!digits.empty() && digits[0] == '$') {
            base = 16;
            digits.remove_prefix(1);
        }
        long long number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
            Fail(Quoted(text) + " is not a number");
        }
        return negative ? -number : number;
    }

    // 'quoted UTF-8'#252'more': the pieces joined, as code page bytes.
    std::string ParseString(std::string_view text) const {
        std::string bytes;
        std::size_t pos = 0;
        while (pos < text.size()) {
            if (text[pos] == '#') {
                std::size_t end = pos + 1;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
                    ++end;
                }
                const long long code = ParseInteger(text.substr(pos + 1, end - pos - 1));
                if (code > 255) {
                    Fail("#" + std::to_string(code) + " is not a byte");
                }
                bytes.push_back(static_cast<char>(code));
                pos = end;
                continue;
            }
            if (text[pos] != '\'') {
                Fail("unexpected text after a string");
            }
            std::string utf8;
            for (++pos;; ++pos) {
                if (pos >= text.size()) {
                    Fail("a string without its closing quote");
                }
                if (text[pos] == '\'') {
                    if (pos + 1 < text.size() && text[pos + 1] == '\'') {
                        utf8 += '\'';
                        ++pos;
                        continue;
                    }
                    ++pos;
                    break;
                }
                utf8 += text[pos];
            }
            const auto characters = codepage::DecodeUtf8(utf8);
            if (!characters) {
                Fail("a string that is not UTF-8");
            }
            const auto encoded = codepage::Encode(*characters);
            if (encoded.Error) {
                Fail(codepage::CodePointName(encoded.Error->Character) +
                     " is not in the code page");
            }
            bytes += encoded.Bytes;
        }
        return bytes;
    }

    std::string_view text_;
    std::string_view layoutName_;
    std::size_t offset_ = 0;
    int lineNumber_ = 0;
    std::string_view line_;
    bool atEnd_ = false;
};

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
        for (const Object& child : root.Children) {
            ReadControl(child);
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

    int Coordinate(const Property& property) const {
        const long long value = Integer(property);
        if (value < -32768 || value > 32767) {
            Fail(property.Line, property.Name + " is out of range");
        }
        return static_cast<int>(value * LogicalPixelsPerInch / pixelsPerInch_);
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
            return static_cast<TColor>(property.Value.Number);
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
            font.Height = static_cast<int>(Integer(property));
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
        form_.Peer().SetPosition(form_.position_, left, top);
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

    void ReadControl(const Object& object) {
        if (!object.Children.empty()) {
            Fail(object.Children.front().Line, "a control inside a control");
        }
        if (form_.FindControl(object.Name) != nullptr || object.Name == form_.Name()) {
            Fail(object.Line, "a second object named '" + object.Name + "'");
        }
        const TPublished::Field& field = FieldFor(object);
        std::unique_ptr<TControl> made = Make(object);
        TControl& control = *made;
        auto* label = dynamic_cast<TLabel*>(&control);
        auto* edit = dynamic_cast<TEdit*>(&control);
        auto* button = dynamic_cast<TButton*>(&control);
        auto* list = dynamic_cast<TListBox*>(&control);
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
                control.SetTabOrder(static_cast<int>(Integer(p)));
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
                edit->SetMaxLength(static_cast<int>(Integer(p)));
            } else if (p.Name == "Columns" && list != nullptr) {
                list->SetColumns(static_cast<int>(Integer(p)));
            } else if (p.Name == "ItemHeight" && list != nullptr) {
                list->SetItemHeight(static_cast<int>(Integer(p)));
            } else {
                Unknown(p, object.ClassName);
            }
        }
        field.Bind(form_, control);
        bound_.insert(field.Name);
        form_.controls_.push_back(std::move(made));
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
    std::vector<std::pair<TLabel*, const Property*>> focusControls_;
};

void TForm::ReadLayout(std::string_view layout, std::string_view layoutName,
                       std::string_view className, const TPublished& published) {
    const Object root = Parser(layout, layoutName).Parse();
    LayoutReader(*this, published, layoutName).Read(root, className);
}

}  // namespace platform
