#pragma once

#include <optional>
#include <string>

// Where the store lives, taken afresh from the environment at every call so that a changed
// XDG_CONFIG_HOME takes effect at once. Empty when neither XDG_CONFIG_HOME nor a home folder
// is known.
std::optional<std::string> RegistryRootDirectory();
std::optional<std::string> AutostartDirectory();
