#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {

// Writes the game events of the given ids and the postings of the named notifications to one log, in the
// order they come: "event 90: 1#..." and "note GetBattle: 0#0". Listens from construction to destruction
// (the game listener's own destructor unregisters it). Header only: only the game's tests link the game.
class GameLog final : public GameListener {
public:
    // events: ids (int); notifications: names (const char*); any range of them, arrays included.
    template <class Events, class Notifications>
    GameLog(const Events& events, const Notifications& notifications, std::vector<std::string>& log)
        : m_log(log) {
        for (const int id : events) {
            addListener(id, this);
        }
        for (const char* name : notifications) {
            m_observers.push_back(std::make_unique<NotificationRecorder>(name, log));
        }
    }

    void onEvent(int eventId, std::string payload) override {
        m_log.push_back("event " + std::to_string(eventId) + ": " + payload);
    }

private:
    std::vector<std::string>& m_log;
    std::vector<std::unique_ptr<NotificationRecorder>> m_observers;
};

}  // namespace gx::test
