#pragma once

// A text string of bytes (UTF-8 here, as every text of the programs), with the operations the
// programs use. It converts to LPCSTR for the layer's calls.

#include "platform/base/win_types.h"

#include <string>

class CString {
public:
    CString() = default;
    CString(LPCSTR text) : m_text(text ? text : "") {}
    CString(const std::string& text) : m_text(text) {}
    CString(char c, int repeat = 1)
        : m_text(static_cast<std::size_t>(repeat > 0 ? repeat : 0), c) {}

    operator LPCSTR() const { return m_text.c_str(); }
    const std::string& Str() const { return m_text; }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const { return m_text.at(static_cast<std::size_t>(index)); }
    char operator[](int index) const { return GetAt(index); }

    CString& operator=(LPCSTR text) {
        m_text = text ? text : "";
        return *this;
    }
    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    CString& operator+=(LPCSTR text) {
        m_text += text ? text : "";
        return *this;
    }
    CString& operator+=(char c) {
        m_text += c;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) {
        return CString(a.m_text + b.m_text);
    }
    friend CString operator+(const CString& a, LPCSTR b) {
        return CString(a.m_text + (b ? b : ""));
    }
    friend CString operator+(LPCSTR a, const CString& b) {
        return CString((a ? a : "") + b.m_text);
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.m_text == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    int Compare(LPCSTR other) const { return m_text.compare(other ? other : ""); }

    // printf formatting; a format that cannot be applied leaves the string empty.
    void Format(LPCSTR format, ...);
    // The string resource `id` of the program's resources; FALSE (string unchanged) when there
    // is none.
    BOOL LoadString(UINT id);

    CString Left(int count) const;
    CString Mid(int first, int count = -1) const;
    CString Right(int count) const;
    int Find(char c, int start = 0) const;
    int Find(LPCSTR text, int start = 0) const;
    void TrimLeft();
    void TrimRight();
    void MakeUpper();

    // A writable buffer of at least `minLength` bytes; ReleaseBuffer takes the text back up to
    // its NUL (or `length`).
    LPSTR GetBuffer(int minLength);
    void ReleaseBuffer(int length = -1);

private:
    std::string m_text;
};

// How CString::LoadString finds strings; without one installed, in the module's string
// table. Returns false when the string does not exist.
using AfxStringLoader = bool (*)(HINSTANCE module, UINT id, std::string& out);
void AfxSetStringLoader(AfxStringLoader loader);
