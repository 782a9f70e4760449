/*
 * Implements the CString operations that need more than a line, all on one std::string of bytes.
 * Positions and counts are therefore bytes, not characters, and out-of-range ones are clamped or
 * give an empty string or -1. LoadString gets its text through a replaceable loader shared by the
 * whole process.
 */
#include "platform/afx/cstring.h"

#include "platform/afx/afx_resource_loaders.h"
#include "platform/afx/cwinapp.h"

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Atomic because one thread may install a loader while another loads a string.
std::atomic<AfxStringLoader> g_stringLoader{nullptr};

} // namespace

void AfxSetStringLoader(AfxStringLoader loader) {
    g_stringLoader.store(loader);
}

void CString::Format(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first pass uses up its argument list, so measuring works on a copy and args stays fresh
    // for the writing pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        m_text.clear();
    } else {
        // One byte more than the text for the NUL that vsnprintf writes; the resize below drops it
        // again. Writing to a separate string also lets an argument point into this string's old
        // text.
        std::string out(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<std::size_t>(length));
        m_text = std::move(out);
    }
    va_end(args);
}

BOOL CString::LoadString(UINT id) {
    AfxStringLoader loader = g_stringLoader.load();
    std::string text;
    if (!(loader ? loader : AfxLoadStringResource)(AfxGetResourceHandle(), id, text)) {
        return FALSE;
    }
    m_text = std::move(text);
    return TRUE;
}

CString CString::Left(int count) const {
    return CString(m_text.substr(0, static_cast<std::size_t>(count < 0 ? 0 : count)));
}

// A negative count means up to the end: Mid(2) of "abcde" is "cde", and Mid(2, 2) is "cd".
CString CString::Mid(int first, int count) const {
    if (first < 0) {
        first = 0;
    }
    if (static_cast<std::size_t>(first) >= m_text.size()) {
        return CString();
    }
    return CString(m_text.substr(static_cast<std::size_t>(first),
                                 count < 0 ? std::string::npos : static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0) {
        return CString();
    }
    std::size_t take = std::min(m_text.size(), static_cast<std::size_t>(count));
    return CString(m_text.substr(m_text.size() - take));
}

int CString::Find(char c, int start) const {
    std::size_t at = m_text.find(c, static_cast<std::size_t>(start < 0 ? 0 : start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR text, int start) const {
    std::size_t at = m_text.find(text ? text : "", static_cast<std::size_t>(start < 0 ? 0 : start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::TrimLeft() {
    std::size_t at = 0;
    // The cast matters: bytes from 0x80 up may be negative as char, which isspace does not accept.
    while (at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[at]))) {
        ++at;
    }
    m_text.erase(0, at);
}

void CString::TrimRight() {
    while (!m_text.empty() && std::isspace(static_cast<unsigned char>(m_text.back()))) {
        m_text.pop_back();
    }
}

void CString::MakeUpper() {
    for (char& c : m_text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

// The pointer holds until the string is next changed or resized. Added bytes are NULs, which lets
// ReleaseBuffer find the end of shorter text.
LPSTR CString::GetBuffer(int minLength) {
    if (minLength > 0 && m_text.size() < static_cast<std::size_t>(minLength)) {
        m_text.resize(static_cast<std::size_t>(minLength));
    }
    return m_text.data();
}

void CString::ReleaseBuffer(int length) {
    std::size_t end = length < 0 ? std::strlen(m_text.c_str()) : static_cast<std::size_t>(length);
    // Never grows the string, even if the given length exceeds the buffer.
    m_text.resize(std::min(end, m_text.size()));
}
