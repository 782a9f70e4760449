#pragma once

#include "platform/audio/audio_choice.h"
#include "platform/audio/tone_sink.h"

#include <memory>
#include <ostream>
#include <string>

// Opens the sink the choice names; null, with the reason in `error`, when its device or file
// cannot be opened.
std::unique_ptr<IToneSink> OpenToneSink(const AudioChoice& choice, std::string& error);

// The sink VELTRANE_AUDIO chooses. One that cannot be opened is said once on `errors`, naming
// VELTRANE_AUDIO, and a silent sink that keeps real time takes its place.
std::unique_ptr<IToneSink> CreateToneSink(std::ostream& errors);
