// A timer on the backend's clock.
#include "forms/timer.h"

#include <algorithm>
#include <string>

#include "backend.h"
#include "forms/internal.h"

namespace platform {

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
            peer_ = TheApplicationPeer().NewTimer(*this);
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

}  // namespace platform
