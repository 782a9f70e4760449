#pragma once

#include "tone/error_reporter.h"

// The four sweep numbers kept between runs as decimal texts under the settings key, and their
// defaults. Saving reports each failure through the reporter with its own text; loading never
// reports anything.

inline constexpr int kDefaultFrequency1 = 16000;
inline constexpr int kDefaultFrequency2 = 20000;
inline constexpr int kDefaultDelay = 500;
inline constexpr int kDefaultStep = 10;

// Creates the company key and then the settings key, reporting "Cannot create key in registry"
// for each that fails; the second is tried even when the first failed.
void EnsureSettingsKeys(IErrorReporter& reporter);
// Writes Frequency1, Frequency2, Delay and Step in this order; every one is tried, and each
// failure reports "Error when saving " and the value's name.
void SaveSweepSettings(IErrorReporter& reporter, int frequency1, int frequency2, int delay,
                       int step);
// Reads the four numbers; one that cannot be read takes its own default. If any stored number
// is below 1, all four become the defaults. Numbers above the
// range of a sweep are kept as they are: starting the sweep refuses them.
void LoadSweepSettings(int& frequency1, int& frequency2, int& delay, int& step);
void LoadDefaultSweepSettings(int& frequency1, int& frequency2, int& delay, int& step);

// A leading decimal integer: optional white space, an optional sign, then digits up to the
// first other character; no digits gives 0. Numbers beyond an int are held at its limits.
int LeadingInteger(const char* text);
