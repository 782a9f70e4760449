/*
 * Checks a table that gives out opaque handles for shared objects and takes them back as lookup
 * keys. The tests insert a Thing, then find it, remove it or try its handle on another table, and
 * expect null or false once a handle doesn't belong. They also pin the handle values: their range,
 * alignment, late reuse and limited number. The last two tests cover locking, first with a mutex
 * that records its holder, then with threads sharing one table.
 */
#include "platform/base/handle_table.h"

#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Thing {
    explicit Thing(int value) : value(value) {}
    int value;
};

// Left incomplete on purpose: these structs exist to give each handle its own pointer type, so
// mixing two handle types needs a cast.
struct HTHING__;
using HTHING = HTHING__*;
struct HOTHER__;
using HOTHER = HOTHER__*;

using ThingTable = HandleTable<HTHING, Thing>;
using OtherTable = HandleTable<HOTHER, Thing>;

UINT_PTR ValueOf(const void* handle) {
    return reinterpret_cast<UINT_PTR>(handle);
}

std::shared_ptr<Thing> MakeThing(int value) {
    return std::make_shared<Thing>(value);
}

} // namespace

TEST(HandleTable, FindsWhatWasInsertedUntilItIsRemoved) {
    ThingTable table(HandleKind::KernelObject);
    auto thing = MakeThing(7);
    HTHING handle = table.Insert(thing);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(table.Find(handle), thing);

    EXPECT_EQ(table.Remove(handle), thing);
    EXPECT_EQ(table.Find(handle), nullptr);
    EXPECT_EQ(table.Remove(handle), nullptr);
    EXPECT_EQ(table.Find(nullptr), nullptr);
}

TEST(HandleTable, AnObjectFoundStaysAliveWhenItsHandleIsRemoved) {
    ThingTable table(HandleKind::GdiObject);
    HTHING handle = table.Insert(MakeThing(3));
    std::shared_ptr<Thing> held = table.Find(handle);
    table.Remove(handle);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->value, 3);
    // A count of one shows that the table dropped its reference on removal, so the object now
    // lives exactly as long as the caller holds it.
    EXPECT_EQ(held.use_count(), 1);
}

TEST(HandleTable, InsertNamesTheObjectWithTheHandleItReturns) {
    ThingTable table(HandleKind::Window);
    HTHING named = nullptr;
    HTHING handle = table.Insert(MakeThing(1), [&](HTHING given) { named = given; });
    EXPECT_EQ(named, handle);
}

TEST(HandleTable, WithRunsOnlyOnALiveObject) {
    ThingTable table(HandleKind::Menu);
    HTHING handle = table.Insert(MakeThing(1));
    EXPECT_TRUE(table.With(handle, [](Thing& thing) { thing.value = 5; }));
    EXPECT_EQ(table.Find(handle)->value, 5);
    table.Remove(handle);
    bool ran = false;
    EXPECT_FALSE(table.With(handle, [&](Thing&) { ran = true; }));
    EXPECT_FALSE(ran);
}

// Other code relies on these: a menu handle cut to a 32-bit command id, predefined registry
// keys at 0x80000001 and up, system-colour brushes and resource ids as small numbers.
TEST(HandleTable, ValuesLieInTheirKindsRangeBelowBit31AndAlignedLikeAPointer) {
    const HandleKind kinds[] = {HandleKind::KernelObject, HandleKind::RegistryKey,
                                HandleKind::Window, HandleKind::GdiObject, HandleKind::Menu};
    for (HandleKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        ThingTable table(kind);
        for (int i = 0; i < 3000; ++i) {
            const UINT_PTR value = ValueOf(table.Insert(MakeThing(i)));
            EXPECT_GE(value, HandleKindBase(kind));
            EXPECT_LT(value, HandleKindBase(kind) + 0x10000000u);
            EXPECT_LT(value, 0x80000000u);
            EXPECT_EQ(value % 8, 0u);
            // Removing every second object leaves the table partly filled, so the range is also
            // checked on values given out after removals.
            if (i % 2 == 0) {
                table.Remove(reinterpret_cast<HTHING>(value));
            }
        }
    }
}

TEST(HandleTable, AFreedHandleIsRefusedAndNotHandedOutAgainSoon) {
    ThingTable table(HandleKind::KernelObject);
    std::set<UINT_PTR> seen;
    std::vector<HTHING> freed;
    // One object at a time: the pattern that reuses a freed slot soonest.
    for (int i = 0; i < 20000; ++i) {
        HTHING handle = table.Insert(MakeThing(i));
        // The set refuses a value it already holds, so second turns false at the first repeat.
        ASSERT_TRUE(seen.insert(ValueOf(handle)).second) << "value repeated after " << i;
        table.Remove(handle);
        freed.push_back(handle);
    }
    // With an object in the table again, a stale handle must still find nothing rather than the
    // newcomer.
    HTHING live = table.Insert(MakeThing(-1));
    for (HTHING handle : freed) {
        ASSERT_EQ(table.Find(handle), nullptr);
    }
    EXPECT_NE(table.Find(live), nullptr);
}

