/*
 * Carries the sweep numbers between the program and the registry as decimal text. Saving makes
 * sure the keys exist, then writes each number on its own, so one failure does not stop the next.
 * Loading fills the caller's variables, then checks the set as a whole and may replace it with the
 * defaults. The parser has no failure result: text without digits gives 0, which that check then
 * catches.
 */
#include "settings/sweep_settings_store.h"

#include "platform/base/last_error.h"
#include "platform/registry/registry.h"
#include "settings/registry_access.h"
#include "settings/settings_keys.h"

#include <climits>
#include <string>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

int LeadingInteger(const char* text) {
    while (IsSpace(*text)) {
        ++text;
    }
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    // Wider than int, so that a number can pass the int limits before it is cut back.
    // "99999999999" grows to 9999999999, is past the limit and takes no more digits, and ends as
    // INT_MAX.
    long long magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Past this size the number is held at the limit, whatever digits follow.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1) {
            magnitude = magnitude * 10 + (*text - '0');
        }
    }
    long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

void EnsureSettingsKeys(IErrorReporter& reporter) {
    for (const char* key : {kCompanyKey, kSettingsKey}) {
        if (!CreateRegistryKey(HKEY_LOCAL_MACHINE, key)) {
            // The last error is read before the reporter is called, since showing a message may
            // change it.
            ExplainRegistryFailure("Cannot create key in registry", HKEY_LOCAL_MACHINE, key,
                                   nullptr, GetLastError());
            reporter.ReportError("Cannot create key in registry");
        }
    }
}

void SaveSweepSettings(IErrorReporter& reporter, int frequency1, int frequency2, int delay,
                       int step) {
    EnsureSettingsKeys(reporter);
    const std::pair<const char*, int> values[] = {{kFrequency1Value, frequency1},
                                                  {kFrequency2Value, frequency2},
                                                  {kDelayValue, delay},
                                                  {kStepValue, step}};
    for (const auto& [valueName, number] : values) {
        if (!WriteRegistryString(HKEY_LOCAL_MACHINE, kSettingsKey, valueName,
                                 std::to_string(number))) {
            std::string message = std::string("Error when saving ") + valueName;
            ExplainRegistryFailure(message.c_str(), HKEY_LOCAL_MACHINE, kSettingsKey, valueName,
                                   GetLastError());
            reporter.ReportError(message);
        }
    }
}

void LoadSweepSettings(int& frequency1, int& frequency2, int& delay, int& step) {
    // A value that cannot be read (missing, too long, not a file) stands for its own default
    // and leaves the others as stored: one lost value must not change the rest of the sweep.
    struct StoredNumber {
        const char* valueName;
        int fallback;
        // Refers to the caller's own variable, so the loop can assign through it although the
        // table is const.
        int& number;
    };
    const StoredNumber numbers[] = {{kFrequency1Value, kDefaultFrequency1, frequency1},
                                    {kFrequency2Value, kDefaultFrequency2, frequency2},
                                    {kDelayValue, kDefaultDelay, delay},
                                    {kStepValue, kDefaultStep, step}};
    for (const StoredNumber& entry : numbers) {
        std::string text;
        // Only a failed read takes the fallback. A Delay stored as "abc" is read successfully and
        // becomes 0, so the check below resets all four numbers; a missing Delay just becomes 500.
        entry.number = ReadRegistryString(HKEY_LOCAL_MACHINE, kSettingsKey, entry.valueName, text)
                           ? LeadingInteger(text.c_str())
                           : entry.fallback;
    }
    // A stored number below 1 is no sweep at all: the whole set goes back to the defaults.
    if (frequency1 < 1 || frequency2 < 1 || delay < 1 || step < 1) {
        LoadDefaultSweepSettings(frequency1, frequency2, delay, step);
    }
}

void LoadDefaultSweepSettings(int& frequency1, int& frequency2, int& delay, int& step) {
    frequency1 = kDefaultFrequency1;
    frequency2 = kDefaultFrequency2;
    delay = kDefaultDelay;
    step = kDefaultStep;
}
