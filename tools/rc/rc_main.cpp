// veltrane_rc: compiles a resource script into a C++ source for the program.
//   veltrane_rc [-I folder]... -o output.cpp [--depfile output.d] script.rc
#include "tools/rc/compiled_resource.h"
#include "tools/rc/cpp_emitter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Returns 2 for a wrong command line, which a build can tell from the 1 of a failed compile or
// write.
int Usage() {
    std::fprintf(stderr,
                 "usage: veltrane_rc [-I folder]... -o output.cpp [--depfile file] script.rc\n");
    return 2;
}

// Writes only when the text changed, so that an unchanged script rebuilds nothing.
bool WriteIfChanged(const std::string& path, const std::string& text) {
    std::ifstream existing(path, std::ios::binary);
    if (existing) {
        std::ostringstream old;
        old << existing.rdbuf();
        if (old.str() == text) {
            return true;
        }
    }
    // The text goes to a neighbouring file that is then renamed over the target, so a write that
    // fails halfway leaves the earlier output whole.
    const std::string temporary = path + ".tmp";
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream file(temporary, std::ios::binary);
        file << text;
        // Flushing brings out errors of buffered writes while the old output is still in place.
        if (!file.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

std::string DepfileText(const std::string& output, const std::vector<std::string>& files) {
    auto escape = [](const std::string& path) {
        std::string out;
        for (char c : path) {
            if (c == ' ' || c == '#') {
                out += '\\';
            }
            out += c;
        }
        return out;
    };
    std::string text = escape(output) + ":";
    for (const std::string& file : files) {
        text += " \\\n  " + escape(std::filesystem::absolute(file).lexically_normal().string());
    }
    return text + "\n";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> includeDirs;
    std::string output, depfile, script;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag that comes last has no value; it fails this test and ends in the usage message.
        if ((arg == "-I" || arg == "-o" || arg == "--depfile") && i + 1 < argc) {
            // For -I, emplace_back adds an empty entry and returns a reference to it, so one
            // assignment serves all three flags.
            std::string value = argv[++i];
            (arg == "-I"   ? includeDirs.emplace_back()
             : arg == "-o" ? output
                           : depfile) = std::move(value);
        } else if (arg.rfind("-I", 0) == 0 && arg.size() > 2) {
            includeDirs.push_back(arg.substr(2));
        } else if (!arg.empty() && arg[0] != '-' && script.empty()) {
            // Only one script is taken; a second name falls through to the usage message.
            script = arg;
        } else {
            return Usage();
        }
    }
    if (output.empty() || script.empty()) {
        return Usage();
    }
    const CompileResult result = CompileScript(script, includeDirs);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    const std::string name = std::filesystem::path(script).filename().string();
    // The depfile is written only after the source was, so a failed source leaves the old depfile
    // alone.
    if (!WriteIfChanged(output, EmitResourceSource(result.resources, name)) ||
        (!depfile.empty() && !WriteIfChanged(depfile, DepfileText(output, result.files)))) {
        std::fprintf(stderr, "veltrane_rc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
