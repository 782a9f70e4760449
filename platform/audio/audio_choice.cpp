/*
 * Turns the VELTRANE_AUDIO text into a choice of output and back again. Reading the environment
 * goes through the parser and falls back to a default-constructed choice, so callers always get a
 * usable one.
 */
#include "platform/audio/audio_choice.h"

#include <cstdlib>

std::optional<AudioChoice> ParseAudioChoice(std::string_view value) {
    using Kind = AudioChoice::Kind;
    if (value == "default") {
        return AudioChoice{Kind::Alsa, "default"};
    }
    if (value == "speaker") {
        return AudioChoice{Kind::Speaker, ""};
    }
    if (value == "null") {
        return AudioChoice{Kind::Null, ""};
    }
    // The size check refuses a bare "alsa:", which would name no device. "alsa:hw:1" gives the
    // target "hw:1", everything after the five-character prefix, further colons included.
    if (value.starts_with("alsa:") && value.size() > 5) {
        return AudioChoice{Kind::Alsa, std::string(value.substr(5))};
    }
    if (value.starts_with("wav:") && value.size() > 4) {
        return AudioChoice{Kind::Wav, std::string(value.substr(4))};
    }
    return std::nullopt;
}

AudioChoice AudioChoiceFromEnvironment(std::ostream& errors) {
    const char* value = std::getenv("VELTRANE_AUDIO");
    if (value == nullptr || *value == '\0') {
        return AudioChoice{};
    }
    std::optional<AudioChoice> choice = ParseAudioChoice(value);
    if (!choice) {
        errors << "veltrane: VELTRANE_AUDIO=\"" << value
               << "\" is not understood; it takes default, alsa:DEVICE, wav:PATH, speaker or "
                  "null. Using default.\n";
        return AudioChoice{};
    }
    return *choice;
}

std::string DescribeAudioChoice(const AudioChoice& choice) {
    switch (choice.kind) {
    case AudioChoice::Kind::Alsa:
        // "alsa:default" parses to the same choice as "default", so both are written back as
        // "default".
        return choice.target == "default" ? "default" : "alsa:" + choice.target;
    case AudioChoice::Kind::Wav:
        return "wav:" + choice.target;
    case AudioChoice::Kind::Speaker:
        return "speaker";
    case AudioChoice::Kind::Null:
        return "null";
    }
    return "default";
}
