#pragma once

#include <cstdio>
#include <string>

// The values the crash tests write, shared by the test and the writer program it kills.
inline constexpr int kCrashValueCount = 4;
inline const char* const kCrashValueNames[kCrashValueCount] = {"Frequency1", "Frequency2", "Delay",
                                                               "Step"};
inline constexpr const char* kCrashKey = "SOFTWARE\\Korvath\\Veltrane";

// Version n of value i: a header naming both, then a body whose length and filling both
// depend on them, so a torn or mixed file cannot pass for any version.
inline std::string CrashVersion(int value, long n) {
    std::string text = std::to_string(value) + ":" + std::to_string(n) + ":";
    std::size_t length = 1 + static_cast<std::size_t>((n * 7919 + value * 104729) % 40000);
    text.append(length, static_cast<char>('a' + (n + value) % 26));
    return text + "#";
}

inline bool IsCrashVersion(int value, const std::string& text) {
    long n = -1;
    int which = -1;
    if (std::sscanf(text.c_str(), "%d:%ld:", &which, &n) != 2 || which != value || n < 0) {
        return false;
    }
    return text == CrashVersion(value, n);
}
