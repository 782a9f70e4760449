#pragma once

#include <string>

// A configuration folder of its own for one test: XDG_CONFIG_HOME points into a fresh
// temporary folder while the object lives, and the folder is removed afterwards, whatever
// permissions the test left on it.
class ScratchConfig {
public:
    // Under $TMPDIR (or /tmp), or under the given folder.
    ScratchConfig();
    explicit ScratchConfig(const std::string& base);
    ~ScratchConfig();
    ScratchConfig(const ScratchConfig&) = delete;
    ScratchConfig& operator=(const ScratchConfig&) = delete;

    const std::string& Top() const { return m_top; }
    const std::string& ConfigHome() const { return m_configHome; }
    std::string RegistryRoot() const { return m_configHome + "/veltrane/registry"; }
    std::string AutostartFolder() const { return m_configHome + "/autostart"; }

private:
    std::string m_top;
    std::string m_configHome;
    std::string m_savedConfigHome;
    bool m_hadConfigHome = false;
};

// Takes away the right to write everything below the path (folders 0555, files 0444).
void MakeReadOnly(const std::string& path);

// While it lives, the calling thread is held to file permissions even when it runs as root
// (the effective CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH are dropped and given back after),
// so tests of a store the user may not write mean the same under root as under a user.
class PermissionsHonoured {
public:
    PermissionsHonoured();
    ~PermissionsHonoured();
    PermissionsHonoured(const PermissionsHonoured&) = delete;
    PermissionsHonoured& operator=(const PermissionsHonoured&) = delete;

private:
    bool m_dropped = false;
    unsigned m_savedEffective[2] = {0, 0};
};

std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);
