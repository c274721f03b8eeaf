/*
 * Keeps handler lists in a map by family, then by event number and sender, and walks one list when
 * its event fires. Removal has two steps: entries are marked, then erased once no fire is running,
 * which the nesting counter firing_ tells.
 */
#include "core/event_dispatcher.h"

#include <algorithm>

#include "core/globals.h"

CEventDispatcher g_eventDispatcher;

void CEventDispatcher::Subscribe(int family, int eventNumber, void* sender, void* userData, Handler handler) {
    List& list = families_[family][Key{eventNumber, sender}];
    // A marked entry does not count as present, so a handler removed during a fire can subscribe
    // again before the purge.
    const bool present = std::any_of(list.begin(), list.end(), [&](const Entry& entry) {
        return !entry.removed && entry.handler == handler && entry.userData == userData;
    });
    if (!present) {
        list.push_back({handler, userData});
    }
}

void CEventDispatcher::Fire(int family, int eventNumber, void* sender) {
    List* list = Find(family, Key{eventNumber, sender});
    if (!list) {
        return;
    }
    ++firing_;
    // By index and re-read each step: a handler may append to this very list.
    for (size_t i = 0; i < list->size(); ++i) {
        // A copy: the handler may append to this vector, and a reallocation would leave a
        // reference dangling.
        const Entry entry = (*list)[i];
        if (!entry.removed && entry.handler) {
            entry.handler(sender, entry.userData);
        }
    }
    // Fires can nest, so the outermost one purges; erasing in an inner one would shift the entries
    // under the outer loop's index.
    if (--firing_ == 0 && purgePending_) {
        Purge();
    }
}

void CEventDispatcher::RemoveSubscriber(void* userData) {
    ForEachEntry([userData](Entry& entry) {
        if (entry.userData == userData) {
            entry.removed = true;
        }
    });
    purgePending_ = true;
    if (firing_ == 0) {
        Purge();
    }
}

void CEventDispatcher::Clear() {
    if (firing_ == 0) {
        families_.clear();
        return;
    }
    // Clearing the map here would destroy the list that Fire still points to.
    ForEachEntry([](Entry& entry) { entry.removed = true; });
    purgePending_ = true;
}

template <typename Visit>
void CEventDispatcher::ForEachEntry(Visit visit) {
    for (auto& [family, lists] : families_) {
        for (auto& [key, list] : lists) {
            std::for_each(list.begin(), list.end(), visit);
        }
    }
}

CEventDispatcher::List* CEventDispatcher::Find(int family, const Key& key) {
    const auto lists = families_.find(family);
    if (lists == families_.end()) {
        return nullptr;
    }
    const auto list = lists->second.find(key);
    return list == lists->second.end() ? nullptr : &list->second;
}

void CEventDispatcher::Purge() {
    for (auto& [family, lists] : families_) {
        for (auto& [key, list] : lists) {
            std::erase_if(list, [](const Entry& entry) { return entry.removed; });
        }
    }
    purgePending_ = false;
}
