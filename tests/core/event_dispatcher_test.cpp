/*
 * Checks whom CEventDispatcher calls, in what order, and what happens when handlers change the
 * subscriptions while an event is being fired. Subscribers are Probe objects passed as user data
 * to Record, which appends their id to a list, so comparing that list shows both the selection and
 * the order. A probe's optional action lets it subscribe, remove, clear or fire from inside the
 * call.
 */
#include "core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A subscriber that records its id and may act when called.
struct Probe {
    std::vector<int>* calls;
    int id;
    std::function<void()> action = {};
};

void Record(void*, void* userData) {
    auto* probe = static_cast<Probe*>(userData);
    // The id is recorded before the action runs, so a nested Fire adds its ids after this one.
    probe->calls->push_back(probe->id);
    if (probe->action) {
        probe->action();
    }
}

class EventDispatcherTest : public testing::Test {
protected:
    CEventDispatcher dispatcher;
    std::vector<int> calls;
    // Only its address matters, as part of the key.
    int sender = 0;
};

TEST_F(EventDispatcherTest, SameHandlerAndUserDataAreKeptOnce) {
    Probe probe{&calls, 1};
    dispatcher.Subscribe(0, 0, &sender, &probe, Record);
    dispatcher.Subscribe(0, 0, &sender, &probe, Record);
    dispatcher.Fire(0, 0, &sender);
    EXPECT_EQ(calls, std::vector<int>{1});
}

// Two numbers and the sender form the key, so c and d are not called. The later fires change one
// part at a time and reach nobody.
TEST_F(EventDispatcherTest, SubscribersAreCalledInOrderPerKey) {
    Probe a{&calls, 1}, b{&calls, 2}, c{&calls, 3}, d{&calls, 4};
    int otherSender = 0;
    dispatcher.Subscribe(0, 0, &sender, &a, Record);
    dispatcher.Subscribe(0, 0, &sender, &b, Record);
    dispatcher.Subscribe(0, 0, &otherSender, &c, Record);
    dispatcher.Subscribe(1, 0, &sender, &d, Record);
    dispatcher.Subscribe(0, 0, &sender, &a, nullptr);  // a null handler is skipped
    dispatcher.Fire(0, 0, &sender);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    calls.clear();
    dispatcher.Fire(0, 1, &sender);
    dispatcher.Fire(2, 0, &sender);
    dispatcher.Fire(0, 0, nullptr);
    EXPECT_TRUE(calls.empty());
}

// A single call removes the subscriber from both keys it was registered under.
TEST_F(EventDispatcherTest, RemoveSubscriberLeavesTheOthersInOrder) {
    Probe a{&calls, 1}, b{&calls, 2}, c{&calls, 3};
    for (Probe* probe : {&a, &b, &c}) {
        dispatcher.Subscribe(0, 5, &sender, probe, Record);
        dispatcher.Subscribe(1, 2, &sender, probe, Record);
    }
    dispatcher.RemoveSubscriber(&b);
    dispatcher.Fire(0, 5, &sender);
    dispatcher.Fire(1, 2, &sender);
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 1, 3}));
}

// Subscribers 1, 2 and 3 on one key; 2 changes the registry while the event is fired.
struct Registry {
    CEventDispatcher events;
    std::vector<int> log;
    Probe first{&log, 1}, changer{&log, 2}, third{&log, 3}, late{&log, 9};
};

// "during" is the log of the fire in which subscriber 2 makes its change, "after" that of a second
// fire without one. A subscriber added to the key is reached in the same fire, and a removed one
// that has not been called yet is skipped. Removing itself does not make the fire miss subscriber
// 3.
TEST(EventDispatcher, HandlerChangesDuringAFire) {
    const struct {
        const char* name;
        std::function<void(Registry&)> change;
        std::vector<int> during, after;
    } cases[] = {
        {"subscribe to the same key",
         [](Registry& r) { r.events.Subscribe(0, 0, nullptr, &r.late, Record); },
         {1, 2, 3, 9},
         {1, 2, 3, 9}},
        {"remove a later subscriber",
         [](Registry& r) { r.events.RemoveSubscriber(&r.third); },
         {1, 2},
         {1, 2}},
        {"remove itself", [](Registry& r) { r.events.RemoveSubscriber(&r.changer); }, {1, 2, 3}, {1, 3}},
        {"clear the registry", [](Registry& r) { r.events.Clear(); }, {1, 2}, {}},
        {"clear and subscribe anew",
         [](Registry& r) {
             r.events.Clear();
             r.events.Subscribe(0, 0, nullptr, &r.late, Record);
         },
         {1, 2, 9},
         {9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Registry r;
        r.changer.action = [&] { c.change(r); };
        for (Probe* probe : {&r.first, &r.changer, &r.third}) {
            r.events.Subscribe(0, 0, nullptr, probe, Record);
        }
        r.events.Fire(0, 0, nullptr);
        EXPECT_EQ(r.log, c.during);
        r.log.clear();
        // Without the action the second fire shows only what the first left behind; otherwise the
        // change would be made again.
        r.changer.action = nullptr;
        r.events.Fire(0, 0, nullptr);
        EXPECT_EQ(r.log, c.after);
    }
}

// The victim is removed while the outer fire still has it ahead and before the nested one starts.
// Neither may call it, so only 1 and 2 are logged.
TEST_F(EventDispatcherTest, NestedFiresSeeRemovalsOfTheOuterOne) {
    Probe inner{&calls, 2};
    Probe victim{&calls, 3};
    Probe outer{&calls, 1, [&] {
                    dispatcher.RemoveSubscriber(&victim);
                    dispatcher.Fire(1, 0, &sender);
                }};
    dispatcher.Subscribe(0, 0, &sender, &outer, Record);
    dispatcher.Subscribe(0, 0, &sender, &victim, Record);
    dispatcher.Subscribe(1, 0, &sender, &inner, Record);
    dispatcher.Subscribe(1, 0, &sender, &victim, Record);
    dispatcher.Fire(0, 0, &sender);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

}  // namespace
