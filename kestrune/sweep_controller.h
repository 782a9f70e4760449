#pragma once

#include "kestrune/sweep_window.h"
#include "platform/base/win_types.h"
#include "tone/error_reporter.h"
#include "tone/tone_generator.h"

#include <optional>

// The logic behind every command of the main window, its menu and the tray popup: which
// numbers it takes from the fields, what it validates and saves, which tone pattern it starts
// or stops, and how the window is shown, hidden or closed. All handlers run on the main
// thread, one at a time; they start and stop the tone workers but never wait on them.
//
// Two flags hold the state. The sweeping flag is the user's wish for the sweep (set by Start,
// cleared by Stop), not a promise that tones sound; the testing flag says the test melody
// plays. How they combine:
//
//   state            Start              Stop               Test Sound       Stop Test
//   sweeping         sweep restarts     silence;           melody replaces  nothing
//                    from the lower     not sweeping       the sweep
//   silent           sweep starts       silence request    melody plays     nothing
//   sweeping and     fields saved;      melody goes on;    melody starts    silence, then the
//   testing          melody goes on     not sweeping       over             sweep from the fields
//   testing only     fields saved;      melody goes on     melody starts    silence; stays
//                    sweeping; melody                      over             silent
//                    goes on
class CSweepController {
public:
    // Command ids of the buttons, menus and tray popup that reach the controller.
    static constexpr UINT kTestSoundCommand = 3;
    static constexpr UINT kStopTestCommand = 4;
    static constexpr UINT kSetCommand = 6;
    static constexpr UINT kDefaultsCommand = 7;
    static constexpr UINT kSystemAboutCommand = 16;
    static constexpr UINT kStartCommand = 131;
    static constexpr UINT kStopCommand = 132;
    static constexpr UINT kRunAtStartupCommand = 1006;
    static constexpr UINT kCloseCommand = 1007;
    static constexpr UINT kExitCommand = 32778;
    static constexpr UINT kOpenCommand = 32779;
    static constexpr UINT kAboutCommand = 57664;
    static constexpr UINT kMelodyResourceId = 139;

    // The reporter receives the tone generator's and the settings store's messages; it is
    // the one the generator was built with.
    CSweepController(ISweepWindow& window, CToneGenerator& generator, IErrorReporter& reporter);

    // Called once by the main window when it initialises, after its tray icon exists: loads
    // the settings, shows them and starts the sweep.
    void InitialiseController();

    void OnStart();
    void OnStop();
    void OnTestSound();
    void OnStopTest();
    void OnSet();
    void OnDefaults();
    void OnRunAtStartup();
    void OnClose();
    void OnOpen();
    void OnExit();
    void OnAbout();

    // Runs the handler of a command id; false for an id that is not the controller's.
    bool OnCommand(UINT commandId);
    // The menu item update rule: Start carries a check mark while sweeping, Stop while not.
    // Nothing for items without a rule, which are left as they are; no item is disabled.
    std::optional<bool> MenuItemChecked(UINT commandId) const;

    bool IsSweeping() const { return m_sweeping; }
    bool IsTesting() const { return m_testing; }

private:
    // Reads, validates, shows again and saves the fields; false when a step refused them.
    bool TakeFields();

    ISweepWindow& m_window;
    CToneGenerator& m_generator;
    IErrorReporter& m_reporter;
    bool m_sweeping = true;
    bool m_testing = false;
};
