// The generals, strategies and exchange actions of CWeb.
#include <memory>

#include "Classes/base/GameListener.h"
#include "Classes/base/TextUtils.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/net/WebOutcome.h"

namespace {

// Success posts its event with the body; the server's refusal posts its own and tells the player, since
// no screen acts on it.
NewWeb::Callback cardHandler(int successEvent, int refusedEvent, const char* refusedText) {
    return WebOutcome::handler(WebOutcome::event(successEvent, WebOutcome::kBody),
                               WebOutcome::refusal(refusedEvent, refusedText));
}

}  // namespace

void CWeb::trainGeneral(int id) {
    send("User/lvup", {{"id", intToString(id)}},
         cardHandler(kWebEventGeneralTrained, kWebEventTrainRefused, "训练失败"));
}

void CWeb::promoteGeneral(int id) {
    send("User/general_lvup", {{"id", intToString(id)}},
         cardHandler(kWebEventGeneralPromoted, kWebEventPromoteRefused, "升官失败"));
}

void CWeb::generalRarityUp(std::string id) {
    send("user/GeneralRarityUp", {{"id", id}},
         cardHandler(kWebEventRarityRaised, kWebEventRarityRefused, "突破失败"));
}

void CWeb::generalEquipPutOn(int id, int equipid, int src) {
    send("user/equip_general",
         {{"id", intToString(id)}, {"equipid", intToString(equipid)}, {"src", intToString(src)}},
         cardHandler(kWebEventEquipmentPutOn, kWebEventEquipRefused, "装备失败"));
}

void CWeb::changeCounselor(int id) {
    send("user/ChangeStaff", {{"id", intToString(id)}},
         cardHandler(kWebEventCounselorChanged, kWebEventCounselorRefused, "更换军师失败"));
}

void CWeb::changeStrategy(int id, const std::vector<int>& list) {
    send("user/EditStaff", {{"id", intToString(id)}, {"list", joinInts(list)}},
         cardHandler(kWebEventStrategiesSaved, kWebEventStrategiesRefused, "计策配置失败"));
}

void CWeb::Exchange(const NewWeb::Params& params, bool touchLockHeld) {
    // The sender's lock, when it took one: the first failure gives it back, so the popup can be pressed;
    // a retry that fails again holds no lock of the sender's any more.
    auto lockHeld = std::make_shared<bool>(touchLockHeld);
    send("User/Exchange", params,
         WebOutcome::successOr(WebOutcome::event(kWebEventExchanged, WebOutcome::kPayload),
                               [lockHeld](const WebResponseInfo& info) {
                                   if (*lockHeld) {
                                       *lockHeld = false;
                                       WebOutcome::unlockTouches()(info);
                                   }
                                   // The handbook stops waiting for its summon; a retry that works
                                   // still delivers the general.
                                   GameListener::postEvent(kWebEventExchangeFailed, info.message);
                                   NewWeb::getInstance()->showError(info, nullptr);
                               }));
}
