/*
 * Builds two folder paths under the user's configuration home, which comes from XDG_CONFIG_HOME,
 * then HOME, then the password database, the first absolute path winning. Nothing is created or
 * checked on disk here.
 */
#include "platform/registry/registry_paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

// The XDG base directory rules: a relative XDG_CONFIG_HOME is invalid and ignored.
std::optional<std::string> ConfigHome() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {
        return std::string(configHome);
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.config";
    }
    // With HOME unset or relative, say HOME=tmp, the account's own entry can still give a home
    // folder.
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return std::string(entry->pw_dir) + "/.config";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> RegistryRootDirectory() {
    auto base = ConfigHome();
    if (!base) {
        return std::nullopt;
    }
    return *base + "/veltrane/registry";
}

std::optional<std::string> AutostartDirectory() {
    auto base = ConfigHome();
    if (!base) {
        return std::nullopt;
    }
    return *base + "/autostart";
}
