#include "Classes/quests/EveryDay.h"

#include <utility>

#include "Classes/base/StandInCalls.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/WebOutcome.h"
#include "Classes/net/WebResponseInfo.h"

void EveryDay::updateItemList(Completion completion) {
    StandInCalls::record("EveryDay::updateItemList()");
    send(kItemListAction, std::move(completion));
}

void EveryDay::updateReceiveInfo(Completion completion) {
    StandInCalls::record("EveryDay::updateReceiveInfo()");
    send(kReceiveInfoAction, std::move(completion));
}

void EveryDay::send(const char* action, Completion completion) {
    // The error popup's retry answers the same handler again.
    NewWeb::getInstance()->request(action,
                                   WebOutcome::successOr(
                                       [completion = std::move(completion)](const WebResponseInfo&) {
                                           if (completion) {
                                               completion();
                                           }
                                       },
                                       WebOutcome::errorPopup()),
                                   {}, true, "");
}
