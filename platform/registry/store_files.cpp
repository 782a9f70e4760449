/*
 * Turns registry names into directory entries and moves value bytes to and from files, translating
 * errno values to registry error codes on the way. A caller opens a folder, lets FindEntry settle
 * the file name, and hands that name with the folder's descriptor to the read, write or remove
 * functions. Working from a descriptor keeps these on the same folder even if its path is renamed
 * meanwhile. None of them takes a FolderLock itself, so a caller that finds a name and then
 * creates it must hold one across both steps.
 */
#include "platform/registry/store_files.h"

#include "platform/base/error_codes.h"
#include "platform/registry/registry_names.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A conclusive type from readdir saves a stat call. File systems may report DT_UNKNOWN, and a link
// says nothing of its target, so fstatat settles both; it follows links, so a link to a folder
// counts as a key and a dangling one as nothing.
bool IsWanted(int folderFd, const char* fileName, unsigned char type, EntryKind kind) {
    if (type == DT_UNKNOWN || type == DT_LNK) {
        struct stat info {};
        if (fstatat(folderFd, fileName, &info, 0) != 0) {
            return false;
        }
        return kind == EntryKind::Key ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
    }
    return kind == EntryKind::Key ? type == DT_DIR : type == DT_REG;
}

bool DecodeEntry(std::string_view fileName, EntryKind kind, std::string& name) {
    return kind == EntryKind::Key ? DecodeKeyName(fileName, name) : DecodeValueName(fileName, name);
}

LONG ScanFolder(int folderFd, std::string_view name, EntryKind kind, std::string& fileName) {
    // Opening "." anew gives a descriptor with its own read position, so the scan starts at the
    // first entry, and closedir closes this descriptor instead of the caller's.
    int scanFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scanFd < 0) {
        return CodeFromErrno(errno, ERROR_CANTREAD);
    }
    DIR* folder = fdopendir(scanFd);
    if (folder == nullptr) {
        int error = errno;
        close(scanFd);
        return CodeFromErrno(error, ERROR_CANTREAD);
    }
    LONG result = ERROR_FILE_NOT_FOUND;
    std::string decoded;
    while (const dirent* entry = readdir(folder)) {
        if (DecodeEntry(entry->d_name, kind, decoded) && NamesMatch(decoded, name) &&
            IsWanted(folderFd, entry->d_name, entry->d_type, kind)) {
            fileName = entry->d_name;
            result = ERROR_SUCCESS;
            break;
        }
    }
    closedir(folder);
    return result;
}

bool WriteAll(int fd, const BYTE* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may take fewer bytes than asked, for example 4096 of 10000; the next turn then
        // offers the remaining 5904.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

LONG ReadAll(int fd, BYTE* data, std::size_t size) {
    while (size > 0) {
        ssize_t got = read(fd, data, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return CodeFromErrno(errno, ERROR_CANTREAD);
        }
        if (got == 0) {
            // Value files are replaced, never changed in place, so a short read means a
            // file that is not ours to trust.
            return ERROR_CANTREAD;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return ERROR_SUCCESS;
}

// True when the file already holds exactly these bytes. Programs save values they have just
// read (kestrune stores its four numbers at every launch), and a durable write costs two fsyncs.
bool HoldsExactly(int folderFd, const std::string& fileName, const BYTE* data, std::size_t size) {
    FileDescriptor file;
    struct stat info {};
    // The size test spares reading a file that cannot be equal. O_NOFOLLOW makes a link count as
    // different, so the write goes ahead and its rename puts a real file in the link's place.
    if (OpenRegularFile(folderFd, fileName, O_NOFOLLOW, file, info) != ERROR_SUCCESS ||
        static_cast<std::uint64_t>(info.st_size) != size) {
        return false;
    }
    std::vector<BYTE> held(size);
    return ReadAll(file.Get(), held.data(), held.size()) == ERROR_SUCCESS &&
           std::equal(held.begin(), held.end(), data);
}

// The process id keeps processes apart and the atomic counter keeps threads apart. The leading dot
// keeps the file from being taken for a value, whose name starts with '='.
std::string TemporaryName() {
    static std::atomic<unsigned> counter{0};
    return ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

} // namespace

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.m_fd) {
    other.m_fd = -1;
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) {
            close(m_fd);
        }
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

// Borrows the descriptor, which must stay open until the destructor has unlocked it. The call
// blocks while another holder has the lock, and a signal merely restarts the wait.
FolderLock::FolderLock(int folderFd) : m_fd(folderFd) {
    while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FolderLock::~FolderLock() {
    flock(m_fd, LOCK_UN);
}

// The second argument is the caller's code for errors without a case here, so EIO becomes
// ERROR_CANTREAD after a read but ERROR_CANTWRITE after a write.
LONG CodeFromErrno(int error, LONG otherwise) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    case ENAMETOOLONG:
        return ERROR_INVALID_NAME;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    default:
        return otherwise;
    }
}

LONG OpenRegularFile(int folderFd, const std::string& fileName, int flags, FileDescriptor& file,
                     struct stat& info) {
    // O_NONBLOCK: opening a named pipe for reading waits for a writer, and a device may wait
    // for anything; neither may hold up the program. Once open, only a regular file is read.
    FileDescriptor opened(
        openat(folderFd, fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags));
    if (!opened.IsOpen()) {
        return errno == ELOOP ? ERROR_FILE_NOT_FOUND : CodeFromErrno(errno, ERROR_CANTREAD);
    }
    if (fstat(opened.Get(), &info) != 0) {
        return CodeFromErrno(errno, ERROR_CANTREAD);
    }
    if (!S_ISREG(info.st_mode)) {
        return ERROR_FILE_NOT_FOUND;
    }
    // The caller's descriptor is replaced only on success; on the earlier returns the local object
    // closes whatever was opened.
    file = std::move(opened);
    return ERROR_SUCCESS;
}

LONG OpenFolder(const std::string& path, FileDescriptor& folder) {
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return CodeFromErrno(errno, ERROR_CANTOPEN);
    }
    folder = FileDescriptor(fd);
    return ERROR_SUCCESS;
}

