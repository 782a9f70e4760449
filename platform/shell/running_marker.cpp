#include "platform/shell/running_marker.h"

#include "platform/base/error_codes.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Room for the ".lock" suffix inside one file name of the usual 255 bytes.
constexpr std::size_t kMaxEncodedName = 250;
constexpr const char* kSuffix = ".lock";

bool KeptAsIs(unsigned char c, bool first) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return c == '-' || c == '_' || (c == '.' && !first);
}

std::optional<std::string> AbsoluteVariable(const char* name) {
    // A relative folder is as good as none: the XDG rules ask for absolute paths.
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] == '/') {
        return std::string(value);
    }
    return std::nullopt;
}

std::optional<std::string> CacheHome() {
    if (auto cache = AbsoluteVariable("XDG_CACHE_HOME")) {
        return cache;
    }
    if (auto home = AbsoluteVariable("HOME")) {
        return *home + "/.cache";
    }
    const passwd* entry = getpwuid(geteuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return std::string(entry->pw_dir) + "/.cache";
    }
    return std::nullopt;
}

bool IsPrivateFolderOfOurs(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// The folders a marker may live in, in the order every copy tries them: the runtime folder's
// own, when that folder is the user's and closed to others as it should be, then one under the
// user's cache folder. Never a shared place such as /tmp, where another user could make the
// folder first.
std::vector<std::string> CandidateFolders() {
    std::vector<std::string> folders;
    if (auto runtime = AbsoluteVariable("XDG_RUNTIME_DIR")) {
        struct stat info {};
        if (stat(runtime->c_str(), &info) == 0 && IsPrivateFolderOfOurs(info)) {
            folders.push_back(*runtime + "/veltrane");
        }
    }
    if (auto cache = CacheHome()) {
        folders.push_back(*cache + "/veltrane");
    }
    return folders;
}

// Creates the folders above the path that are missing, closed to others.
void MakeParents(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        return;
    }
    std::string parent = path.substr(0, slash);
    struct stat info {};
    if (stat(parent.c_str(), &info) == 0) {
        return;
    }
    MakeParents(parent);
    mkdir(parent.c_str(), 0700);
}

// Opens the marker folder, creating it private to the user. It must be a real folder (no
// symlink) owned by us; a folder of ours that others can enter is closed to them before use.
int OpenMarkerFolder(const std::string& folder, DWORD& error) {
    MakeParents(folder);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
        return -1;
    }
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = ERROR_ACCESS_DENIED;
        return -1;
    }
    struct stat info {};
    bool ours = fstat(fd, &info) == 0 && info.st_uid == geteuid();
    if (ours && (info.st_mode & 077) != 0) {
        ours = fchmod(fd, 0700) == 0;
    }
    if (!ours) {
        close(fd);
        error = ERROR_ACCESS_DENIED;
        return -1;
    }
    return fd;
}

// Opens the marker file in the folder without waiting on it; only a regular file will do.
int OpenMarkerFile(int folder, const std::string& fileName) {
    int fd = openat(folder, fileName.c_str(),
                    O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    struct stat info {};
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

CRunningMarker::~CRunningMarker() {
    Release();
}

CRunningMarker::CRunningMarker(CRunningMarker&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(other.m_error) {}

CRunningMarker& CRunningMarker::operator=(CRunningMarker&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
    }
    return *this;
}

std::string CRunningMarker::FileNameFor(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return {};
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char* p = name; *p != '\0'; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (KeptAsIs(c, p == name)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
        if (encoded.size() > kMaxEncodedName) {
            return {};
        }
    }
    return encoded + kSuffix;
}

std::string CRunningMarker::MarkerFolder(DWORD& error) {
    error = ERROR_PATH_NOT_FOUND;
    for (const std::string& folder : CandidateFolders()) {
        int fd = OpenMarkerFolder(folder, error);
        if (fd >= 0) {
            close(fd);
            return folder;
        }
    }
    return {};
}

CRunningMarker::Result CRunningMarker::Acquire(const char* name) {
    Release();
    std::string fileName = FileNameFor(name);
    if (fileName.empty()) {
        m_error = ERROR_INVALID_NAME;
        return Result::Failed;
    }
    // A folder, or a marker file in it, that cannot be used sends every copy on to the next
    // folder alike, so copies still meet in one place.
    m_error = ERROR_PATH_NOT_FOUND;
    for (const std::string& candidate : CandidateFolders()) {
        int folder = OpenMarkerFolder(candidate, m_error);
        if (folder < 0) {
            continue;
        }
        int fd = OpenMarkerFile(folder, fileName);
        close(folder);
        if (fd < 0) {
            m_error = ERROR_ACCESS_DENIED;
            continue;
        }
        int locked;
        do {
            locked = flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            bool held = errno == EWOULDBLOCK;
            close(fd);
            if (held) {
                m_error = ERROR_ALREADY_EXISTS;
                return Result::AlreadyExists;
            }
            m_error = ERROR_ACCESS_DENIED;
            continue;
        }
        m_fd = fd;
        m_error = 0;
        return Result::Acquired;
    }
    return Result::Failed;
}

void CRunningMarker::Release() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}
