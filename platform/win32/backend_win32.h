// What the Win32 backend offers beyond the peers: the one step of its message loop, so that a
// test that pumps messages itself handles them exactly as the program does.
#pragma once

#include <windows.h>

namespace platform::backend::win32 {

// Dialog keys (Tab, Enter on a button) for the form the message is for, then the window
// procedure; the loop of TApplication::Run does no more than this.
void DispatchLoopMessage(MSG& message);

// Whether an error box is queued but not yet shown.
bool ErrorPending();

// The shell call behind ShellExecuteA; a test puts a recorder in its place.
using ShellFunctionType = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
ShellFunctionType ShellFunction();
void SetShellFunction(ShellFunctionType function);

}  // namespace platform::backend::win32