LONG OpenSubfolder(int parentFd, const std::string& fileName, FileDescriptor& folder) {
    int fd = openat(parentFd, fileName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return CodeFromErrno(errno, ERROR_CANTOPEN);
    }
    folder = FileDescriptor(fd);
    return ERROR_SUCCESS;
}

// Climbs until it meets an existing folder and creates on the way back: with only /a present,
// /a/b/c recurses for /a/b, which finds /a and makes b, and then c is made. The climb stops below
// the root.
LONG MakeFolders(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    }
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        LONG result = MakeFolders(path.substr(0, slash));
        if (result != ERROR_SUCCESS) {
            return result;
        }
    }
    // Another process may have made the folder since the stat, which serves just as well.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return CodeFromErrno(errno, ERROR_CANTWRITE);
    }
    return ERROR_SUCCESS;
}

LONG MakeSubfolder(int parentFd, const std::string& fileName) {
    // Unlike MakeFolders, this treats an entry that already exists as a failure, so look the name
    // up first.
    if (mkdirat(parentFd, fileName.c_str(), 0700) != 0) {
        return CodeFromErrno(errno, ERROR_CANTWRITE);
    }
    fsync(parentFd);
    return ERROR_SUCCESS;
}

bool CanWriteFolder(const std::string& path) {
    // AT_EACCESS asks with the effective identity, which is what the writes will use.
    return faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

LONG FindEntry(int folderFd, std::string_view name, EntryKind kind, std::string& fileName) {
    // Most lookups use the case the name was created with: try that file name first.
    std::string exact;
    LONG encoded =
        kind == EntryKind::Key ? EncodeKeyName(name, exact) : EncodeValueName(name, exact);
    // DT_UNKNOWN forces a stat, since no directory entry has been read yet. An exact spelling wins
    // over entries differing only in case; the scan takes whichever match readdir gives first.
    if (encoded == ERROR_SUCCESS && IsWanted(folderFd, exact.c_str(), DT_UNKNOWN, kind)) {
        fileName = exact;
        return ERROR_SUCCESS;
    }
    return ScanFolder(folderFd, name, kind, fileName);
}

LONG ReadWholeFile(int folderFd, const std::string& fileName, DWORD capacity,
                   std::vector<BYTE>& bytes, DWORD& size) {
    FileDescriptor file;
    struct stat info {};
    LONG opened = OpenRegularFile(folderFd, fileName, 0, file, info);
    if (opened != ERROR_SUCCESS) {
        return opened;
    }
    constexpr auto kLargest = std::numeric_limits<DWORD>::max();
    auto length = static_cast<std::uint64_t>(info.st_size);
    // A file of 5000000000 bytes is reported as 4294967295, the largest DWORD. The capacity test
    // uses the full 64-bit length, so the clamped figure cannot let such a file through.
    size = length > kLargest ? kLargest : static_cast<DWORD>(length);
    if (length > capacity) {
        return ERROR_MORE_DATA;
    }
    bytes.resize(size);
    return ReadAll(file.Get(), bytes.data(), bytes.size());
}

LONG WriteFileAtomically(int folderFd, const std::string& fileName, const BYTE* data,
                         std::size_t size) {
    if (HoldsExactly(folderFd, fileName, data, size)) {
        return ERROR_SUCCESS;
    }
    std::string temporary;
    int fd = -1;
    do {
        temporary = TemporaryName();
        // O_EXCL refuses a name left behind by an earlier process with the same id, and the loop
        // then tries the next number.
        fd = openat(folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) {
        return CodeFromErrno(errno, ERROR_CANTWRITE);
    }
    // The bytes must be flushed before the rename, or a crash could leave the final name on an
    // incomplete file. errno is saved next because close may overwrite it.
    bool written = WriteAll(fd, data, size) && fsync(fd) == 0;
    int error = errno;
    close(fd);
    if (written && renameat(folderFd, temporary.c_str(), folderFd, fileName.c_str()) == 0) {
        // A failed folder flush is reported as an error although the new file is already in place.
        return fsync(folderFd) == 0 ? ERROR_SUCCESS : CodeFromErrno(errno, ERROR_CANTWRITE);
    }
    // After a complete write the failure is the rename's and errno is current; otherwise the value
    // saved before close counts.
    error = written ? errno : error;
    unlinkat(folderFd, temporary.c_str(), 0);
    return CodeFromErrno(error, ERROR_CANTWRITE);
}

LONG RemoveFileDurably(int folderFd, const std::string& fileName) {
    if (unlinkat(folderFd, fileName.c_str(), 0) != 0) {
        return CodeFromErrno(errno, ERROR_CANTWRITE);
    }
    fsync(folderFd);
    return ERROR_SUCCESS;
}
