#pragma once

// The one kind of table behind every handle the layer hands out (kernel objects, registry
// keys, windows, GDI objects, menus). A handle is a number dressed as a pointer, never an
// address, so a stale or foreign handle is refused instead of being dereferenced.
//
// A handle value, pointer-sized but always below 2^31:
//
//   bit  31      0 (the predefined registry keys have it set; a menu handle survives being cut
//                to a 32-bit command id)
//   bits 28..30  the table's kind, never 0: a value is at least 0x10000000, so it never looks
//                like a small integer, a resource id or a system-colour brush (colour index + 1)
//   bits 19..27  the slot's generation, bumped whenever the slot is freed
//   bits  3..18  the slot
//   bits  0..2   0, aligned like a pointer
//
// A value of one table is refused by every other (the kind differs). A freed slot waits in
// line behind kReuseDelay other freed slots before it is taken again, and comes back with the
// next generation, so a value returns only after hundreds of thousands of frees in its table.

#include "platform/base/win_types.h"

#include <cassert>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

enum class HandleKind : std::uint32_t {
    KernelObject = 1,
    RegistryKey = 2,
    Window = 3,
    ForeignWindow = 4, // other processes' windows: numbered by foreign_windows.cpp, no table
    GdiObject = 5,
    Menu = 6,
};

namespace handle_bits {
inline constexpr unsigned kSlotShift = 3;
inline constexpr unsigned kSlotBits = 16;
inline constexpr unsigned kGenerationShift = kSlotShift + kSlotBits;
inline constexpr unsigned kGenerationBits = 9;
inline constexpr unsigned kKindShift = kGenerationShift + kGenerationBits;
static_assert(kKindShift == 28, "three bits of kind below bit 31");
inline constexpr std::uint32_t kSlotCount = 1u << kSlotBits;
inline constexpr std::uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
} // namespace handle_bits

// The lowest value a handle of this kind can have; the kind's values fill the 2^28 above it.
constexpr UINT_PTR HandleKindBase(HandleKind kind) {
    return static_cast<UINT_PTR>(kind) << handle_bits::kKindShift;
}

// Objects are held by shared_ptr: a lookup hands out shared ownership, so an object stays
// alive while a thread uses it even if another thread removes its handle meanwhile, and
// Remove gives the object back so that it dies outside the table's lock. Mutex is any type
// with lock() and unlock(); a table may share a lock that callers already hold around it.
// Objects are never destroyed under the table's own lock except when the table itself goes.
template <class Handle, class Object, class Mutex = std::mutex> class HandleTable {
public:
    // How many freed slots wait before the oldest is taken again.
    static constexpr std::size_t kReuseDelay = 1024;

    explicit HandleTable(HandleKind kind) : m_kind(kind) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // A new handle for the object, or null when all slots are in use.
    Handle Insert(std::shared_ptr<Object> object) {
        return Insert(std::move(object), [](Handle) {});
    }

    // As Insert, and tells `name` the handle under the table's lock, before any other thread
    // can look the object up by it (a window records its own handle this way).
    template <class Name> Handle Insert(std::shared_ptr<Object> object, Name&& name) {
        assert(object != nullptr);
        std::lock_guard guard(m_lock);
        const std::optional<std::uint32_t> slot = TakeSlotLocked();
        if (!slot) {
            return nullptr;
        }
        Slot& entry = m_slots[*slot];
        entry.object = std::move(object);
        const Handle handle = MakeHandle(*slot, entry.generation);
        name(handle);
        return handle;
    }

    std::shared_ptr<Object> Find(Handle handle) const {
        std::lock_guard guard(m_lock);
        const std::optional<std::uint32_t> slot = LiveSlotLocked(handle);
        return slot ? m_slots[*slot].object : nullptr;
    }

    // Runs use(object) under the table's lock, for objects whose fields the lock guards.
    // False when the handle names nothing.
    template <class Use> bool With(Handle handle, Use&& use) {
        std::lock_guard guard(m_lock);
        const std::optional<std::uint32_t> slot = LiveSlotLocked(handle);
        if (!slot) {
            return false;
        }
        use(*m_slots[*slot].object);
        return true;
    }

    // Forgets the handle and gives back its object, or null when the handle names nothing.
    std::shared_ptr<Object> Remove(Handle handle) {
        std::lock_guard guard(m_lock);
        const std::optional<std::uint32_t> slot = LiveSlotLocked(handle);
        if (!slot) {
            return nullptr;
        }
        Slot& entry = m_slots[*slot];
        std::shared_ptr<Object> object = std::move(entry.object);
        entry.generation = (entry.generation + 1) & handle_bits::kGenerationMask;
        m_free.push_back(*slot);
        return object;
    }

private:
    struct Slot {
        std::shared_ptr<Object> object;
        std::uint32_t generation = 0;
    };

    std::optional<std::uint32_t> TakeSlotLocked() {
        const bool fresh = m_slots.size() < handle_bits::kSlotCount;
        if (m_free.size() > kReuseDelay || (!fresh && !m_free.empty())) {
            const std::uint32_t slot = m_free.front();
            m_free.pop_front();
            return slot;
        }
        if (!fresh) {
            return std::nullopt;
        }
        m_slots.emplace_back();
        return static_cast<std::uint32_t>(m_slots.size() - 1);
    }

    Handle MakeHandle(std::uint32_t slot, std::uint32_t generation) const {
        const UINT_PTR value =
            HandleKindBase(m_kind) |
            (static_cast<UINT_PTR>(generation) << handle_bits::kGenerationShift) |
            (static_cast<UINT_PTR>(slot) << handle_bits::kSlotShift);
        return reinterpret_cast<Handle>(value);
    }

    // The slot a handle names while its object lives: the whole value must match, so a handle
    // of another kind, an earlier generation or with stray bits set names nothing.
    std::optional<std::uint32_t> LiveSlotLocked(Handle handle) const {
        const auto value = reinterpret_cast<UINT_PTR>(handle);
        const auto slot = static_cast<std::uint32_t>(value >> handle_bits::kSlotShift) &
                          (handle_bits::kSlotCount - 1);
        if (slot >= m_slots.size()) {
            return std::nullopt;
        }
        const Slot& entry = m_slots[slot];
        if (!entry.object || MakeHandle(slot, entry.generation) != handle) {
            return std::nullopt;
        }
        return slot;
    }

    const HandleKind m_kind;
    mutable Mutex m_lock;
    std::vector<Slot> m_slots;
    std::deque<std::uint32_t> m_free; // freed slots, oldest first
};
