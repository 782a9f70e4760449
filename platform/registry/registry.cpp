/*
 * Implements the registry calls on top of two stores: folders and value files, and the autostart
 * folder for the Run key. A call first turns its handle into an OpenKey, which carries the store,
 * the folder and the granted rights, and the store then decides which load, store or remove step
 * runs. Opening a key walks down the folders one name at a time and ends by putting the OpenKey
 * into the handle table; the two root keys are worked out afresh on each use instead. Within the
 * helpers a step runs only while the code so far is ERROR_SUCCESS, so the first failure is the one
 * reported. The public functions pass their failures through Finish.
 */
#include "platform/registry/registry.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/registry/autostart_entry.h"
#include "platform/registry/key_table.h"
#include "platform/registry/registry_names.h"
#include "platform/registry/registry_paths.h"
#include "platform/registry/store_files.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Spelled from the hive down and compared without regard to case.
constexpr std::array<std::string_view, 5> kRunPath = {"SOFTWARE", "Microsoft", "Windows",
                                                      "CurrentVersion", "Run"};
// Asking for one of these makes opening check that the folder can be written. KEY_READ shares no
// bit with them, while KEY_WRITE holds two.
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK;
// An autostart entry is a few lines; anything far larger is not one of ours.
constexpr DWORD kLargestEntry = 1 << 20;

// Success leaves the thread's earlier last error in place. The code is handed back so that callers
// can report and return in one statement.
LONG Finish(LONG code) {
    if (code != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(code));
    }
    return code;
}

// Null for any other handle, so this also serves as the test for a predefined root key.
const char* HiveName(HKEY key) {
    if (key == HKEY_LOCAL_MACHINE) {
        return "HKEY_LOCAL_MACHINE";
    }
    if (key == HKEY_CURRENT_USER) {
        return "HKEY_CURRENT_USER";
    }
    return nullptr;
}

// A root key gets a fresh description with no parts and full access; other handles give the copy
// kept since they were opened. Full access is only nominal, which is why ResolveForValues checks
// writing to a root separately.
LONG ResolveHandle(HKEY key, OpenKey& resolved) {
    if (const char* hive = HiveName(key)) {
        auto root = RegistryRootDirectory();
        if (!root) {
            return ERROR_PATH_NOT_FOUND;
        }
        resolved = OpenKey{OpenKey::Store::Files, hive, {}, *root + "/" + hive, KEY_ALL_ACCESS};
        return ERROR_SUCCESS;
    }
    auto found = FindOpenKey(key);
    if (!found) {
        return ERROR_INVALID_HANDLE;
    }
    resolved = std::move(*found);
    return ERROR_SUCCESS;
}

// 0: not the Run key; 1: the Run key; 2: a key below it.
int RunKeyDepth(const std::vector<std::string>& parts) {
    if (parts.size() < kRunPath.size()) {
        return 0;
    }
    // Only the first five names are compared. A longer path that starts with them lies below the
    // Run key, and ReachKey refuses it because the autostart folder holds values but no keys.
    for (std::size_t i = 0; i < kRunPath.size(); ++i) {
        if (!NamesMatch(parts[i], kRunPath[i])) {
            return 0;
        }
    }
    return parts.size() == kRunPath.size() ? 1 : 2;
}

// The folder is made only for creating or writing. Opening for reading succeeds without it, and
// its absence shows when a value is read.
LONG ReachAutostart(bool create, REGSAM desired, OpenKey& key) {
    auto folder = AutostartDirectory();
    if (!folder) {
        return ERROR_PATH_NOT_FOUND;
    }
    key.store = OpenKey::Store::Autostart;
    key.directory = *folder;
    if (create || (desired & kWriteRights) != 0) {
        LONG made = MakeFolders(key.directory);
        if (made != ERROR_SUCCESS) {
            return made;
        }
    }
    return ERROR_SUCCESS;
}

