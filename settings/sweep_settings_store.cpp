#include "settings/sweep_settings_store.h"

#include "platform/registry/registry.h"
#include "settings/registry_access.h"
#include "settings/settings_keys.h"

#include <climits>
#include <string>

namespace {

struct NamedNumber {
    const char* valueName;
    int& number;
};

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
            reporter.ReportError(std::string("Error when saving ") + valueName);
        }
    }
}

void LoadSweepSettings(int& frequency1, int& frequency2, int& delay, int& step) {
    // One text serves all four reads, so a value that cannot be read repeats the number read
    // before it; for Frequency1 that is the empty text, 0, which brings back the defaults.
    std::string text;
    const NamedNumber numbers[] = {{kFrequency1Value, frequency1},
                                   {kFrequency2Value, frequency2},
                                   {kDelayValue, delay},
                                   {kStepValue, step}};
    for (const NamedNumber& entry : numbers) {
        ReadRegistryString(HKEY_LOCAL_MACHINE, kSettingsKey, entry.valueName, text);
        entry.number = LeadingInteger(text.c_str());
    }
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
