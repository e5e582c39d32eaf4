// A push button.
#include "forms/button.h"

#include <string>
#include <utility>

#include "backend.h"
#include "forms/internal.h"

namespace platform {

TButton::TButton(TForm& owner, std::string name)
    : TControl(owner, std::move(name), owner.Peer().NewButton(*this)) {
    // No button is the form's default, so Enter reaches only the one that has the focus.
    static_cast<backend::ButtonPeer&>(Peer()).SetEnterClicks(true);
}

void TButton::SetCaption(std::string caption) {
    caption_ = UpToZero(caption);
    static_cast<backend::ButtonPeer&>(Peer()).SetCaption(FixedToUtf8(caption_));
}

}  // namespace platform
