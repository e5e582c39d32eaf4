// The yardstick for the window's start-up: a bare Win32 window with the same kinds and number
// of controls, the same size, and (built with the program's resources) the same manifest and
// the same icon in its title bar and taskbar button; nothing else.
#include <windows.h>

#include <utility>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
#ifdef BARE_WINDOW_ICON
    // A window with an icon shows it, at both of the system's sizes.
    for (auto [icon, metric] : {std::pair{&windowClass.hIcon, SM_CXICON},
                                std::pair{&windowClass.hIconSm, SM_CXSMICON}}) {
        const int size = GetSystemMetrics(metric);
        *icon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, 0));
    }
#endif
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassExW(&windowClass);
    HWND form = CreateWindowExW(0, L"BareWindow", L"Bare", WS_OVERLAPPED | WS_CAPTION |
                                WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT, CW_USEDEFAULT,
                                671, 428, nullptr, nullptr, instance, nullptr);
    struct Child {
        const wchar_t* windowClass;
        const wchar_t* text;
        DWORD style;
        int left, top, width, height;
    };
    const Child children[] = {
        {L"STATIC", L"Schl\u00fcsseleingabe", 0, 24, 24, 125, 16},
        {L"STATIC", L"Texteingabe", 0, 336, 24, 88, 16},
        {L"STATIC", L"Textausgabe", 0, 336, 96, 92, 16},
        {L"STATIC", L"Permutationen", 0, 96, 96, 100, 16},
        {L"STATIC", L"https://de.wikipedia.org/wiki/RC4", 0, 352, 256, 251, 20},
        {L"EDIT", L"Kleine Probe mit Zeichen!", WS_BORDER | ES_AUTOHSCROLL, 16, 56, 281, 24},
        {L"BUTTON", L"Start", BS_PUSHBUTTON, 472, 200, 49, 25},
        {L"EDIT", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", WS_BORDER | ES_AUTOHSCROLL, 328, 56, 321, 24},
        {L"LISTBOX", L"", WS_BORDER | LBS_MULTICOLUMN | WS_HSCROLL, 16, 120, 289, 265},
        {L"EDIT", L"", WS_BORDER | ES_AUTOHSCROLL, 328, 128, 321, 24},
    };
    for (const Child& c : children) {
        CreateWindowExW(0, c.windowClass, c.text, WS_CHILD | WS_VISIBLE | c.style, c.left, c.top,
                        c.width, c.height, form, nullptr, instance, nullptr);
    }
    ShowWindow(form, show);
    UpdateWindow(form);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
