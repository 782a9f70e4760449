/*
 * Turns command ids into changes of the tone generator, the stored settings and the window.
 * OnCommand finds the handler in a table; Start, Set and Defaults take their numbers through
 * TakeFields, so nothing is played or stored from them until the window and the generator have
 * both accepted them. The melody and the sweep share one generator: while m_testing is set, Start
 * and Stop change only m_sweeping and leave the generator's playing alone, and OnStopTest acts on
 * that flag afterwards.
 */
#include "kestrune/sweep_controller.h"

#include "settings/run_at_startup.h"
#include "settings/sweep_settings_store.h"

CSweepController::CSweepController(ISweepWindow& window, CToneGenerator& generator,
                                   IErrorReporter& reporter)
    : m_window(window), m_generator(generator), m_reporter(reporter) {}

// The form is filled and shown before OnStart, because OnStart reads the numbers back from the
// fields. Stored numbers thus pass the same validation as typed ones.
void CSweepController::InitialiseController() {
    SweepFormValues& form = m_window.FormValues();
    LoadSweepSettings(form.frequency1, form.frequency2, form.delay, form.step);
    form.runAtStartup = IsRunAtStartup() ? 1 : 0;
    m_window.UpdateData(FALSE);
    OnStart();
}

bool CSweepController::TakeFields() {
    if (!m_window.UpdateData(TRUE)) {
        return false;
    }
    SweepFormValues& form = m_window.FormValues();
    // A refusal here leaves the fields as the user typed them and the stored settings unchanged.
    if (!m_generator.ValidateAndSet(form.frequency1, form.frequency2, form.delay, form.step)) {
        return false;
    }
    // Shown again so that swapped frequencies appear in their fields.
    m_window.UpdateData(FALSE);
    SaveSweepSettings(m_reporter, form.frequency1, form.frequency2, form.delay, form.step);
    return true;
}

void CSweepController::OnStart() {
    if (!TakeFields()) {
        return;
    }
    // During a test the new numbers are already taken and saved, but StartSweep would cut off the
    // melody; OnStopTest starts the sweep later.
    if (!m_testing) {
        m_generator.StartSweep();
    }
    m_sweeping = true;
}

void CSweepController::OnStop() {
    if (!m_testing) {
        m_generator.Stop();
    }
    m_sweeping = false;
}

void CSweepController::OnTestSound() {
    // m_sweeping is left alone, so that OnStopTest knows whether a sweep is to come back.
    m_testing = true;
    m_generator.LoadMelody(kMelodyResourceId);
    m_generator.StartMelody();
}

void CSweepController::OnStopTest() {
    // Without this test, Stop Test would silence a running sweep.
    if (!m_testing) {
        return;
    }
    m_generator.Stop();
    // Cleared before OnStart is called, which would otherwise see a test in progress and skip
    // StartSweep.
    m_testing = false;
    if (m_sweeping) {
        OnStart();
    }
}

void CSweepController::OnSet() {
    if (!TakeFields()) {
        return;
    }
    // While sweeping, Start restarts the sweep with the new numbers (or keeps them for when
    // the melody stops), saving them a second time.
    if (m_sweeping) {
        OnStart();
    }
}

void CSweepController::OnDefaults() {
    SweepFormValues& form = m_window.FormValues();
    LoadDefaultSweepSettings(form.frequency1, form.frequency2, form.delay, form.step);
    // The defaults must be in the fields before OnSet, which reads the fields and would otherwise
    // take the old numbers again.
    m_window.UpdateData(FALSE);
    OnSet();
}

void CSweepController::OnRunAtStartup() {
    // A number field that cannot be read stops the reading before the check box, so the
    // previous run-at-startup value is applied: the result is deliberately not looked at.
    m_window.UpdateData(TRUE);
    SetRunAtStartup(m_reporter, m_window.FormValues().runAtStartup != 0);
    // The box shows what is stored, whatever was asked for: a refused change unticks it.
    m_window.ShowRunAtStartup(IsRunAtStartup());
}

void CSweepController::OnClose() {
    m_window.HideMainWindow();
}

void CSweepController::OnOpen() {
    m_window.ShowMainWindow();
}

void CSweepController::OnExit() {
    if (m_window.AskExitQuestion("Do you really want to exit program?", "Exit")) {
        m_window.DestroyMainWindow();
    }
}

void CSweepController::OnAbout() {
    m_window.RunAboutBox();
}

bool CSweepController::OnCommand(UINT commandId) {
    using Handler = void (CSweepController::*)();
    struct Route {
        UINT commandId;
        Handler handler;
    };
    static constexpr Route kRoutes[] = {
        {kStartCommand, &CSweepController::OnStart},
        {kStopCommand, &CSweepController::OnStop},
        {kTestSoundCommand, &CSweepController::OnTestSound},
        {kStopTestCommand, &CSweepController::OnStopTest},
        {kSetCommand, &CSweepController::OnSet},
        {kDefaultsCommand, &CSweepController::OnDefaults},
        {kRunAtStartupCommand, &CSweepController::OnRunAtStartup},
        {kCloseCommand, &CSweepController::OnClose},
        {kExitCommand, &CSweepController::OnExit},
        {kOpenCommand, &CSweepController::OnOpen},
        {kAboutCommand, &CSweepController::OnAbout},
        {kSystemAboutCommand, &CSweepController::OnAbout},
    };
    // Ids 16 and 57664 both lead to OnAbout, while an id without a route, such as 133, falls
    // through to false.
    for (const Route& route : kRoutes) {
        if (route.commandId == commandId) {
            (this->*route.handler)();
            return true;
        }
    }
    return false;
}

// The answer follows m_sweeping alone, so a test melody does not move the check mark: with a sweep
// wished for, 131 gives true and 132 gives false even while the melody plays.
std::optional<bool> CSweepController::MenuItemChecked(UINT commandId) const {
    if (commandId == kStartCommand) {
        return m_sweeping;
    }
    if (commandId == kStopCommand) {
        return !m_sweeping;
    }
    return std::nullopt;
}
