// A timer, on the backend's clock.
#pragma once

#include <memory>
#include <string>

#include "component.h"

namespace platform {

// Runs OnTimer every Interval milliseconds while it is enabled; off until it is enabled.
class TTimer : public TComponent {
public:
    TTimer();
    ~TTimer() override;
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);  // a running timer starts its interval afresh
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    TNotifyEvent OnTimer;

protected:
    std::string Dispatch(const TMessage& message) override;

private:
    void Update();
    std::unique_ptr<backend::TimerPeer> peer_;
    int interval_ = 1000;
    bool enabled_ = false;
};

}  // namespace platform
