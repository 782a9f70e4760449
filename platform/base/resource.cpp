/*
 * Keeps one process-wide list of pointers to registered resource records and answers lookups from
 * it. A find handle is simply the address of a record, and loading or sizing first checks that
 * address against the list. One mutex guards the list during registration, search and check.
 * Callers find a resource first, then pass the same handle on to be loaded and sized.
 */
#include "platform/base/resource.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/module_path.h"
#include "platform/base/resource_table.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

struct ResourceTable {
    std::mutex lock;
    std::vector<const ResourceRecord*> records;
};

// Built on first use, so registrars in other translation units may run before or after this
// one's statics.
ResourceTable& Table() {
    static ResourceTable table;
    return table;
}

// A name as either an integer id or text; "#123" is the integer 123.
struct ResourceKey {
    bool isId = false;
    WORD id = 0;
    LPCSTR text = nullptr;
};

ResourceKey KeyOf(LPCSTR name) {
    // An integer id is carried in the pointer value itself, so this test must come before anything
    // dereferences the name.
    if (IS_INTRESOURCE(name)) {
        return {true, LOWORD(reinterpret_cast<ULONG_PTR>(name)), nullptr};
    }
    if (name[0] == '#') {
        return {true, static_cast<WORD>(std::strtoul(name + 1, nullptr, 10)), nullptr};
    }
    return {false, 0, name};
}

bool TextEqualNoCase(LPCSTR a, LPCSTR b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        // The casts matter because toupper is undefined for a negative char, which bytes above
        // 0x7F can be.
        if (std::toupper(static_cast<unsigned char>(*a)) !=
            std::toupper(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // The loop stops at the first terminator, so this is true only if both texts ended together:
    // "AB" and "ABC" differ here.
    return *a == *b;
}

bool KeysMatch(LPCSTR wanted, LPCSTR stored) {
    ResourceKey a = KeyOf(wanted);
    ResourceKey b = KeyOf(stored);
    // An id never equals plain text: id 5 matches "#5" but not "5".
    if (a.isId != b.isId) {
        return false;
    }
    return a.isId ? a.id == b.id : TextEqualNoCase(a.text, b.text);
}

bool IsOwnModule(HMODULE module) {
    return module == nullptr || module == GetModuleHandleA(nullptr);
}

const ResourceRecord* KnownRecord(HRSRC resource) {
    auto* record = reinterpret_cast<const ResourceRecord*>(resource);
    auto& table = Table();
    std::lock_guard guard(table.lock);
    // Handles are compared by address and not dereferenced, so a value that is not a registered
    // record is refused without being read.
    for (const ResourceRecord* known : table.records) {
        if (known == record) {
            return record;
        }
    }
    return nullptr;
}

} // namespace

void RegisterResources(const ResourceRecord* records, std::size_t count) {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    for (std::size_t i = 0; i < count; ++i) {
        // Stores the address of the caller's record, not a copy. Growth of the vector moves only
        // these pointers, so handles already given out stay valid.
        table.records.push_back(&records[i]);
    }
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (!IsOwnModule(module)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Remembers whether some record had the wanted type, which decides between the two "not found"
    // errors after the loop.
    bool typeSeen = false;
    auto& table = Table();
    std::lock_guard guard(table.lock);
    for (const ResourceRecord* record : table.records) {
        if (!KeysMatch(type, record->type)) {
            continue;
        }
        typeSeen = true;
        // Records are tried in registration order, so the first of two with the same type and name
        // wins.
        if (KeysMatch(name, record->name)) {
            return reinterpret_cast<HRSRC>(const_cast<ResourceRecord*>(record));
        }
    }
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

// The loaded data's handle is its address, so LockResource has nothing left to do.
HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    const ResourceRecord* record = IsOwnModule(module) ? KnownRecord(resource) : nullptr;
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<BYTE*>(record->data);
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const ResourceRecord* record = IsOwnModule(module) ? KnownRecord(resource) : nullptr;
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return record->size;
}

LPVOID LockResource(HGLOBAL resourceData) {
    return resourceData;
}
