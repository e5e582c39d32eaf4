// The key icon as the program's windows show it.
#pragma once

#include "common.h"

namespace platform::backend::win32 {

// The key icon at the system's two sizes, each from its own image in the icon file (a shared
// icon would be the first size loaded, scaled). Loaded once, for the window classes, so that
// every window shows them without loading or being sent them; destroyed after the windows.
class WindowIcons {
public:
    WindowIcons() : big_(Load(SM_CXICON)), small_(Load(SM_CXSMICON)) {}
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;
    ~WindowIcons() {
        for (HICON icon : {big_, small_}) {
            if (icon != nullptr) {
                DestroyIcon(icon);
            }
        }
    }
    HICON Big() const { return big_; }
    HICON Small() const { return small_; }

private:
    static HICON Load(int metric) {
        const int size = GetSystemMetrics(metric);
        return static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, size, size, 0));
    }
    HICON big_;
    HICON small_;
};

}  // namespace platform::backend::win32
