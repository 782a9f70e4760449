#pragma once

// kestrune's application object. The program is one modal main window: InitInstance runs it
// and returns FALSE, so the framework skips its own message loop and goes straight to
// ExitInstance.
//
// The object also owns the process-wide objects the main window works with, so that they come
// to life in a fixed order before InitInstance runs and go in the reverse order after it has
// returned: the application object itself (the base class), the tray icon (no icon yet), the
// tone generator (idle, over the sound output VELTRANE_AUDIO chooses and reporting through
// message boxes). The sound output opens its device or file only once this copy has found that
// it is the only one. The registry key paths are constants and need no object. Members are
// destroyed before the base, so the generator has stopped every tone worker, and the tray icon has
// left the notification area, before the application object goes.

#include "kestrune/message_box_error_reporter.h"
#include "kestrune/sound_trouble_relay.h"
#include "kestrune/system_tray.h"
#include "platform/afx/cwinapp.h"
#include "platform/audio/sound_output.h"
#include "tone/tone_generator.h"

class CSweeperApp : public CWinApp {
public:
    // The value of the single-instance property the main window puts on itself; only its
    // presence is ever tested.
    static constexpr int kInstancePropertyValue = 1234;

    // No application name: the framework takes the executable's base name, which is also the
    // name of the single-instance markers.
    CSweeperApp();
    ~CSweeperApp() override;

    // Ends at once when another copy runs (after bringing its window forward); otherwise
    // installs the XP-look menu window hook and runs the main window modally. Always FALSE.
    BOOL InitInstance() override;
    // Removes the menu window hook (nothing when InitInstance ended early).
    int ExitInstance() override;

    // True when another copy of the program already runs; its main window (the first
    // top-level window carrying the property named for the program) is then restored and
    // brought forward, with its last active popup. False when this process is the first,
    // which then keeps the marker for as long as it runs.
    bool ActivatePreviousInstance();

    CSystemTray& Tray() { return m_tray; }
    CToneGenerator& Generator() { return m_generator; }

private:
    // The running-copy marker, held until the application object itself goes: it is declared
    // first so it is released after every other member.
    class InstanceMarker {
    public:
        InstanceMarker() = default;
        ~InstanceMarker();
        InstanceMarker(const InstanceMarker&) = delete;
        InstanceMarker& operator=(const InstanceMarker&) = delete;
        void Keep(HANDLE handle) { m_handle = handle; }

    private:
        HANDLE m_handle = nullptr;
    };

    InstanceMarker m_instanceMarker;
    CSystemTray m_tray;
    CMessageBoxErrorReporter m_reporter;
    // Outlives the sound output, whose feeder thread tells it of lost sound.
    CSoundTroubleRelay m_soundTrouble{m_reporter};
    SoundOutput m_sound;
    CToneGenerator m_generator;
};
