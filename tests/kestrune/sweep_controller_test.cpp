/*
 * Drives the controller without a real window: a rig supplies a form whose fields and answers the
 * tests set directly, a sink that records the tones, a list of the messages shown and a scratch
 * place for settings. The tests follow the numbers from the store into the fields at launch, and
 * from the fields back to the store and into the sweep on Start, Set, Stop Test and Defaults. They
 * also cover refused fields, the startup entry, failing saves and the window commands. Where a
 * test judges a restart, it clears the sink just before the command, so that earlier tones are not
 * mistaken for new ones.
 */
#include "settings/run_at_startup.h"
#include "settings/sweep_settings_store.h"
#include "tests/kestrune/controller_rig.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Call = RecordingSink::Call;
using Controller = CSweepController;
using Texts = std::vector<std::string>;

const SweepSettings kDefaults{16000, 20000, 500, 10};

// The order is that of the form's fields: both frequencies, delay, step. Index 1 is therefore the
// second frequency and index 2 the delay in the tests below.
std::array<std::string, 4> Shown(SweepSettings numbers) {
    return {std::to_string(numbers.frequency1), std::to_string(numbers.frequency2),
            std::to_string(numbers.delay), std::to_string(numbers.step)};
}

TEST(SweepController, ALaunchWithNoSettingsShowsPlaysAndSavesTheDefaults) {
    ControllerRig rig;
    rig.controller.InitialiseController();
    EXPECT_EQ(rig.form.m_fields, Shown(kDefaults));
    EXPECT_EQ(rig.form.m_checkBox, 0);
    EXPECT_EQ(Heard(rig.SettledTones()), Heard(SweepStart(kDefaults)));
    // Launching also saves: the store held nothing before, and holds the defaults after.
    EXPECT_EQ(rig.Stored(), kDefaults);
    EXPECT_TRUE(rig.controller.IsSweeping());
    EXPECT_FALSE(rig.controller.IsTesting());
    EXPECT_EQ(rig.controller.MenuItemChecked(Controller::kStartCommand), true);
    EXPECT_EQ(rig.controller.MenuItemChecked(Controller::kStopCommand), false);
    // nullopt and not false: Test Sound is not an item that carries a check mark, even while no
    // test is running.
    EXPECT_EQ(rig.controller.MenuItemChecked(Controller::kTestSoundCommand), std::nullopt);
    EXPECT_TRUE(rig.messages.Take().empty());
}

TEST(SweepController, ALaunchShowsTheStoredNumbersAndTheRunAtStartupEntry) {
    ControllerRig rig;
    // Stored the wrong way round on purpose. The launch puts the lower frequency first in the
    // fields, in the sweep and in the store, so 20000 and 18000 come back as 18000 and 20000.
    SaveSweepSettings(rig.messages, 20000, 18000, 100, 50);
    SetRunAtStartup(rig.messages, true);
    rig.controller.InitialiseController();
    EXPECT_EQ(rig.form.m_checkBox, 1);
    EXPECT_EQ(rig.form.m_fields, Shown({18000, 20000, 100, 50}));
    EXPECT_EQ(Heard(rig.SettledTones()), Heard(SweepStart({18000, 20000, 100, 50})));
    EXPECT_EQ(rig.Stored(), (SweepSettings{18000, 20000, 100, 50}));
}

// 40000 lies above the limit of 32767. The launch shows the stored numbers all the same, reports
// them once, plays nothing and leaves the store as it was.
TEST(SweepController, StoredNumbersOutOfRangeAreRefusedAtLaunchAndNothingIsSaved) {
    ControllerRig rig;
    SaveSweepSettings(rig.messages, 16000, 40000, 500, 10);
    rig.controller.InitialiseController();
    EXPECT_EQ(rig.messages.Take(), Texts{"Frequency must range from 0 to 32767"});
    EXPECT_TRUE(rig.CallsAfterAPause().empty());
    EXPECT_EQ(rig.Stored(), (SweepSettings{16000, 40000, 500, 10}));
    // The sweeping flag is on although nothing sounds. It is what makes Set below start the sweep
    // once the field is corrected.
    EXPECT_TRUE(rig.controller.IsSweeping());
    EXPECT_EQ(rig.form.m_fields, Shown({16000, 40000, 500, 10}));

    // Set tries Start again once the number is fixed.
    rig.form.m_fields[1] = "19000";
    rig.controller.OnSet();
    EXPECT_EQ(Heard(rig.SettledTones()), Heard(SweepStart({16000, 19000, 500, 10})));
    EXPECT_EQ(rig.Stored(), (SweepSettings{16000, 19000, 500, 10}));
    EXPECT_TRUE(rig.messages.Take().empty());
}

