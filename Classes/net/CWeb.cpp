#include "Classes/net/CWeb.h"

#include "Classes/net/NewWeb.h"
#include "engine/base/GxString.h"
#include "engine/services/GxNotificationCenter.h"

CWeb* CWeb::getInstance() {
    static CWeb* const instance = new CWeb();
    return instance;
}

void CWeb::GetInfo(std::string) {
    NewWeb::getInstance()->request(
        "User/GetInfo",
        [](const WebResponseInfo& info) {
            if (info.status == kWebSuccess) {
                gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(
                    "GetInfoSuccess", gx::GxString::create(info.data));
            } else {
                NewWeb::getInstance()->showError(info, nullptr);
            }
        },
        {}, true, "");
}
