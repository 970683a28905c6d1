/*
 * Pins down how Event behaves when its listeners change, above all while Invoke is still running.
 * The listeners are lambdas that count or record their calls, and some of them add, remove, invoke
 * or reset from inside their own call. Three ways to listen are covered: AddListener, undone
 * through the id it returns; Subscribe, undone when its Subscription is reset or destroyed; and
 * assignment, which holds one replaceable listener beside the added ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace tv {
namespace {

TEST(EventTest, ListenersRunInOrderAndRemovedOnesStop) {
    Event<int> e;
    std::vector<std::string> calls;
    int a = e.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    e.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_TRUE(e.RemoveListener(a));
    EXPECT_FALSE(e.RemoveListener(a));
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(e.listenerCount(), 1);
}

// What a listener does to the list while the event runs, and what the same run and the next one see.
TEST(EventTest, ChangesDuringInvokeFollowTheRules) {
    struct Case {
        const char* name;
        int callsFirstRun;   // listeners called by the run that made the change
        int callsSecondRun;  // by the next run
    };
    // Each case starts with two listeners. One added during a run waits for the next, giving 2
    // calls and then 3; one removed before its turn is skipped at once, giving 1 and 1.
    const Case cases[] = {{"adds a listener", 2, 3},
                          {"removes the next listener", 1, 1},
                          {"removes itself", 2, 1},
                          {"removes all", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> e;
        int calls = 0;
        // Declared before the lambda that captures it by reference; the real id arrives only when
        // the second listener is added, which is still before Invoke.
        int second = 0;
        bool changed = false;
        std::string what = c.name;
        int first = 0;
        first = e.AddListener([&] {
            ++calls;
            // The change is made once, so the second run shows only its result.
            if (changed) return;
            changed = true;
            if (what == "adds a listener") e.AddListener([&] { ++calls; });
            if (what == "removes the next listener") e.RemoveListener(second);
            if (what == "removes itself") e.RemoveListener(first);
            if (what == "removes all") e.RemoveAllListeners();
        });
        second = e.AddListener([&] { ++calls; });
        e.Invoke();
        EXPECT_EQ(calls, c.callsFirstRun);
        calls = 0;
        e.Invoke();
        EXPECT_EQ(calls, c.callsSecondRun);
    }
}

TEST(EventTest, ListenerThatRemovesItselfFinishesWithItsCapturesIntact) {
    Event<> e;
    auto token = std::make_shared<int>(7);
    int seen = 0, id = 0;
    id = e.AddListener([&, token] {
        e.RemoveListener(id);
        // Still running on its own captures after the removal.
        seen = *token;
    });
    // Leaves the listener's own copy as the last owner. If removal destroyed the callable in
    // mid-call, the int would be gone before it was read.
    token.reset();
    e.Invoke();
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(e.listenerCount(), 0);
}

TEST(EventTest, NestedInvokeSeesRemovalsOfTheOuterRun) {
    Event<int> e;
    std::vector<int> order;
    int b = 0;
    e.AddListener([&](int depth) {
        // Tens give the depth and units the listener, so 11 is the first listener in the nested
        // run. A 2 or 12 would mean the removed one was still called.
        order.push_back(depth * 10 + 1);
        if (depth == 0) {
            e.RemoveListener(b);
            e.Invoke(1);
        }
    });
    b = e.AddListener([&](int depth) { order.push_back(depth * 10 + 2); });
    e.Invoke(0);
    EXPECT_EQ(order, (std::vector<int>{1, 11}));
}

TEST(EventTest, SubscriptionRemovesOnDestructionAndMayOutliveTheEvent) {
    auto e = std::make_unique<Event<>>();
    int calls = 0;
    {
        Subscription s = e->Subscribe([&] { ++calls; });
        e->Invoke();
        Subscription moved = std::move(s);
        // The moved-from handle is empty, so only `moved` ends the subscription when the scope
        // closes. Calls: one before the move, one after it, none after the scope.
        EXPECT_FALSE(s);
        e->Invoke();
    }
    e->Invoke();
    EXPECT_EQ(calls, 2);

    Subscription late = e->Subscribe([&] { ++calls; });
    e.reset();
    late.Reset();  // the event is gone: nothing to do, nothing to crash
    EXPECT_FALSE(late);
}

TEST(EventTest, SubscriptionDroppedInsideItsOwnCallStopsLaterCalls) {
    Event<> e;
    int calls = 0;
    // Declared ahead of Subscribe so that the listener can reset the very handle that keeps it
    // subscribed.
    Subscription s;
    s = e.Subscribe([&] {
        ++calls;
        s.Reset();
    });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, AssignedListenerIsReplacedAndClearedWithoutTouchingSubscribers) {
    Event<int> e;
    std::vector<std::string> calls;
    e.AddListener([&](int) { calls.push_back("subscriber"); });
    e = [&](int) { calls.push_back("first"); };
    // Replaces "first" before any run, so that word never appears in the record. Assigning nullptr
    // later clears this slot alone, and the added listener still answers the last run.
    e = [&](int) { calls.push_back("second"); };
    e.Invoke(0);
    e = nullptr;
    e.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"subscriber", "second", "subscriber"}));
}

}  // namespace
}  // namespace tv
