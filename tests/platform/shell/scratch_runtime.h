#pragma once

// A runtime folder of its own for the life of the object: XDG_RUNTIME_DIR names it, and both
// the folder and the variable's old value are back as they were afterwards. Cases that each
// hold one may run in parallel.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

class CScratchRuntime {
public:
    CScratchRuntime() {
        char pattern[] = "/tmp/veltrane-runtime-test-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            ADD_FAILURE() << "no scratch runtime folder";
            return;
        }
        m_folder = pattern;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_hadOld = old != nullptr;
        m_old = m_hadOld ? old : "";
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    }
    ~CScratchRuntime() {
        if (m_folder.empty()) {
            return;
        }
        if (m_hadOld) {
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CScratchRuntime(const CScratchRuntime&) = delete;
    CScratchRuntime& operator=(const CScratchRuntime&) = delete;

    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    std::string m_old;
    bool m_hadOld = false;
};
