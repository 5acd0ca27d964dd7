#include "Classes/quests/QuestManager.h"

#include <utility>

#include "Classes/net/NewWeb.h"
#include "Classes/net/WebOutcome.h"

void QuestManager::requestQuestData(std::function<void()> done) {
    NewWeb::getInstance()->request(
        "User/GetExplore",
        WebOutcome::successOr([done = std::move(done)](const WebResponseInfo&) { done(); },
                              WebOutcome::errorPopup()),
        {}, true, "");
}
