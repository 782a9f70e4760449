#pragma once

#include <string_view>

// Where the program keeps its state, all under HKEY_LOCAL_MACHINE.
inline constexpr std::string_view kCompanyName = "Korvath";
inline constexpr std::string_view kProductName = "Veltrane";
inline constexpr const char* kCompanyKey = "SOFTWARE\\Korvath";
inline constexpr const char* kSettingsKey = "SOFTWARE\\Korvath\\Veltrane";
inline constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValueName = "Veltrane Startup";

static_assert(std::string_view(kCompanyKey).substr(9) == kCompanyName);
static_assert(std::string_view(kSettingsKey).substr(0, 16) == kCompanyKey);
static_assert(std::string_view(kSettingsKey).substr(17) == kProductName);

// The sweep numbers' value names, in the order they are saved and loaded.
inline constexpr const char* kFrequency1Value = "Frequency1";
inline constexpr const char* kFrequency2Value = "Frequency2";
inline constexpr const char* kDelayValue = "Delay";
inline constexpr const char* kStepValue = "Step";