// Here the typed numbers are the defaults swapped, so the fields and the store end where they
// began. The restart shows in the tones recorded since the sink was cleared.
TEST(SweepController, SwappedFrequenciesAreShownAndSavedInOrderAndTheSweepRestarts) {
    ControllerRig rig;
    rig.controller.InitialiseController();
    rig.SettledTones();
    rig.sink.Clear();
    rig.form.Type("20000", "16000", "500", "10");
    ASSERT_TRUE(rig.controller.OnCommand(Controller::kSetCommand));
    EXPECT_EQ(rig.form.m_fields, Shown(kDefaults));
    EXPECT_EQ(rig.Stored(), kDefaults);
    EXPECT_EQ(Heard(rig.SettledTones()), Heard(SweepStart(kDefaults)));
    EXPECT_TRUE(rig.messages.Take().empty());
}

// Stop during the test melody makes no call to the sink; it only clears the sweeping flag. Stop
// Test then finds no sweep to return to and ends in silence.
TEST(SweepController, TestSoundThenStopThenStopTestEndsInSilence) {
    ControllerRig rig;
    rig.controller.InitialiseController();
    rig.SettledTones();
    rig.sink.Clear();
    rig.controller.OnTestSound();
    EXPECT_EQ(Heard({rig.SettledTones().front()}), Heard({{1318, 600, 0}}));
    rig.sink.Clear();
    rig.controller.OnStop();
    EXPECT_TRUE(rig.CallsAfterAPause().empty());
    rig.controller.OnStopTest();
    EXPECT_TRUE(OnlySilence(rig.CallsAfterAPause()));
    EXPECT_FALSE(rig.controller.IsSweeping());
    EXPECT_FALSE(rig.controller.IsTesting());
}

TEST(SweepController, TestSoundWhileSweepingThenStopTestRestartsFromTheFields) {
    ControllerRig rig;
    rig.controller.InitialiseController();
    rig.SettledTones();
    rig.controller.OnTestSound();
    // Typed while the melody plays and never confirmed with Set. Stop Test reads the fields anew,
    // so the sweep starts from these numbers instead of resuming the old one, and they are saved
    // as well.
    rig.form.Type("18000", "18100", "40", "20");
    rig.sink.Clear();
    rig.controller.OnStopTest();
    EXPECT_EQ(Heard(rig.SettledTones()), Heard(SweepStart({18000, 18100, 40, 20})));
    EXPECT_EQ(rig.Stored(), (SweepSettings{18000, 18100, 40, 20}));
}

TEST(SweepController, DefaultsWhileSilentShowAndSaveThemAndStartNothing) {
    ControllerRig rig;
    SaveSweepSettings(rig.messages, 17000, 19000, 250, 5);
    rig.controller.InitialiseController();
    rig.controller.OnStop();
    rig.sink.Clear();
    // The last field holds no number, yet no message follows: Defaults overwrites the fields
    // without reading them first.
    rig.form.Type("1", "2", "3", "oops");
    ASSERT_TRUE(rig.controller.OnCommand(Controller::kDefaultsCommand));
    EXPECT_EQ(rig.form.m_fields, Shown(kDefaults));
    EXPECT_EQ(rig.Stored(), kDefaults);
    EXPECT_TRUE(rig.CallsAfterAPause().empty());
    EXPECT_FALSE(rig.controller.IsSweeping());
    EXPECT_TRUE(rig.messages.Take().empty());
}