// Goes one key down from the open folder, creating the key when asked to.
LONG StepDown(FileDescriptor& folder, const std::string& name, bool create, OpenKey& key,
              bool& created) {
    std::string fileName;
    // The first look takes no lock, so walking through keys that exist does not wait for other
    // writers.
    LONG found = FindEntry(folder.Get(), name, EntryKind::Key, fileName);
    if (found == ERROR_FILE_NOT_FOUND && create) {
        FolderLock lock(folder.Get());
        // Another process may have made the key since the first look. Without this second look
        // under the lock, "Foo" and "foo" could both be created as separate folders.
        found = FindEntry(folder.Get(), name, EntryKind::Key, fileName);
        if (found == ERROR_FILE_NOT_FOUND) {
            found = EncodeKeyName(name, fileName);
            found = found == ERROR_SUCCESS ? MakeSubfolder(folder.Get(), fileName) : found;
            // Once true, this stays true for the deeper steps, and a key made by someone else in
            // the meantime does not count as created here.
            created = created || found == ERROR_SUCCESS;
        }
    }
    if (found != ERROR_SUCCESS) {
        return found;
    }
    // The name comes from the folder found on disk, so the key keeps the case it was created with
    // rather than the caller's.
    std::string keptName;
    DecodeKeyName(fileName, keptName);
    key.parts.push_back(keptName);
    key.directory += "/" + fileName;
    // The subfolder is opened through its parent's descriptor before that descriptor is replaced.
    // After a failure `folder` is of no more use, and the loop in ReachFolder stops.
    FileDescriptor below;
    LONG opened = OpenSubfolder(folder.Get(), fileName, below);
    folder = std::move(below);
    return opened;
}

// `parts` holds only the names below key.directory, and StepDown extends the directory and
// key.parts together as it goes.
LONG ReachFolder(const std::vector<std::string>& parts, bool create, OpenKey& key, bool& created) {
    if (create) {
        // The starting folder may not exist yet, as with a root key before its first use, and the
        // walk below needs it to open.
        LONG made = MakeFolders(key.directory);
        if (made != ERROR_SUCCESS) {
            return made;
        }
    }
    // Nothing to walk: a root key opens for reading even when its folder has not been made.
    if (parts.empty()) {
        return ERROR_SUCCESS;
    }
    FileDescriptor folder;
    LONG result = OpenFolder(key.directory, folder);
    for (std::size_t i = 0; i < parts.size() && result == ERROR_SUCCESS; ++i) {
        result = StepDown(folder, parts[i], create, key, created);
    }
    return result;
}

