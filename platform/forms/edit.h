// A single-line field of code page bytes, and what it takes in.
#pragma once

#include <string>
#include <string_view>

#include "control.h"
#include "../text/field_text.h"

namespace platform {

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
    void SelectAll();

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

}  // namespace platform