// What a user can type into the four fields, and the one message each brings. Start and Set
// save and restart nothing when a field is refused.
TEST(SweepController, BadFieldsStopStartAndSetWithTheirOneMessage) {
    struct Case {
        std::array<std::string, 4> typed;
        const char* message;
        int focused; // the field the framework focused, 0 when none
    };
    // A field that is not an integer is reported before any range is checked, as the row with
    // 40000 and x shows. The text with a zero byte is given its length of 3, or it would end after
    // the 1, and its literal is split so that the following 0 is not read as part of the escape.
    const Case cases[] = {
        {{"abc", "20000", "500", "10"}, "Please enter an integer.", 1002},
        {{"40000", "x", "500", "10"}, "Please enter an integer.", 1003},
        {{"16000", "20000", "5 00", "10"}, "Please enter an integer.", 1004},
        {{"16000", "20000", "500", "99999999999"}, "Please enter an integer.", 1005},
        {{"16000", "20000", "500",
          std::string("1\0"
                      "0",
                      3)},
         "Please enter an integer.",
         1005},
        {{"16000", "20000", "500", "\x01\xff"}, "Please enter an integer.", 1005},
        {{"16000", "20000", "500", ""}, "Please enter an integer.", 1005},
        {{"-1", "20000", "500", "10"}, "Frequency must range from 0 to 32767", 0},
        {{"16000", "2147483647", "500", "10"}, "Frequency must range from 0 to 32767", 0},
        {{"16000", "20000", "40000", "10"}, "Delay must range from 0 to 32767", 0},
        {{"16000", "20000", "500", "-10"}, "Step must range from 0 to 32767", 0},
    };
    // Both commands read the fields in the same way, so the whole table runs for each. A new rig
    // per case keeps one refusal from affecting the next.
    for (UINT command : {Controller::kStartCommand, Controller::kSetCommand}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed[0] + "|" + c.typed[1] + "|" + c.typed[2] + "|" + c.typed[3]);
            ControllerRig rig;
            rig.controller.InitialiseController();
            rig.controller.OnStop();
            // Drops the calls of the launch and of Stop, so that the pause at the end can show
            // that the refused command itself made none.
            rig.sink.Clear();
            rig.form.Type(c.typed[0], c.typed[1], c.typed[2], c.typed[3]);
            rig.controller.OnCommand(command);
            // The whole list is compared, so a second message for the same input would fail as
            // well.
            EXPECT_EQ(rig.messages.Take(), Texts{c.message});
            EXPECT_EQ(rig.form.m_focusedField, c.focused);
            EXPECT_EQ(rig.Stored(), kDefaults);
            EXPECT_FALSE(rig.controller.IsSweeping());
            EXPECT_TRUE(rig.CallsAfterAPause().empty());
        }
    }
    // Spaces and signs around a good number are fine.
    ControllerRig rig;
    rig.controller.InitialiseController();
    rig.form.Type(" 17000", "+19000 ", "250", "5");
    rig.controller.OnStart();
    EXPECT_TRUE(rig.messages.Take().empty());
    EXPECT_EQ(rig.Stored(), (SweepSettings{17000, 19000, 250, 5}));
}

// The command reads the four number fields together with the check box, so a bad number stops a
// change of the startup entry that has nothing to do with it.
TEST(SweepController, RunAtStartupFollowsTheCheckBoxUnlessAFieldStopsTheReading) {
    ControllerRig rig;
    rig.controller.InitialiseController();
    rig.form.m_checkBox = 1;
    ASSERT_TRUE(rig.controller.OnCommand(Controller::kRunAtStartupCommand));
    EXPECT_TRUE(IsRunAtStartup());
    EXPECT_TRUE(fs::exists(rig.scratch.AutostartFolder() + "/veltrane-startup.desktop"));

    rig.form.m_checkBox = 0;
    rig.form.m_fields[2] = "slow";
    rig.controller.OnRunAtStartup();
    EXPECT_EQ(rig.messages.Take(), Texts{"Please enter an integer."});
    EXPECT_TRUE(IsRunAtStartup());
    // The box goes back to what is stored, and the typed field is left as it was.
    EXPECT_EQ(rig.form.m_checkBox, 1);
    EXPECT_EQ(rig.form.m_fields[2], "slow");

    rig.form.m_fields[2] = "500";
    rig.form.m_checkBox = 0;
    rig.controller.OnRunAtStartup();
    EXPECT_FALSE(IsRunAtStartup());
    // Switching off an entry that is already gone raises no message.
    rig.controller.OnRunAtStartup();
    EXPECT_TRUE(rig.messages.Take().empty());
}