// The path is split before the handle is resolved, so a bad path is reported even with a bad
// handle. Until a handle is added, `*result` stays as the caller left it.
LONG ReachKey(HKEY base, LPCSTR subKey, bool create, REGSAM desired, HKEY* result, bool& created) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::vector<std::string> parts;
    OpenKey key;
    LONG code = SplitKeyPath(subKey, parts);
    code = code == ERROR_SUCCESS ? ResolveHandle(base, key) : code;
    if (code != ERROR_SUCCESS) {
        return code;
    }
    // With no subkey this opens the Run key again, possibly with other rights.
    if (key.store == OpenKey::Store::Autostart) {
        return parts.empty() ? ReachAutostart(create, desired, key)
                             : (create ? ERROR_NOT_SUPPORTED : ERROR_FILE_NOT_FOUND);
    }
    // The Run key has to be recognised from wherever the caller starts: a handle on CurrentVersion
    // has four parts, and the subkey "Run" makes the fifth.
    std::vector<std::string> full = key.parts;
    full.insert(full.end(), parts.begin(), parts.end());
    int runDepth = RunKeyDepth(full);
    if (runDepth == 2) {
        return create ? ERROR_NOT_SUPPORTED : ERROR_FILE_NOT_FOUND;
    }
    if (runDepth == 1) {
        // The Run key gets no folder in the file store, so there is no kept name to read back and
        // its parts stay as the caller wrote them.
        key.parts = full;
        code = ReachAutostart(create, desired, key);
    } else {
        // Passes `parts` and not `full`, because key.directory already stands at the base key.
        code = ReachFolder(parts, create, key, created);
    }
    // Has to wait until key.directory is final. Later calls on the handle compare rights only and
    // do not repeat this check.
    if (code == ERROR_SUCCESS && (desired & kWriteRights) != 0 && !CanWriteFolder(key.directory)) {
        code = ERROR_ACCESS_DENIED;
    }
    if (code == ERROR_SUCCESS) {
        // The rights are those asked for now, not those of the base handle.
        key.access = desired;
        *result = AddOpenKey(std::move(key));
        if (*result == nullptr) {
            code = ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    return code;
}

LONG ResolveForValues(HKEY handle, REGSAM needed, OpenKey& key) {
    LONG code = ResolveHandle(handle, key);
    // Every needed right must have been granted at opening. Root keys pass here because
    // ResolveHandle gives them KEY_ALL_ACCESS.
    if (code == ERROR_SUCCESS && (key.access & needed) != needed) {
        code = ERROR_ACCESS_DENIED;
    }
    // A root key is not opened first, so the check that opening does for other keys is
    // made here: the user may change its values only where the store may be written.
    if (code == ERROR_SUCCESS && HiveName(handle) != nullptr && (needed & kWriteRights) != 0) {
        // The folder is made first so that there is one to check.
        code = MakeFolders(key.directory);
        code = code == ERROR_SUCCESS && !CanWriteFolder(key.directory) ? ERROR_ACCESS_DENIED : code;
    }
    return code;
}

// ERROR_MORE_DATA passes through to the caller, where it means that the value is larger than
// `capacity`.
LONG LoadFileValue(const OpenKey& key, std::string_view name, DWORD capacity,
                   std::vector<BYTE>& bytes, DWORD& size) {
    FileDescriptor folder;
    std::string fileName;
    LONG code = OpenFolder(key.directory, folder);
    code = code == ERROR_SUCCESS ? FindEntry(folder.Get(), name, EntryKind::Value, fileName) : code;
    return code == ERROR_SUCCESS ? ReadWholeFile(folder.Get(), fileName, capacity, bytes, size)
                                 : code;
}

// Two limits apply: kLargestEntry to the entry file and `capacity` to the data decoded from it,
// whose size is known only after parsing.
LONG LoadAutostartValue(const OpenKey& key, std::string_view name, DWORD capacity,
                        std::vector<BYTE>& bytes, DWORD& size) {
    FileDescriptor folder;
    std::string fileName;
    std::vector<BYTE> entry;
    DWORD entrySize = 0;
    LONG code = AutostartFileName(name, fileName);
    code = code == ERROR_SUCCESS ? OpenFolder(key.directory, folder) : code;
    code = code == ERROR_SUCCESS
               ? ReadWholeFile(folder.Get(), fileName, kLargestEntry, entry, entrySize)
               : code;
    // Here the code means an oversized entry file. Passed on, it would tell the caller to retry
    // with a larger buffer, which could not help.
    if (code == ERROR_MORE_DATA) {
        return ERROR_INVALID_DATA;
    }
    if (code != ERROR_SUCCESS) {
        return code;
    }
    auto data = ParseAutostartEntry(
        std::string_view(reinterpret_cast<const char*>(entry.data()), entry.size()));
    if (!data) {
        return ERROR_FILE_NOT_FOUND;
    }
    // Set before the comparison, so that a caller with too small a buffer learns the size to ask
    // for.
    size = static_cast<DWORD>(data->size());
    if (size > capacity) {
        return ERROR_MORE_DATA;
    }
    bytes = std::move(*data);
    return ERROR_SUCCESS;
}

LONG StoreFileValue(const OpenKey& key, std::string_view name, const BYTE* data, DWORD size) {
    FileDescriptor folder;
    LONG code = OpenFolder(key.directory, folder);
    if (code != ERROR_SUCCESS) {
        return code;
    }
    // Held over both the lookup and the write. Otherwise two writers of "Foo" and "foo" could each
    // find nothing and leave two files for one value.
    FolderLock lock(folder.Get());
    std::string fileName;
    code = FindEntry(folder.Get(), name, EntryKind::Value, fileName);
    // A new file name is made only when no value matches; an existing value is overwritten under
    // its own name and keeps its case.
    if (code == ERROR_FILE_NOT_FOUND) {
        code = EncodeValueName(name, fileName);
    }
    return code == ERROR_SUCCESS ? WriteFileAtomically(folder.Get(), fileName, data, size) : code;
}

// Needs no lookup and no lock, since AutostartFileName folds case and every spelling of a name
// leads to the same file. The entry is formatted before the folder is made, so a refused path
// creates nothing.
LONG StoreAutostartValue(const OpenKey& key, std::string_view name, const BYTE* data, DWORD size) {
    std::string fileName;
    std::string entry;
    FileDescriptor folder;
    LONG code = AutostartFileName(name, fileName);
    code = code == ERROR_SUCCESS ? FormatAutostartEntry(name, data, size, entry) : code;
    // Opening the key for writing made this folder, but it may have been removed since.
    code = code == ERROR_SUCCESS ? MakeFolders(key.directory) : code;
    code = code == ERROR_SUCCESS ? OpenFolder(key.directory, folder) : code;
    return code == ERROR_SUCCESS
               ? WriteFileAtomically(folder.Get(), fileName,
                                     reinterpret_cast<const BYTE*>(entry.data()), entry.size())
               : code;
}

LONG RemoveValue(const OpenKey& key, std::string_view name) {
    FileDescriptor folder;
    std::string fileName;
    LONG code =
        key.store == OpenKey::Store::Autostart ? AutostartFileName(name, fileName) : ERROR_SUCCESS;
    code = code == ERROR_SUCCESS ? OpenFolder(key.directory, folder) : code;
    if (code != ERROR_SUCCESS) {
        return code;
    }
    FolderLock lock(folder.Get());
    // In the file store the name on disk may differ in case, so it is looked up under the lock. An
    // autostart name is already complete.
    if (key.store == OpenKey::Store::Files) {
        code = FindEntry(folder.Get(), name, EntryKind::Value, fileName);
    }
    return code == ERROR_SUCCESS ? RemoveFileDurably(folder.Get(), fileName) : code;
}

// Expects `loaded` to be ERROR_SUCCESS or ERROR_MORE_DATA. Success means that the bytes fit the
// buffer, as the loaders compare them with its capacity. For a 10-byte value, a 4-byte buffer
// stays untouched and gets ERROR_MORE_DATA with the size 10; no buffer gets ERROR_SUCCESS with the
// same size.
LONG CopyOut(const std::vector<BYTE>& bytes, DWORD size, LONG loaded, LPBYTE data,
             LPDWORD dataSize) {
    if (loaded == ERROR_SUCCESS && data != nullptr) {
        std::copy(bytes.begin(), bytes.end(), data);
    }
    if (dataSize != nullptr) {
        *dataSize = size;
    }
    // Without a buffer the caller asked for the size only, which a large value does not fail.
    return loaded == ERROR_MORE_DATA && data == nullptr ? ERROR_SUCCESS : loaded;
}

} // namespace

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD /*reserved*/, LPSTR /*keyClass*/, DWORD options,
                     REGSAM desired, LPSECURITY_ATTRIBUTES /*security*/, PHKEY result,
                     LPDWORD disposition) {
    if (options != REG_OPTION_NON_VOLATILE) {
        return Finish(ERROR_INVALID_PARAMETER);
    }
    bool created = false;
    // `created` stays false for the Run key, which is therefore reported as already existing.
    LONG code = ReachKey(key, subKey, true, desired, result, created);
    if (code == ERROR_SUCCESS && disposition != nullptr) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return Finish(code);
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM desired, PHKEY result) {
    // Only ReachKey's signature needs this: without creating, it is never set.
    bool created = false;
    return Finish(ReachKey(key, subKey, false, desired, result, created));
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD /*reserved*/, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    // Without a size there is no telling how much the buffer can hold.
    if (data != nullptr && dataSize == nullptr) {
        return Finish(ERROR_INVALID_PARAMETER);
    }
    OpenKey open;
    LONG code = ResolveForValues(key, KEY_QUERY_VALUE, open);
    if (code != ERROR_SUCCESS) {
        return Finish(code);
    }
    // A null name stands for the unnamed value, the same as an empty one.
    std::string_view name = valueName != nullptr ? valueName : "";
    // With no buffer the capacity is 0, so any value that is not empty loads as ERROR_MORE_DATA,
    // which CopyOut turns into success.
    DWORD capacity = data != nullptr ? *dataSize : 0;
    std::vector<BYTE> bytes;
    DWORD size = 0;
    code = open.store == OpenKey::Store::Files
               ? LoadFileValue(open, name, capacity, bytes, size)
               : LoadAutostartValue(open, name, capacity, bytes, size);
    // A value that does not fit still has its type and size reported below.
    if (code != ERROR_SUCCESS && code != ERROR_MORE_DATA) {
        return Finish(code);
    }
    if (type != nullptr) {
        *type = REG_SZ;
    }
    return Finish(CopyOut(bytes, size, code, data, dataSize));
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                    DWORD dataSize) {
    // Null data with size 0 is allowed and stores an empty value.
    if (type != REG_SZ || (data == nullptr && dataSize != 0)) {
        return Finish(ERROR_INVALID_PARAMETER);
    }
    OpenKey open;
    LONG code = ResolveForValues(key, KEY_SET_VALUE, open);
    if (code != ERROR_SUCCESS) {
        return Finish(code);
    }
    std::string_view name = valueName != nullptr ? valueName : "";
    return Finish(open.store == OpenKey::Store::Files
                      ? StoreFileValue(open, name, data, dataSize)
                      : StoreAutostartValue(open, name, data, dataSize));
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
    OpenKey open;
    LONG code = ResolveForValues(key, KEY_SET_VALUE, open);
    if (code != ERROR_SUCCESS) {
        return Finish(code);
    }
    return Finish(RemoveValue(open, valueName != nullptr ? valueName : ""));
}

