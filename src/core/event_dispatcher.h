// Connects event sources (controls, dialogs, fades, the sound manager) with handlers.
// Family 0 carries the GUI events, family 1 the fade and sound events.
#pragma once

#include <map>
#include <utility>
#include <vector>

class CEventDispatcher {
public:
    using Handler = void (*)(void* sender, void* userData);

    // The same handler with the same user data is kept once per (family, event, sender).
    void Subscribe(int family, int eventNumber, void* sender, void* userData, Handler handler);
    // Calls the handlers in subscription order, including those a handler adds meanwhile.
    void Fire(int family, int eventNumber, void* sender);
    void RemoveSubscriber(void* userData);
    void Clear();

private:
    struct Entry {
        Handler handler;
        void* userData;
        bool removed = false;
    };
    using Key = std::pair<int, void*>;
    using List = std::vector<Entry>;

    List* Find(int family, const Key& key);
    template <typename Visit>
    void ForEachEntry(Visit visit);
    void Purge();

    std::map<int, std::map<Key, List>> families_;
    // While a fire is under way, removals only mark entries: the lists it walks stay intact.
    int firing_ = 0;
    bool purgePending_ = false;
};
