#include "Classes/quests/EveryDay.h"

#include <utility>

#include "Classes/net/NewWeb.h"
#include "Classes/net/WebResponseInfo.h"
#include "Classes/shell/StandInCalls.h"

void EveryDay::updateItemList(Completion completion) {
    StandInCalls::record("EveryDay::updateItemList()");
    send(kItemListAction, std::move(completion));
}

void EveryDay::updateReceiveInfo(Completion completion) {
    StandInCalls::record("EveryDay::updateReceiveInfo()");
    send(kReceiveInfoAction, std::move(completion));
}

void EveryDay::send(const char* action, Completion completion) {
    NewWeb::getInstance()->request(
        action,
        [completion = std::move(completion)](const WebResponseInfo& info) {
            if (info.status != kWebSuccess) {
                // The popup's retry answers this callback again.
                NewWeb::getInstance()->showError(info, nullptr);
                return;
            }
            if (completion) {
                completion();
            }
        },
        {}, true, "");
}
