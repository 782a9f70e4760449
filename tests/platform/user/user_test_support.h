/*
 * Records what windows receive so that tests can check messages, their order and their number. The
 * log and the handler are function statics because the window procedure is a static function that
 * can't reach the fixture object. A message is logged first, then offered to the test's handler,
 * and goes to DefWindowProcA unless the handler returns true. A derived fixture that overrides
 * SetUp or TearDown must call the versions here.
 */
#pragma once

// Shared by the window tests: a window class whose procedure records every message it gets,
// and a pump that runs the queue dry. The tests run on the headless display.

#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"
#include "tests/platform/user/message_pump.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The parameters are kept as plain numbers. Where lParam pointed to a structure, that structure
// may be gone by the time a test reads the log.
struct LoggedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowTest : public testing::Test {
public:
    static std::vector<LoggedMessage>& Log() {
        static std::vector<LoggedMessage> log;
        return log;
    }
    // Extra handling by the test, run before the default handling; return true to stop there.
    static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>& Handler() {
        static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> handler;
        return handler;
    }

    static LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Logging comes before handling, so messages sent while this one is handled appear after
        // it, and a message the handler stops is still counted.
        Log().push_back(LoggedMessage{window, message, wParam, lParam});
        LRESULT result = 0;
        if (Handler() && Handler()(window, message, wParam, lParam, &result)) {
            return result;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    // SetUp runs this for the same two names before each test, so a repeated registration must not
    // count as an error.
    static void RegisterRecordingClass(const char* name, UINT style = 0) {
        WNDCLASSA windowClass{};
        windowClass.style = style;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = name;
        RegisterClassA(&windowClass);
    }

    static void Pump() { PumpMessages(); }

    // The messages of one window from the log, keeping only those in `wanted` (all if empty).
    static std::vector<UINT> MessagesOf(HWND window, const std::vector<UINT>& wanted = {}) {
        std::vector<UINT> result;
        for (const LoggedMessage& entry : Log()) {
            if (entry.window != window) {
                continue;
            }
            if (wanted.empty() ||
                std::find(wanted.begin(), wanted.end(), entry.message) != wanted.end()) {
                result.push_back(entry.message);
            }
        }
        return result;
    }

    static int Count(HWND window, UINT message) {
        int count = 0;
        for (const LoggedMessage& entry : Log()) {
            count += entry.window == window && entry.message == message;
        }
        return count;
    }

protected:
    void SetUp() override {
        Log().clear();
        Handler() = nullptr;
        RegisterRecordingClass("Recorder");
        RegisterRecordingClass("DoubleClicker", CS_DBLCLKS);
    }
    void TearDown() override {
        // Handlers may hold references to locals of the test body, which has ended by now, and
        // destroying windows sends more messages. The handler therefore has to go first.
        Handler() = nullptr;
        for (HWND window : m_windows) {
            // A window may already be gone, destroyed by the test or together with its parent
            // earlier in the list.
            if (IsWindow(window)) {
                DestroyWindow(window);
            }
        }
        // Empties the queue so that leftover messages don't reach the next test.
        Pump();
    }

    HWND Make(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
              DWORD exStyle = 0, const char* className = "Recorder", int id = 0) {
        // For a child window the menu argument carries its id, hence the cast; an id of 0 becomes
        // a null menu.
        HWND window =
            CreateWindowExA(exStyle, className, "test", style, x, y, width, height, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        m_windows.push_back(window);
        return window;
    }

    std::vector<HWND> m_windows;
};