// Root keys are not in the handle table, so closing one succeeds and changes nothing. Closing
// another handle twice gives ERROR_INVALID_HANDLE the second time.
LONG RegCloseKey(HKEY key) {
    if (HiveName(key) != nullptr) {
        return ERROR_SUCCESS;
    }
    return Finish(RemoveOpenKey(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

// Builds the path from the names alone, without looking for the key, so a key created in another
// case shows here in the caller's spelling. Handles from RegOpenKeyExA give an empty text, as only
// root keys have a hive name.
std::string RegistryLocation(HKEY root, LPCSTR subKey, LPCSTR valueName) {
    const char* hive = HiveName(root);
    auto store = RegistryRootDirectory();
    std::vector<std::string> parts;
    if (hive == nullptr || !store || SplitKeyPath(subKey, parts) != ERROR_SUCCESS) {
        return {};
    }
    std::string fileName;
    if (RunKeyDepth(parts) == 1) {
        auto folder = AutostartDirectory();
        if (!folder) {
            return {};
        }
        if (valueName == nullptr) {
            return *folder;
        }
        return AutostartFileName(valueName, fileName) == ERROR_SUCCESS ? *folder + "/" + fileName
                                                                       : std::string();
    }
    // For HKEY_CURRENT_USER, "Software\App" and the value "Path", this grows into the store folder
    // plus /HKEY_CURRENT_USER/Software/App/=Path. An empty value name gives the file "=", while a
    // null one gives the folder.
    std::string path = *store + "/" + hive;
    for (const std::string& part : parts) {
        if (EncodeKeyName(part, fileName) != ERROR_SUCCESS) {
            return {};
        }
        path += "/" + fileName;
    }
    if (valueName == nullptr) {
        return path;
    }
    return EncodeValueName(valueName, fileName) == ERROR_SUCCESS ? path + "/" + fileName
                                                                 : std::string();
}
