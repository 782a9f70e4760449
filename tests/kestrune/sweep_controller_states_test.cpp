/*
 * Runs the four sound commands in each of the four states of the sweeping and testing flags,
 * sixteen cells in one table. For each cell a new rig is launched and brought into the state, new
 * numbers are typed, the recording sink is cleared and the command is sent; then the sound, the
 * flags, the stored settings and the menu marks are compared with the row. The sink must be
 * cleared after the state is reached, or calls left from the launch would count as the command's
 * own.
 */
#include "tests/kestrune/controller_rig.h"

#include <gtest/gtest.h>

namespace {

using Call = RecordingSink::Call;
using Controller = CSweepController;

// Nothing means the command made no call to the sink at all; SilenceOnly means calls came, but
// none with a tone.
enum class Sound { Nothing, SilenceOnly, SweepFromFields, MelodyFromStart };

// One row of the table: the state before, the command, and what must hold after it. With
// fieldsSaved false the store must still hold the numbers saved at launch.
struct Cell {
    bool sweeping;
    bool testing;
    UINT command;
    Sound sound;
    bool sweepingAfter;
    bool testingAfter;
    bool fieldsSaved;
};

const char* CommandName(UINT command) {
    switch (command) {
    case Controller::kStartCommand:
        return "Start";
    case Controller::kStopCommand:
        return "Stop";
    case Controller::kTestSoundCommand:
        return "Test Sound";
    default:
        return "Stop Test";
    }
}

// Brings a freshly launched controller into the state, each pattern settled.
void EnterState(ControllerRig& rig, bool sweeping, bool testing) {
    // A launch always starts the sweep here, so the states without it are reached by stopping.
    // Test Sound comes before Stop because Stop during a test only clears the sweeping flag and
    // lets the melody play on.
    rig.controller.InitialiseController();
    rig.SettledTones();
    if (testing) {
        rig.sink.Clear();
        rig.controller.OnTestSound();
        rig.SettledTones();
    }
    if (!sweeping) {
        rig.controller.OnStop();
    }
    ASSERT_EQ(rig.controller.IsSweeping(), sweeping);
    ASSERT_EQ(rig.controller.IsTesting(), testing);
}

void CheckSound(ControllerRig& rig, Sound sound) {
    // Has to equal the numbers the test types into the form, since a sweep from the fields is
    // judged against it.
    const SweepSettings typed{17000, 19000, 250, 5};
    switch (sound) {
    case Sound::Nothing:
        EXPECT_TRUE(rig.CallsAfterAPause().empty());
        break;
    case Sound::SilenceOnly:
        EXPECT_TRUE(OnlySilence(rig.CallsAfterAPause()));
        break;
    case Sound::SweepFromFields: {
        auto tones = rig.SettledTones();
        ASSERT_FALSE(rig.sink.Calls().empty());
        // The first call must be silence: the old sound is cut before the new one begins.
        EXPECT_TRUE(IsSilence(rig.sink.Calls().front()));
        // More tones may have been recorded by now than the comparison covers, so the list is cut
        // to its settled length.
        tones.resize(ControllerRig::kSettled);
        EXPECT_EQ(Heard(tones), Heard(SweepStart(typed)));
        break;
    }
    case Sound::MelodyFromStart: {
        auto tones = rig.SettledTones();
        EXPECT_TRUE(IsSilence(rig.sink.Calls().front()));
        EXPECT_EQ(Heard({tones.front()}), Heard({{1318, 600, 0}}));
        break;
    }
    }
}

// "How the two patterns combine": every command in every state of the two flags.
TEST(SweepControllerStates, EveryCommandInEveryStateOfTheTwoFlags) {
    using enum Sound;
    // While testing, Start and Stop change only the flag, and Start also saves; the sound waits
    // for Stop Test. That command then restarts the sweep from the fields, saving them, or falls
    // silent, depending on the flag.
    const Cell cells[] = {
        // sweeping, not testing: the sweep plays
        {true, false, Controller::kStartCommand, SweepFromFields, true, false, true},
        {true, false, Controller::kStopCommand, SilenceOnly, false, false, false},
        {true, false, Controller::kTestSoundCommand, MelodyFromStart, true, true, false},
        {true, false, Controller::kStopTestCommand, Nothing, true, false, false},
        // not sweeping, not testing: silent
        {false, false, Controller::kStartCommand, SweepFromFields, true, false, true},
        {false, false, Controller::kStopCommand, SilenceOnly, false, false, false},
        {false, false, Controller::kTestSoundCommand, MelodyFromStart, false, true, false},
        {false, false, Controller::kStopTestCommand, Nothing, false, false, false},
        // sweeping, testing: the melody plays
        {true, true, Controller::kStartCommand, Nothing, true, true, true},
        {true, true, Controller::kStopCommand, Nothing, false, true, false},
        {true, true, Controller::kTestSoundCommand, MelodyFromStart, true, true, false},
        {true, true, Controller::kStopTestCommand, SweepFromFields, true, false, true},
        // not sweeping, testing: the melody plays
        {false, true, Controller::kStartCommand, Nothing, true, true, true},
        {false, true, Controller::kStopCommand, Nothing, false, true, false},
        {false, true, Controller::kTestSoundCommand, MelodyFromStart, false, true, false},
        {false, true, Controller::kStopTestCommand, SilenceOnly, false, false, false},
    };
    const SweepSettings launched{16000, 20000, 500, 10};
    const SweepSettings typed{17000, 19000, 250, 5};
    for (const Cell& cell : cells) {
        SCOPED_TRACE(std::string(cell.sweeping ? "sweeping" : "not sweeping") + ", " +
                     (cell.testing ? "testing" : "not testing") + ": " + CommandName(cell.command));
        ControllerRig rig;
        EnterState(rig, cell.sweeping, cell.testing);
        // Typed after the state is reached, so the store keeps the launch numbers unless the
        // command itself saves.
        rig.form.Type("17000", "19000", "250", "5");
        rig.sink.Clear();

        ASSERT_TRUE(rig.controller.OnCommand(cell.command));

        CheckSound(rig, cell.sound);
        EXPECT_EQ(rig.controller.IsSweeping(), cell.sweepingAfter);
        EXPECT_EQ(rig.controller.IsTesting(), cell.testingAfter);
        EXPECT_EQ(rig.Stored(), cell.fieldsSaved ? typed : launched);
        // The marks follow the sweeping flag alone, so Start stays checked while the melody plays
        // over a sweep.
        EXPECT_EQ(rig.controller.MenuItemChecked(Controller::kStartCommand), cell.sweepingAfter);
        EXPECT_EQ(rig.controller.MenuItemChecked(Controller::kStopCommand), !cell.sweepingAfter);
        EXPECT_TRUE(rig.messages.Take().empty());
    }
}

} // namespace
