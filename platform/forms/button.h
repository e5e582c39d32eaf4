// A push button.
#pragma once

#include <string>
#include <string_view>

#include "control.h"

namespace platform {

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

}  // namespace platform
