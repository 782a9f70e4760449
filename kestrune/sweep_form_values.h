#pragma once

// The main window's form values, exchanged with its fields: the four sweep numbers with edits
// 1002 to 1005 and run-at-startup (0 or 1) with check box 1006. All start at 0.
struct SweepFormValues {
    int frequency1 = 0;
    int frequency2 = 0;
    int delay = 0;
    int step = 0;
    int runAtStartup = 0;
};
