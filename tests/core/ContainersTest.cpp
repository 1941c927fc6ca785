/*
 * Checks List and PtrArray through their public fields, comparing head, tail, links, slots and
 * counts with what an operation has to leave behind. The list helpers collect the stored pointers
 * in both directions, so a link broken in one direction shows up even when the other is intact.
 * Both containers hold pointers to values that live outside them, and Tracked counts deletions to
 * show which operations end a value's life. The walk tests change a list while a Walk is under way
 * and compare the visited values with the final content.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/List.h"
#include "core/PtrArray.h"

namespace {

// Counts its own deletions, to see which operations delete values.
struct Tracked {
    // The counter belongs to the test and must outlive the Tracked, whose destructor writes
    // through this pointer.
    explicit Tracked(int* counter) : deleted(counter) {}
    virtual ~Tracked() { ++*deleted; }
    int* deleted;
};

// Collects pointers, not the values behind them, so two nodes holding equal values at different
// addresses still count as different.
template <class T>
std::vector<T*> forward(const List<T>& list) {
    std::vector<T*> out;
    for (auto* n = list.head; n; n = n->next) out.push_back(n->value);
    return out;
}

// Follows prev from the tail. A node linked in by next alone would appear in forward() but be
// missing here.
template <class T>
std::vector<T*> backward(const List<T>& list) {
    std::vector<T*> out;
    for (auto* n = list.tail; n; n = n->prev) out.push_back(n->value);
    return out;
}

// Head, tail, count and both link directions agree.
template <class T>
void expectList(const List<T>& list, const std::vector<T*>& values) {
    EXPECT_EQ(list.count, static_cast<int32_t>(values.size()));
    EXPECT_EQ(forward(list), values);
    // The backward walk must give the same values in reverse: for a, b, c it is compared with c,
    // b, a.
    std::vector<T*> reversed(values.rbegin(), values.rend());
    EXPECT_EQ(backward(list), reversed);
    EXPECT_EQ(list.head == nullptr, values.empty());
    EXPECT_EQ(list.tail == nullptr, values.empty());
    // An empty list has no end nodes to look into. The two checks above have already compared the
    // null ends with the expected emptiness.
    if (list.head) {
        EXPECT_EQ(list.head->prev, nullptr);
    }
    if (list.tail) {
        EXPECT_EQ(list.tail->next, nullptr);
    }
}

// The tests store the addresses of these globals. They were not made with new, so lists holding
// them may use Remove and RemoveNode but not the deleting operations.
int a = 1, b = 2, c = 3, d = 4;

TEST(List, NewListIsEmpty) {
    List<int> list;
    expectList<int>(list, {});
}

TEST(List, PushBackAndInsertKeepOrderAndLinks) {
    List<int> list;
    list.PushBack(&b);
    list.PushBack(&d);
    list.InsertBefore(&b, &a);  // new head
    list.InsertAfter(&b, &c);
    expectList<int>(list, {&a, &b, &c, &d});
    list.InsertAfter(&d, &a);  // new tail; a value may be stored twice
    expectList<int>(list, {&a, &b, &c, &d, &a});
    // &a now sits in the first and the fifth node, and the search has to stop at the first.
    EXPECT_EQ(list.FindNode(&a), list.head);  // the first from the head
}

TEST(List, AddUniqueSkipsAPresentValue) {
    List<int> list;
    list.AddUnique(&a);
    list.AddUnique(&b);
    // The second &a is the same pointer as the first, so the list stays at two nodes.
    list.AddUnique(&a);
    expectList<int>(list, {&a, &b});
}

TEST(List, RemoveNodeUnlinksAndReturnsTheNextNode) {
    struct Case {
        const char* name;
        int removeIndex;
        std::vector<int*> after;
    };
    const Case cases[] = {
        {"head", 0, {&b, &c}},
        {"middle", 1, {&a, &c}},
        {"tail", 2, {&a, &b}},
    };
    // Each case builds its own a, b, c, because the removal changes the list.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        List<int> list;
        list.PushBack(&a);
        list.PushBack(&b);
        list.PushBack(&c);
        auto* node = list.head;
        for (int i = 0; i < k.removeIndex; ++i) node = node->next;
        // Read before the removal, since the node must not be used once it is unlinked. For the
        // tail, index 2, this is null.
        auto* expectedNext = node->next;
        EXPECT_EQ(list.RemoveNode(node), expectedNext);
        expectList(list, k.after);
    }
}

TEST(List, RemoveNodeOfTheOnlyNodeEmptiesTheList) {
    List<int> list;
    list.PushBack(&a);
    EXPECT_EQ(list.RemoveNode(list.head), nullptr);
    expectList<int>(list, {});
}

TEST(List, RemoveOfAnAbsentValueChangesNothing) {
    List<int> list;
    list.PushBack(&a);
    list.PushBack(&b);
    list.Remove(&c);
    expectList<int>(list, {&a, &b});
    list.Remove(&a);
    expectList<int>(list, {&b});
}

// Remove and the list's destructor drop nodes but keep the values. DeleteValue and DeleteAll also
// delete the values, which raises the counter.
TEST(List, OnlyTheDeletingOperationsDeleteValues) {
    int deleted = 0;
    auto* x = new Tracked(&deleted);
    auto* y = new Tracked(&deleted);
    auto* z = new Tracked(&deleted);
    {
        List<Tracked> list;
        list.PushBack(x);
        // A null value takes up a node and counts as a member. After z and x are gone, the count
        // of 2 stands for this node and y.
        list.PushBack(nullptr);
        list.PushBack(y);
        list.PushBack(z);
        // From here on z is outside the list and still alive, so the test has to delete it or
        // store it again.
        list.Remove(z);
        EXPECT_EQ(deleted, 0);
        list.DeleteValue(x);
        EXPECT_EQ(deleted, 1);
        list.DeleteValue(x);  // no longer there
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(list.count, 2);
        list.DeleteAll();  // the null value's node is freed, nothing deleted for it
        EXPECT_EQ(deleted, 2);
        expectList<Tracked>(list, {});
        // Puts the living z back, so that the list is not empty when the scope ends and its
        // destructor has a value it could delete.
        list.PushBack(z);
    }
    EXPECT_EQ(deleted, 2);  // the destructor leaves values alone
    // The list gave up its node without touching z, so the test still owns it.
    delete z;
}

TEST(List, EraseNodeDuringAWalkContinuesFromTheNextNode) {
    int deleted = 0;
    List<Tracked> list;
    for (int i = 0; i < 4; ++i) list.PushBack(new Tracked(&deleted));
    int visited = 0;
    // The loop header has no step, because the current node is gone after EraseNode. The returned
    // next node is the only way on.
    for (auto* n = list.head; n;) {
        ++visited;
        // The append comes before the second node is erased, while nodes three and four still
        // follow it. The walk therefore goes on to the new tail: 4 + 1 = 5 visits and 5 deletions.
        if (visited == 2) list.PushBack(new Tracked(&deleted));  // reached by this walk
        n = list.EraseNode(n);
    }
    EXPECT_EQ(visited, 5);
    EXPECT_EQ(deleted, 5);
    expectList<Tracked>(list, {});
}

// At each value the walk visits, a step changes the list as an event handler
// might; the walk must visit what the case says and never touch a freed node.
TEST(ListWalk, SurvivesRemovalsAndReachesAppendedValues) {
    struct Case {
        const char* name;
        // At the visit of value `at`: remove these values, then append these.
        int at;
        std::vector<int> remove;
        std::vector<int> append;
        std::vector<int> visited;
        std::vector<int> after;
    };
    // Every case starts from 0, 1, 2, 3. In "the next node" the walk stands on 1 while 2 is
    // removed, so it goes 0, 1, 3. In "everything, then an append" it stands on 2 when the list is
    // emptied and 5 is added, and it still reaches 5.
    const std::vector<Case> cases = {
        {"no change", 1, {}, {}, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"the node it stands on", 1, {1}, {}, {0, 1, 2, 3}, {0, 2, 3}},
        {"the next node", 1, {2}, {}, {0, 1, 3}, {0, 1, 3}},
        {"the node before", 2, {1}, {}, {0, 1, 2, 3}, {0, 2, 3}},
        {"itself and the one before", 2, {2, 1}, {}, {0, 1, 2, 3}, {0, 3}},
        {"the head while on it", 0, {0}, {}, {0, 1, 2, 3}, {1, 2, 3}},
        {"everything", 1, {0, 1, 2, 3}, {}, {0, 1}, {}},
        {"the tail while on it, then an append", 3, {3}, {4}, {0, 1, 2, 3, 4}, {0, 1, 2, 4}},
        {"everything, then an append", 2, {0, 1, 2, 3}, {5}, {0, 1, 2, 5}, {5}},
        {"an append at the tail", 3, {}, {4, 5}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        // Each value equals its own index, so the numbers in a case serve both as indices here and
        // as expected values.
        int values[6] = {0, 1, 2, 3, 4, 5};
        List<int> list;
        for (int i = 0; i < 4; ++i) list.PushBack(&values[i]);
        std::vector<int> visited;
        List<int>::Walk walk(list);
        // A null return ends the loop, so the lists walked this way hold no null values.
        while (int* v = walk.Next()) {
            visited.push_back(*v);
            if (*v != c.at) continue;
            // Removals run before appends. A case that removes everything thus appends to an empty
            // list, where the new node becomes both head and tail.
            for (int r : c.remove) list.Remove(&values[r]);
            for (int a : c.append) list.PushBack(&values[a]);
        }
        std::vector<int> after;
        for (auto* n = list.head; n; n = n->next) after.push_back(*n->value);
        EXPECT_EQ(visited, c.visited) << c.name;
        EXPECT_EQ(after, c.after) << c.name;
        // Compares the counter separately, since the loop above follows the links and would not
        // notice a wrong count.
        EXPECT_EQ(list.count, static_cast<int32_t>(c.after.size())) << c.name;
    }
}

TEST(ListWalk, NestedWalksOfOneListEachSurviveTheInnerRemoval) {
    int values[3] = {0, 1, 2};
    List<int> list;
    for (int& v : values) list.PushBack(&v);
    std::vector<int> outer, inner;
    List<int>::Walk a(list);
    while (int* v = a.Next()) {
        outer.push_back(*v);
        // The inner walk runs once, while the outer one stands on 1. Removing 1 inside it takes
        // away the node both walks stand on, and both must still reach 2.
        if (*v != 1) continue;
        List<int>::Walk b(list);
        while (int* w = b.Next()) {
            inner.push_back(*w);
            if (*w == 1) list.Remove(w);
        }
    }
    EXPECT_EQ(outer, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(inner, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.count, 2);
}

// A copy kept elsewhere trusts the list while the count stands still.
TEST(List, ChangesCountsEveryChangeOfOrderOrMembershipAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(List<int>&, int*)> step;  // on the list a, b, c, with another value
        uint64_t changes;
    };
    const Case cases[] = {
        {"push back", [](List<int>& l, int* v) { l.PushBack(v); }, 1},
        {"insert after and before", [](List<int>& l, int* v) { l.InsertAfter(&a, v), l.InsertBefore(&a, v); }, 2},
        {"remove", [](List<int>& l, int*) { l.Remove(&b); }, 1},
        {"remove an absent value", [](List<int>& l, int* v) { l.Remove(v); }, 0},
        {"add a present value", [](List<int>& l, int*) { l.AddUnique(&c); }, 0},
        {"swap the tail forward", [](List<int>& l, int*) { l.SwapWithPrev(l.tail); }, 1},
        {"swap the head", [](List<int>& l, int*) { l.SwapWithPrev(l.head); }, 0},
        {"find and walk", [](List<int>& l, int*) {
             l.FindNode(&c);
             List<int>::Walk walk(l);
             while (walk.Next()) {
             }
         }, 0},
    };
    for (const Case& t : cases) {
        List<int> list;
        for (int* v : {&a, &b, &c}) list.PushBack(v);
        // Building the list already counts as changes, so the test compares the difference and not
        // the total.
        const uint64_t before = list.Changes();
        // Passes &d, which is not in the list, so removing it must count 0. Inserting it after and
        // before a counts 2.
        t.step(list, &d);
        EXPECT_EQ(list.Changes() - before, t.changes) << t.name;
    }
}

TEST(ListWalk, AWalkStoodOnANodeGoesOnAfterItAndSurvivesItsRemoval) {
    int values[4] = {0, 1, 2, 3};
    List<int> list;
    for (int& v : values) list.PushBack(&v);
    List<int>::Walk walk(list);
    // Standing on node 1 makes the next call give 2, without a visit to 0 or 1 first.
    walk.StandOn(list.FindNode(&values[1]));
    EXPECT_EQ(walk.Next(), &values[2]);
    // Moves the walk back from 2 to 1, so that the removal below hits the node it stands on.
    walk.StandOn(list.FindNode(&values[1]));
    list.Remove(&values[1]);
    EXPECT_EQ(walk.Next(), &values[2]) << "stands on the node before instead";
}

TEST(List, SwapWithPrevFixesHeadTailAndLinks) {
    {
        List<int> list;
        list.PushBack(&a);
        list.PushBack(&b);
        list.SwapWithPrev(list.tail);
        expectList<int>(list, {&b, &a});
    }
    {
        List<int> list;
        for (int* v : {&a, &b, &c, &d}) list.PushBack(v);
        // Swaps two inner nodes, c with the b before it, so neither head nor tail may change. The
        // swap after it involves the tail, which then has to become b.
        list.SwapWithPrev(list.FindNode(&c));
        expectList<int>(list, {&a, &c, &b, &d});
        list.SwapWithPrev(list.tail);
        expectList<int>(list, {&a, &c, &d, &b});
        list.SwapWithPrev(list.head);  // the head has no predecessor: unchanged
        expectList<int>(list, {&a, &c, &d, &b});
    }
}

TEST(PtrArray, GrowsByEightWithNullSlots) {
    PtrArray<int> array;
    // The array starts with one slot, not with a full step of eight.
    EXPECT_EQ(array.capacity, 1);
    EXPECT_EQ(array.growStep, 8);
    int values[10];
    std::vector<int32_t> capacities;
    for (int i = 0; i < 10; ++i) {
        array.Add(&values[i]);
        capacities.push_back(array.capacity);
    }
    // The first Add fits the single slot. The second grows it to 1 + 8 = 9, which lasts through
    // the ninth, and the tenth grows it to 9 + 8 = 17.
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 9, 9, 9, 9, 9, 9, 9, 9, 17}));
    EXPECT_EQ(array.count, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(array.items[i], &values[i]) << i;
    for (int i = 10; i < 17; ++i) EXPECT_EQ(array.items[i], nullptr) << i;
}

TEST(PtrArray, GrowAtTheFrontOpensNullSlots) {
    PtrArray<int> array(2);
    array.Add(&a);
    array.Add(&b);
    // With false the three new slots open before the old ones: capacity 2 + 3 = 5, and a and b
    // move to slots 3 and 4. The count stays 2, so it no longer tells where the filled slots are.
    array.Grow(3, false);
    EXPECT_EQ(array.capacity, 5);
    EXPECT_EQ(array.count, 2);
    EXPECT_EQ(std::vector<int*>(array.items, array.items + 5), (std::vector<int*>{nullptr, nullptr, nullptr, &a, &b}));
}

TEST(PtrArray, ClearKeepsSlotsAndAddOverwritesSlotZero) {
    PtrArray<int> array(4);
    array.Add(&a);
    array.Add(&b);
    array.Clear();
    EXPECT_EQ(array.count, 0);
    // Clear resets the count and leaves the pointers, so slot 1 still holds b. At() checks the
    // count and gives null, while items[] shows the slot itself.
    EXPECT_EQ(array.items[1], &b);
    array.Add(&c);
    EXPECT_EQ(array.items[0], &c);
    EXPECT_EQ(array.At(1), nullptr);  // beyond count
    array.Zero();
    EXPECT_EQ(array.items[1], nullptr);
}

TEST(PtrArray, DeleteAllDeletesEveryFilledSlotOfTheCapacity) {
    int deleted = 0;
    PtrArray<Tracked> array(4);
    array.Add(new Tracked(&deleted));
    array.Add(nullptr);
    array.Add(new Tracked(&deleted));
    array.items[3] = new Tracked(&deleted);  // filled but beyond count
    // Sets the count to 0, so a DeleteAll bounded by the count would delete nothing. It has to go
    // through all 4 slots and pass over the null one, which makes 3 deletions.
    array.Clear();
    array.DeleteAll();
    EXPECT_EQ(deleted, 3);
    array.Zero();
}

}  // namespace
