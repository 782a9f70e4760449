#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// Where tones go, as VELTRANE_AUDIO names it:
//   default        the desktop's sound through ALSA's default device (the default)
//   alsa:DEVICE    a named ALSA device
//   wav:PATH       a 16-bit mono WAV file at 48000 Hz, written in real time
//   speaker        the PC speaker
//   null           nowhere, still in real time
struct AudioChoice {
    enum class Kind { Alsa, Wav, Speaker, Null };
    Kind kind = Kind::Alsa;
    std::string target = "default"; // the ALSA device or the WAV file's path

    bool operator==(const AudioChoice&) const = default;
};

// Null for a value that is none of the accepted forms.
std::optional<AudioChoice> ParseAudioChoice(std::string_view value);

// VELTRANE_AUDIO's choice; unset or empty is the default. A value not understood is one line on
// `errors` listing the accepted forms, and the default.
AudioChoice AudioChoiceFromEnvironment(std::ostream& errors);

// The choice written back the way VELTRANE_AUDIO takes it.
std::string DescribeAudioChoice(const AudioChoice& choice);