TEST(HandleTable, AHandleOfOneTableIsRefusedByAnother) {
    ThingTable things(HandleKind::Window);
    OtherTable others(HandleKind::GdiObject);
    // Both first handles sit in slot 0 of generation 0: only the kind tells them apart.
    HTHING thing = things.Insert(MakeThing(1));
    HOTHER other = others.Insert(MakeThing(2));
    // The casts get past the compile-time check that would normally stop this mix-up, which leaves
    // the table's own check of the value.
    auto asOther = reinterpret_cast<HOTHER>(thing);
    auto asThing = reinterpret_cast<HTHING>(other);
    EXPECT_EQ(others.Find(asOther), nullptr);
    EXPECT_EQ(things.Find(asThing), nullptr);
    EXPECT_FALSE(others.With(asOther, [](Thing&) {}));
    EXPECT_EQ(others.Remove(asOther), nullptr);
    EXPECT_EQ(others.Find(other)->value, 2);
}

TEST(HandleTable, AValueWithStrayBitsIsRefused) {
    ThingTable table(HandleKind::Menu);
    const UINT_PTR value = ValueOf(table.Insert(MakeThing(1)));
    // Bits 0 and 2 lie below the 8-byte alignment and 0x80000000 is bit 31, so all three are clear
    // in a valid handle. A lookup that masked them off would wrongly accept the altered value.
    for (UINT_PTR stray : {UINT_PTR{1}, UINT_PTR{4}, UINT_PTR{0x80000000u}}) {
        EXPECT_EQ(table.Find(reinterpret_cast<HTHING>(value | stray)), nullptr) << stray;
    }
}

TEST(HandleTable, AFullTableRefusesUntilASlotIsFreed) {
    ThingTable table(HandleKind::GdiObject);
    auto thing = MakeThing(0);
    HTHING first = nullptr;
    for (std::uint32_t i = 0; i < handle_bits::kSlotCount; ++i) {
        // One object may be inserted many times, and each insertion takes a slot of its own.
        HTHING handle = table.Insert(thing);
        ASSERT_NE(handle, nullptr) << i;
        first = first ? first : handle;
    }
    EXPECT_EQ(table.Insert(thing), nullptr);
    table.Remove(first);
    HTHING again = table.Insert(thing);
    ASSERT_NE(again, nullptr);
    // A single slot is free, so the new handle has to reuse it. Its value must differ all the
    // same, or the old handle would come back to life and name the new entry.
    EXPECT_NE(again, first);
    EXPECT_EQ(table.Find(first), nullptr);
}

namespace {

// Whether the calling thread holds a WatchedLock.
thread_local bool t_holdsWatchedLock = false;

// A mutex that notes its holder in a thread-local flag. The flag is set after locking and cleared
// before unlocking, so it's never true while the mutex is free.
struct WatchedLock {
    void lock() {
        mutex.lock();
        t_holdsWatchedLock = true;
    }
    void unlock() {
        t_holdsWatchedLock = false;
        mutex.unlock();
    }
    std::mutex mutex;
};

} // namespace

TEST(HandleTable, WithRunsUnderTheTablesLockAndFindReturnsOutsideIt) {
    HandleTable<HTHING, Thing, WatchedLock> table(HandleKind::Menu);
    // The callback runs inside Insert with the lock held, so the object can learn its handle
    // before another thread can find it. This mutex isn't recursive, so a callback must not call
    // the table again.
    HTHING handle = table.Insert(MakeThing(1), [](HTHING) { EXPECT_TRUE(t_holdsWatchedLock); });
    EXPECT_FALSE(t_holdsWatchedLock);
    table.With(handle, [](Thing&) { EXPECT_TRUE(t_holdsWatchedLock); });
    EXPECT_NE(table.Find(handle), nullptr);
    EXPECT_FALSE(t_holdsWatchedLock);
}

// Each thread inserts, finds and removes its own objects while looking up the handles the
// others publish: a handle found must name the object it was made for, never another one.
TEST(HandleTable, ThreadsInsertFindAndRemoveConcurrently) {
    ThingTable table(HandleKind::KernelObject);
    constexpr int kThreads = 4;
    constexpr int kRounds = 3000;
    std::vector<std::atomic<HTHING>> published(kThreads);
    std::atomic<int> mixUps{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                // Each thread has its own block of values: thread 2 uses 6000 to 8999, so dividing
                // a value by 3000 gives back the thread that made it.
                const int value = t * kRounds + i;
                HTHING handle = table.Insert(MakeThing(value));
                std::shared_ptr<Thing> own = table.Find(handle);
                if (!own || own->value != value) {
                    mixUps.fetch_add(1);
                }
                published[t].store(handle);
                const int other = (t + 1) % kThreads;
                // Null until the neighbour has published, and possibly removed by now. Finding
                // nothing is fine in both cases; an object made by some other thread counts as a
                // mix-up.
                HTHING theirs = published[other].load();
                std::shared_ptr<Thing> found = table.Find(theirs);
                if (found && found->value / kRounds != other) {
                    mixUps.fetch_add(1);
                }
                // Every third object stays, 1000 for each thread, so the table keeps filling while
                // other slots are freed and taken again.
                if (i % 3 != 0) {
                    table.Remove(handle);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mixUps.load(), 0);
}
