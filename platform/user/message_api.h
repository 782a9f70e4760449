#pragma once

#include "platform/user/messages.h"
#include "platform/user/user_structs.h"

// Messages, queues, timers and hooks.
//
// Every thread that creates a window or asks for messages has a queue. A message sent to a
// window of the calling thread is a direct call of its procedure, after the thread's
// WH_CALLWNDPROC hooks have seen it. A message sent to a window of another thread is handed to
// that thread, which runs it the next time it looks for messages (or while it waits in a send
// of its own); the sender waits and takes the result. Posting never waits and may be done from
// any thread; it wakes the receiving thread.
//
// GetMessage and PeekMessage take, in this order: sent messages (run at once, never returned),
// posted messages, input, WM_QUIT, WM_PAINT, WM_TIMER.

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Returns 0 for WM_QUIT, -1 for an invalid window filter, otherwise nonzero.
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax);
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
DWORD GetMessageTime();
DWORD GetMessagePos();
BOOL InSendMessage();

// Names are matched without regard to case; the same name gives the same number, from 0xC000.
UINT RegisterWindowMessageA(LPCSTR name);

// Timers. A timer of a window is replaced by SetTimer with the same id; a timer without a
// window gets a fresh id. WM_TIMER comes only when the queue has nothing else, and a late
// timer fires once, not once per missed period.
inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// Thread hooks. Only WH_CALLWNDPROC is supported, for the calling thread: the hook sees every
// message sent to a window of the thread before the window procedure runs, including those
// the layer sends itself (WM_CREATE, WM_WINDOWPOSCHANGING...). Hooks run newest first; each
// passes the message on with CallNextHookEx.
inline constexpr int WH_CALLWNDPROC = 4;
inline constexpr int HC_ACTION = 0;
HHOOK SetWindowsHookExA(int hookId, HOOKPROC procedure, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
