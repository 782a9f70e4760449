#include "platform/shell/running_marker.h"

#include "platform/base/error_codes.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

std::string FolderPath() {
    // A relative runtime folder is as good as none: the XDG rules ask for an absolute path.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return std::string(runtime) + "/veltrane";
    }
    return "/tmp/veltrane-" + std::to_string(geteuid());
}

// Opens the marker folder, creating it private to the user. The folder in /tmp could have been
// made by someone else first, so it must be a real folder (no symlink) owned by us; a folder of
// ours that others can enter is closed to them before use.
int OpenMarkerFolder(DWORD& error) {
    std::string folder = FolderPath();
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
    int fd = OpenMarkerFolder(error);
    if (fd < 0) {
        return {};
    }
    close(fd);
    return FolderPath();
}

CRunningMarker::Result CRunningMarker::Acquire(const char* name) {
    Release();
    std::string fileName = FileNameFor(name);
    if (fileName.empty()) {
        m_error = ERROR_INVALID_NAME;
        return Result::Failed;
    }
    int folder = OpenMarkerFolder(m_error);
    if (folder < 0) {
        return Result::Failed;
    }
    int fd = openat(folder, fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY,
                    0600);
    close(folder);
    if (fd < 0) {
        m_error = ERROR_ACCESS_DENIED;
        return Result::Failed;
    }
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        bool held = errno == EWOULDBLOCK;
        close(fd);
        m_error = held ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED;
        return held ? Result::AlreadyExists : Result::Failed;
    }
    m_fd = fd;
    m_error = 0;
    return Result::Acquired;
}

void CRunningMarker::Release() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}
