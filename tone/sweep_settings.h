#pragma once

// The four numbers of a sweep, as the user edits them and as they are stored.
struct SweepSettings {
    int frequency1 = 0; // lower frequency, Hz
    int frequency2 = 0; // upper frequency, Hz
    int delay = 0;      // duration of every sweep tone, ms
    int step = 0;       // frequency increment, Hz

    bool operator==(const SweepSettings&) const = default;
};