TEST(SweepController, ASaveThatFailsIsReportedAndTheSweepStartsAnyway) {
    ControllerRig rig;
    MakeReadOnly(rig.scratch.ConfigHome());
    PermissionsHonoured honoured;
    rig.controller.InitialiseController();
    // The order is part of the check: two messages about keys, then one for each of the four
    // numbers. A failed value does not end the saving of those after it.
    EXPECT_EQ(rig.messages.Take(),
              (Texts{"Cannot create key in registry", "Cannot create key in registry",
                     "Error when saving Frequency1", "Error when saving Frequency2",
                     "Error when saving Delay", "Error when saving Step"}));
    EXPECT_EQ(Heard(rig.SettledTones()), Heard(SweepStart(kDefaults)));

    rig.form.m_checkBox = 1;
    rig.controller.OnRunAtStartup();
    EXPECT_EQ(rig.messages.Take(),
              (Texts{"Cannot create key in registry", "Cannot create key in registry",
                     "Cannot set program run on startup"}));
    // The box shows what is stored: nothing was, so it is unticked again.
    EXPECT_EQ(rig.form.m_checkBox, 0);
    // The value the form holds for the box is taken back too, not just the mark on the screen.
    EXPECT_EQ(rig.form.FormValues().runAtStartup, 0);
}

TEST(SweepController, WindowCommandsHideShowAskAndClose) {
    ControllerRig rig;
    rig.controller.InitialiseController();
    rig.SettledTones();
    rig.sink.Clear();

    // Close only hides the window; the sweep goes on and the sink gets no call.
    ASSERT_TRUE(rig.controller.OnCommand(Controller::kCloseCommand));
    EXPECT_FALSE(rig.form.m_visible);
    EXPECT_TRUE(rig.CallsAfterAPause().empty());
    ASSERT_TRUE(rig.controller.OnCommand(Controller::kOpenCommand));
    EXPECT_TRUE(rig.form.m_visible);
    EXPECT_EQ(rig.form.m_broughtForward, 1);

    // With the answer No, Exit must change nothing: the window lives, the flag stays and the sound
    // is not touched. The same question is put again on the second try.
    rig.form.m_answerNo = true;
    ASSERT_TRUE(rig.controller.OnCommand(Controller::kExitCommand));
    EXPECT_FALSE(rig.form.m_destroyed);
    EXPECT_TRUE(rig.controller.IsSweeping());
    EXPECT_TRUE(rig.CallsAfterAPause().empty());
    rig.form.m_answerNo = false;
    rig.controller.OnExit();
    EXPECT_TRUE(rig.form.m_destroyed);
    using Question = std::pair<std::string, std::string>;
    EXPECT_EQ(rig.form.m_questions,
              (std::vector<Question>{{"Do you really want to exit program?", "Exit"},
                                     {"Do you really want to exit program?", "Exit"}}));

    ASSERT_TRUE(rig.controller.OnCommand(Controller::kAboutCommand));
    ASSERT_TRUE(rig.controller.OnCommand(Controller::kSystemAboutCommand));
    EXPECT_EQ(rig.form.m_aboutRuns, 2);
    // 133 is the details button, which concerns only the window's size. The controller answers
    // false to say that the command is not its own.
    EXPECT_FALSE(rig.controller.OnCommand(133));
    EXPECT_TRUE(rig.messages.Take().empty());
}

} // namespace
