#pragma once

// The result codes and interface identifiers of the picture loader and its objects.
//
// Results are 32-bit codes whose top bit marks failure, so callers test them with SUCCEEDED
// and FAILED rather than against one value. The failure values are the well-known ones, so
// that a code printed in a message means what a reader expects. Interface identifiers are
// only ever compared inside this process; their values are our own.

#include "platform/base/win_types.h"

using HRESULT = std::int32_t;

constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
// A stream that cannot serve a read or a seek.
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
inline constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);
// The bytes are not a picture the loader can decode: unknown format, malformed or cut short.
inline constexpr HRESULT CTL_E_INVALIDPICTURE = static_cast<HRESULT>(0x800A01E1u);

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using REFIID = const IID&;

constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) {
            return false;
        }
    }
    return true;
}

inline constexpr IID IID_IUnknown = {0x7665C000, 0x0001, 0x4C54, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr IID IID_IStream = {0x7665C000, 0x0002, 0x4C54, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};
inline constexpr IID IID_IPicture = {0x7665C000, 0x0003, 0x4C54, {0x80, 0, 0, 0, 0, 0, 0, 0x03}};

// Reference-counted objects: every pointer handed out carries one reference, which its holder
// gives back with Release; the object deletes itself when the last reference goes. AddRef and
// Release may be called from any thread.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Only Release ends an object's life.
    ~IUnknown() = default;
};
