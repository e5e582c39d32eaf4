// The key icon as a window shows it.
#pragma once

#include "common.h"

namespace platform::backend::win32 {

// The key icon at the system's two sizes, each from its own image in the icon file (a shared
// icon would be the first size loaded, scaled); owned, and destroyed after the window.
class WindowIcons {
public:
    WindowIcons() = default;
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;
    ~WindowIcons() {
        for (HICON icon : {big_, small_}) {
            if (icon != nullptr) {
                DestroyIcon(icon);
            }
        }
    }
    void ShowIn(::HWND window) {
        big_ = Load(SM_CXICON);
        small_ = Load(SM_CXSMICON);
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_));
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_));
    }

private:
    static HICON Load(int metric) {
        const int size = GetSystemMetrics(metric);
        return static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, size, size, 0));
    }
    HICON big_ = nullptr;
    HICON small_ = nullptr;
};

}  // namespace platform::backend::win32
