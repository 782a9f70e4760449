/*
 * Redirects the process's XDG_CONFIG_HOME for a test and controls which permissions apply to the
 * files there. The environment is shared by the whole process, so ScratchConfig objects whose
 * lives overlap must end in reverse order, each putting back the value it found. Capabilities, by
 * contrast, change only for the calling thread, so PermissionsHonoured must be destroyed on the
 * thread that made it.
 */
#include "tests/platform/registry/scratch_config.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <linux/capability.h>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An unset, empty or relative TMPDIR gives /tmp, which keeps the configuration path absolute.
std::string TemporaryBase() {
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && base[0] == '/' ? base : "/tmp";
}

// Adds the owner's bits before listing, since a folder without read and search rights can't be
// walked: 0555 becomes 0755, 0444 becomes 0744. Links to folders aren't entered.
void MakeWritable(const fs::path& path) {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    if (fs::is_directory(path, ignored) && !fs::is_symlink(path, ignored)) {
        for (const auto& entry : fs::directory_iterator(path, ignored)) {
            MakeWritable(entry.path());
        }
    }
}

// Version 3 splits each set into two 32-bit words, so data must point to two elements.
bool CapabilityCall(bool set, __user_cap_data_struct* data) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

ScratchConfig::ScratchConfig() : ScratchConfig(TemporaryBase()) {}

ScratchConfig::ScratchConfig(const std::string& base) {
    std::string pattern = base + "/veltrane-test-XXXXXX";
    m_top = mkdtemp(pattern.data());
    m_configHome = m_top + "/config";
    fs::create_directories(m_configHome);
    if (const char* saved = std::getenv("XDG_CONFIG_HOME")) {
        m_hadConfigHome = true;
        m_savedConfigHome = saved;
    }
    setenv("XDG_CONFIG_HOME", m_configHome.c_str(), 1);
}

ScratchConfig::~ScratchConfig() {
    if (m_hadConfigHome) {
        setenv("XDG_CONFIG_HOME", m_savedConfigHome.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    MakeWritable(m_top);
    std::error_code ignored;
    fs::remove_all(m_top, ignored);
}

void MakeReadOnly(const std::string& path) {
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) {
        for (const auto& entry : fs::directory_iterator(path, ignored)) {
            MakeReadOnly(entry.path().string());
        }
        fs::permissions(path, fs::perms(0555), ignored);
    } else {
        fs::permissions(path, fs::perms(0444), ignored);
    }
}

PermissionsHonoured::PermissionsHonoured() {
    __user_cap_data_struct data[2]{};
    if (!CapabilityCall(false, data)) {
        return;
    }
    m_savedEffective[0] = data[0].effective;
    m_savedEffective[1] = data[1].effective;
    // Both capabilities have numbers below 32, hence the first word. The permitted set stays as it
    // was, which lets the destructor raise them again.
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    m_dropped = CapabilityCall(true, data);
}

PermissionsHonoured::~PermissionsHonoured() {
    __user_cap_data_struct data[2]{};
    if (m_dropped && CapabilityCall(false, data)) {
        data[0].effective = m_savedEffective[0];
        data[1].effective = m_savedEffective[1];
        CapabilityCall(true, data);
    }
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
