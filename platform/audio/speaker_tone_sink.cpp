/*
 * Sounds tones by writing events to an input device. Open looks for a device that can be written
 * and hands its descriptor to the sink, which owns it until destruction. Beep starts the tone,
 * waits out its duration and silences it, while a silence request from another thread ends that
 * wait through m_cut.
 */
#include "platform/audio/speaker_tone_sink.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* kSpeakerPath = "/dev/input/by-path/platform-pcspkr-event-spkr";

// Asks the driver for its bitmap of sound events, one bit per code rounded up to whole bytes.
// SND_TONE is 2, so its answer is bit 2 of byte 0.
bool CanSoundTones(int fd) {
    std::array<unsigned char, (SND_MAX + 8) / 8> bits{};
    if (ioctl(fd, EVIOCGBIT(EV_SND, bits.size()), bits.data()) < 0) {
        return false;
    }
    return (bits[SND_TONE / 8] & (1u << (SND_TONE % 8))) != 0;
}

// The speaker's usual name first, then any event device that makes tones.
int OpenSpeaker(std::string& error) {
    int fd = open(kSpeakerPath, O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        return fd;
    }
    error = std::string(kSpeakerPath) + ": " + std::generic_category().message(errno);
    for (int i = 0; i < 64; ++i) {
        std::string path = "/dev/input/event" + std::to_string(i);
        fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        if (CanSoundTones(fd)) {
            return fd;
        }
        // Other input devices, such as keyboards, are closed again so that the search holds no
        // descriptors it will not use.
        close(fd);
    }
    return -1;
}

} // namespace

std::unique_ptr<SpeakerToneSink> SpeakerToneSink::Open(std::string& error) {
    int fd = OpenSpeaker(error);
    if (fd < 0) {
        return nullptr;
    }
    return std::unique_ptr<SpeakerToneSink>(new SpeakerToneSink(fd));
}

SpeakerToneSink::~SpeakerToneSink() {
    // A started tone lasts until a 0 event, so it is silenced while the descriptor is still open.
    Sound(0);
    close(m_fd);
}

bool SpeakerToneSink::Sound(unsigned frequency) {
    input_event event{};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = static_cast<int>(frequency);
    return write(m_fd, &event, sizeof(event)) == static_cast<ssize_t>(sizeof(event));
}

bool SpeakerToneSink::Beep(unsigned frequency, unsigned duration) {
    if (frequency == 0 && duration == 0) {
        // Silence first, then wake the tone's wait: the wait's own silence comes after.
        Sound(0);
        m_cut.Cut();
        return true;
    }
    if (duration == 0) {
        return true;
    }
    // Noted before the tone starts, so a cut landing between Sound and WaitFor still ends the wait
    // at once.
    std::uint64_t begun = m_cut.Begin();
    // Frequency 0 with a duration is a rest: nothing needs starting, but its time passes. A failed
    // write also waits, so the caller keeps its pace.
    bool sounded = frequency == 0 || Sound(frequency);
    m_cut.WaitFor(std::chrono::milliseconds(duration), begun);
    Sound(0);
    return sounded;
}
