/*
 * Puts std::vector and std::map behind collection calls with signed sizes and indexes. CArray's
 * element access goes through at(), so a bad index throws, while inserting and removing use plain
 * iterator arithmetic with no check; CMap keeps its pairs ordered by key.
 */
#pragma once

// The two collections the programs use: a growable array and a keyed map, in the shape of
// their calls (GetSize, Add, Lookup, SetAt...). Keys of a CMap need operator<.

#include "platform/base/win_types.h"

#include <map>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_items.empty(); }
    // Gives -1 for an empty array, so a loop that runs up to and including it does nothing.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    void SetSize(INT_PTR size) { m_items.resize(static_cast<std::size_t>(size)); }
    INT_PTR Add(ARG_TYPE item) {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it
    // too.
    const TYPE& GetAt(INT_PTR index) const { return m_items.at(static_cast<std::size_t>(index)); }
    TYPE& ElementAt(INT_PTR index) { return m_items.at(static_cast<std::size_t>(index)); }
    void SetAt(INT_PTR index, ARG_TYPE item) { m_items.at(static_cast<std::size_t>(index)) = item; }
    // Grows the array when the index is past its end.
    void SetAtGrow(INT_PTR index, ARG_TYPE item) {
        // With 2 elements and index 5 the size becomes 6: elements 2 to 4 hold default values and
        // element 5 gets the item.
        if (index >= GetSize()) {
            SetSize(index + 1);
        }
        SetAt(index, item);
    }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    // The index must lie between 0 and the size; the size itself appends.
    void InsertAt(INT_PTR index, ARG_TYPE item) {
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    // The index plus the count must not pass the size.
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        auto first = m_items.begin() + static_cast<std::ptrdiff_t>(index);
        m_items.erase(first, first + static_cast<std::ptrdiff_t>(count));
    }
    void RemoveAll() { m_items.clear(); }
    TYPE* GetData() { return m_items.data(); }

private:
    std::vector<TYPE> m_items;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap {
public:
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_items.empty(); }
    // On a miss the value is left untouched, so a caller can preset a default.
    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        auto found = m_items.find(key);
        if (found == m_items.end()) {
            return FALSE;
        }
        value = found->second;
        return TRUE;
    }
    // A missing key is added with a default value; use Lookup to test for a key without inserting
    // it.
    VALUE& operator[](ARG_KEY key) { return m_items[key]; }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_items[key] = value; }
    BOOL RemoveKey(ARG_KEY key) { return m_items.erase(key) ? TRUE : FALSE; }
    void RemoveAll() { m_items.clear(); }

    // Visiting every pair, in key order.
    template <class F> void ForEach(F&& visit) const {
        // The visitor must not remove the key it is given, since the loop steps on from that
        // entry.
        for (const auto& [key, value] : m_items) {
            visit(key, value);
        }
    }

private:
    std::map<KEY, VALUE> m_items;
};
