#include "Classes/quests/QuestManager.h"

#include <utility>

#include "Classes/net/NewWeb.h"
#include "Classes/net/WebOutcome.h"

QuestManager* QuestManager::getInstance() {
    static QuestManager instance;
    return &instance;
}

void QuestManager::requestQuestData(std::function<void()> done) {
    NewWeb::getInstance()->request(
        "User/GetExplore",
        WebOutcome::successOr([done = std::move(done)](const WebResponseInfo&) { done(); },
                              WebOutcome::errorPopup()),
        {}, true, "");
}
