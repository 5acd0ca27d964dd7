#include "Classes/base/GameListener.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Listeners = std::vector<GameListener*>;
using Registry = std::map<int, Listeners>;

// Set once the registry has gone at exit, so a listener destroyed after it (a static one made before the
// first registration) finds nothing to take itself out of.
bool s_registryGone = false;

struct RegistryHolder {
    Registry registry;
    ~RegistryHolder() { s_registryGone = true; }
};

Registry* registry() {
    static RegistryHolder holder;
    return s_registryGone ? nullptr : &holder.registry;
}

// The id's list, or null when nothing ever registered for it. Entries are never erased, so the list
// stays where it is while listeners change it.
Listeners* listenersOf(int eventId) {
    Registry* all = registry();
    if (!all) {
        return nullptr;
    }
    const auto entry = all->find(eventId);
    return entry == all->end() ? nullptr : &entry->second;
}

void eraseAll(Listeners& listeners, const GameListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

}  // namespace

GameListener::~GameListener() {
    if (Registry* all = registry()) {
        for (auto& entry : *all) {
            eraseAll(entry.second, this);
        }
    }
}

void GameListener::addListener(int eventId, GameListener* listener) {
    if (Registry* all = registry()) {
        (*all)[eventId].push_back(listener);
    }
}

void GameListener::removeListener(int eventId, GameListener* listener) {
    if (Listeners* listeners = listenersOf(eventId)) {
        eraseAll(*listeners, listener);
    }
}

void GameListener::notifyListeners(int eventId, const std::string& payload) {
    Listeners* listeners = listenersOf(eventId);
    if (!listeners) {
        return;
    }
    for (size_t i = 0; i < listeners->size(); ++i) {
        (*listeners)[i]->onEvent(eventId, payload);
    }
}

void GameListener::postEvent(int eventId, const std::string& payload) {
    // The poster's text may belong to a listener that changes it during the delivery.
    const std::string copy = payload;
    notifyListeners(eventId, copy);
}

void GameListener::postEmptyEvent(int eventId) {
    notifyListeners(eventId, std::string());
}
