/*
 * Holds the subscribers of all parts in one list and, on an announcement, calls those of that part
 * in list order.
 */
#include "Classes/data/LoginAnnouncer.h"

#include <utility>
#include <vector>

namespace {

// Local to the function, so the list exists at the first call, even one made during static
// initialization.
std::vector<std::pair<LoginAnnouncer::Part, LoginAnnouncer::Subscriber>>& subscribers() {
    static std::vector<std::pair<LoginAnnouncer::Part, LoginAnnouncer::Subscriber>> list;
    return list;
}

}  // namespace

void LoginAnnouncer::subscribe(Part part, Subscriber subscriber) {
    subscribers().emplace_back(part, std::move(subscriber));
}

void LoginAnnouncer::clearSubscribers() {
    subscribers().clear();
}

void LoginAnnouncer::announce(Part part, const Data& data) {
    // A copy: a subscriber may subscribe others.
    const auto list = subscribers();
    for (const auto& [subscribed, subscriber] : list) {
        // An empty function is skipped, since calling one would throw.
        if (subscribed == part && subscriber) {
            subscriber(data);
        }
    }
}
