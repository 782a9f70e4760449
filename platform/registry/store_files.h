#pragma once

#include "platform/base/win_types.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

// The file operations under the store: folders found by name without regard to case, and
// value files replaced atomically and durably.

// Owns one open file descriptor.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Holds an exclusive flock on a folder while it lives. Deciding the file name of a new key or
// value and creating it happen under this lock, so two processes cannot create one name in
// two cases. The kernel drops the lock if its holder is killed.
class FolderLock {
public:
    explicit FolderLock(int folderFd);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

LONG CodeFromErrno(int error, LONG otherwise);

LONG OpenFolder(const std::string& path, FileDescriptor& folder);
LONG OpenSubfolder(int parentFd, const std::string& fileName, FileDescriptor& folder);
// Creates the folder and any missing folders above it.
LONG MakeFolders(const std::string& path);
// Creates one folder under the parent and makes the new entry durable.
LONG MakeSubfolder(int parentFd, const std::string& fileName);
// True when the effective user may create and replace files in the folder.
bool CanWriteFolder(const std::string& path);

enum class EntryKind { Key, Value };
// Finds the folder's entry of the given kind whose decoded name matches the name without
// regard to case, and gives its file name. ERROR_FILE_NOT_FOUND when there is none.
LONG FindEntry(int folderFd, std::string_view name, EntryKind kind, std::string& fileName);

// Opens a file of the folder for reading without waiting: a named pipe, a device or a symlink
// to either is refused with ERROR_FILE_NOT_FOUND, as is a symlink at all when flags hold
// O_NOFOLLOW. `info` describes the open file.
LONG OpenRegularFile(int folderFd, const std::string& fileName, int flags, FileDescriptor& file,
                     struct stat& info);
// Reads a regular file whole when it holds at most `capacity` bytes; `size` is its size in
// any case. ERROR_MORE_DATA when it is larger than the capacity.
LONG ReadWholeFile(int folderFd, const std::string& fileName, DWORD capacity,
                   std::vector<BYTE>& bytes, DWORD& size);
// Replaces the file by the bytes: a temporary file is written and flushed, renamed over the
// old one, and the folder is flushed, so a crash leaves either the old or the new file.
LONG WriteFileAtomically(int folderFd, const std::string& fileName, const BYTE* data,
                         std::size_t size);
LONG RemoveFileDurably(int folderFd, const std::string& fileName);
