// Where a form stands when it is first shown: as designed, centred on the screen, or beside the
// main form; and always, where the work area has room for it, inside that.
#include <algorithm>
#include <array>

#include "backend.h"
#include "forms/form.h"
#include "forms/internal.h"

namespace platform {

namespace {

// The space between a form and the main form it stands beside, in the layer's pixels.
constexpr int BesideGap = 8;

// The frame moved into the work area where it fits there, along each side on its own.
TRect IntoWorkArea(TRect frame, const TRect& work) {
    if (frame.Width <= work.Width) {
        frame.Left = std::clamp(frame.Left, work.Left, work.Left + work.Width - frame.Width);
    }
    if (frame.Height <= work.Height) {
        frame.Top = std::clamp(frame.Top, work.Top, work.Top + work.Height - frame.Height);
    }
    return frame;
}

bool Inside(const TRect& frame, const TRect& work) {
    return frame.Left >= work.Left && frame.Top >= work.Top &&
           frame.Left + frame.Width <= work.Left + work.Width &&
           frame.Top + frame.Height <= work.Top + work.Height;
}

long long Overlap(const TRect& a, const TRect& b) {
    const long long width = std::min(a.Left + a.Width, b.Left + b.Width) - std::max(a.Left, b.Left);
    const long long height = std::min(a.Top + a.Height, b.Top + b.Height) - std::max(a.Top, b.Top);
    return width > 0 && height > 0 ? width * height : 0;
}

// Right of the main form, else left of it, below or above, the first that the work area holds
// whole; where none does, the one that covers least of it.
TRect Beside(const TRect& main, int width, int height, const TRect& work) {
    const int gap = TControl::Scaled(BesideGap);
    const std::array<TRect, 4> sides = {{
        {main.Left + main.Width + gap, main.Top, width, height},
        {main.Left - gap - width, main.Top, width, height},
        {main.Left, main.Top + main.Height + gap, width, height},
        {main.Left, main.Top - gap - height, width, height},
    }};
    TRect best = IntoWorkArea(sides[0], work);
    for (const TRect& side : sides) {
        const TRect placed = IntoWorkArea(side, work);
        if (Inside(placed, work) && Overlap(placed, main) == 0) {
            return placed;
        }
        if (Overlap(placed, main) < Overlap(best, main)) {
            best = placed;
        }
    }
    return best;
}

}  // namespace

void TForm::PlaceOnScreen() {
    if (placed_ || Lacking(backend::TRule::Placement)) {
        return;
    }
    placed_ = true;
    const TRect work = TheApplicationPeer().WorkArea();
    const backend::Extent frame = peer_->FrameSize();
    const TForm* main = Application->MainForm();
    if (position_ == poBesideMainForm && main != nullptr && main != this && main->Visible()) {
        const TRect placed = Beside(main->Peer().FrameBounds(), frame.Width, frame.Height, work);
        peer_->SetFramePosition(placed.Left, placed.Top);
        return;
    }
    if (position_ == poDesigned) {
        peer_->SetFramePosition(TControl::Scaled(left_), TControl::Scaled(top_));
        return;
    }
    // Centred on the screen (or, beside no main form, as if so): so that no taskbar covers its
    // title bar, inside the work area where that has room.
    const TRect screen = TheApplicationPeer().Screen();
    const TRect centred{screen.Left + (screen.Width - frame.Width) / 2,
                        screen.Top + (screen.Height - frame.Height) / 2, frame.Width,
                        frame.Height};
    const TRect placed = IntoWorkArea(centred, work);
    peer_->SetFramePosition(placed.Left, placed.Top);
}

}  // namespace platform
