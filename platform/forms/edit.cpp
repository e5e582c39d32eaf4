// A field: what it takes in (the code page, its length in bytes, the text up to a zero) and
// its cursor.
#include "forms/edit.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "backend.h"
#include "codepage.h"
#include "forms/internal.h"

namespace platform {

TEdit::TEdit(TForm& owner, std::string name)
    : TControl(owner, std::move(name), owner.Peer().NewEdit(*this)) {
    SetColor(clWindow);
}

void TEdit::SelectAll() {
    EditPeer().SelectAll();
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
    const bool steady = DecodePeerText(EditPeer().Text()).size() > SteadyCursorAbove;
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
    const CodePage& codePage = TheApplicationPeer().FieldCodePage();
    const std::size_t limit =
        maxLength_ > 0 ? static_cast<std::size_t>(maxLength_) : std::string::npos;
    std::size_t used = maxLength_ > 0 ? Utf8ToField(kept).size() : 0;
    std::u32string taken;
    std::string bytes;
    for (const char32_t c : DecodePeerText(inserted)) {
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

}  // namespace platform
