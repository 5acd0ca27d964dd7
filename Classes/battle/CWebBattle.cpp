// The legion and battle actions of CWeb.
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/StrategyManager.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/net/WebOutcome.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"

namespace {

// The payload with which the server refuses a friend's attack whose strategy was used already.
constexpr int kStrategyAlreadyUsed = 1;

// The strategy window closes and gives back its lock, whatever failed; never the popup.
// A failed strategy request gives its sender's touch lock back once: the one handed to the strategy
// manager when there is one (so no later reply gives it back again), else the sender's own.
void giveBackStrategyLock() {
    if (!StrategyManager::getInstance()->giveBackTouchLock()) {
        CommonUtils::unlockTouches();
    }
}

void onFriendAttackFailed(const WebResponseInfo& info) {
    // Only the server's answer carries a reason: a transport failure's detail may be a libcurl code that
    // reads 1 as well, and the player is told what failed instead.
    if (!WebOutcome::isServerAnswer(info)) {
        WindowManager::getInstance()->showToast(WebOutcome::failureText(info));
    } else if (stringToInt(info.message) == kStrategyAlreadyUsed) {
        WindowManager::getInstance()->showToast("已经使用过该计策");
    }
    WindowManager::getInstance()->popWindow(nullptr);
    giveBackStrategyLock();
}

}  // namespace

void CWeb::ChangeBattleArray(std::string id) {
    send("User/ChangeBattleArray", {{"id", id}},
         WebOutcome::handler(
             WebOutcome::steps({WebOutcome::notification("ChangeBattleArray", WebOutcome::kPayload),
                                WebOutcome::event(kWebEventLegionChosen, WebOutcome::kPayload)})));
}

void CWeb::EditBattleArray(const NewWeb::Params& params) {
    // Given up, the save counts as refused: the editor keeps its edits unsaved and stays open.
    const WebOutcome::Step popup =
        WebOutcome::errorPopup(WebOutcome::event(kWebEventLegionSaveRefused, WebOutcome::kBody));
    send("User/EditBattleArray", params,
         WebOutcome::handler(WebOutcome::event(kWebEventLegionSaved, WebOutcome::kBody), popup, popup));
}

void CWeb::GetBattle(std::string, WebOutcome::Step givenUp) {
    const WebOutcome::Step answered = WebOutcome::notification("GetBattle", WebOutcome::kBody);
    send("User/GetBattle", {},
         WebOutcome::handler(answered, answered, WebOutcome::errorPopup(std::move(givenUp))));
}

void CWeb::Battle_MopUp(int id, int count, std::function<void()> failed) {
    WebOutcome::Step afterwards = [failed = std::move(failed)](const WebResponseInfo&) {
        if (failed) {
            failed();
        }
    };
    send("User/MopUp", {{"id", intToString(id)}, {"count", intToString(count)}},
         WebOutcome::successOr(WebOutcome::notification("WEBDATA_MopUp_SUCCESS", WebOutcome::kBody),
                               WebOutcome::steps({WebOutcome::failureToast(), std::move(afterwards)})));
}

void CWeb::createChallengeBattle_Pve(int id) {
    send("User/CreateChallengeBattle_Pve", {{"id", intToString(id)}}, [](const WebResponseInfo& info) {
        NewBattleData::getInstance()->handleResponse(NewBattleData::kReplyBattleCreated, info);
    });
}

void CWeb::resetChallenge() {
    send("user/Createchallenge", {},
         WebOutcome::successOr(WebOutcome::notification("ResetChallenge", WebOutcome::kBody),
                               WebOutcome::failureToast()));
}

void CWeb::strategySelect(int itemid, std::string list, int num) {
    send("user/Sp", {{"itemid", intToString(itemid)}, {"list", list}, {"num", intToString(num)}},
         WebOutcome::handlerGivenUpAsRefused(
             WebOutcome::notification("WEBDATA_STRATEGY_USE_SUCCESS", WebOutcome::kBody),
             WebOutcome::steps({[](const WebResponseInfo&) { giveBackStrategyLock(); },
                                WebOutcome::refusal(kWebEventStrategyRefused, "计策使用失败")})));
}

void CWeb::endWait(const std::vector<int>& indexList, const std::vector<int>& changeList,
                   WebOutcome::Step givenUp) {
    endWait(joinInts(indexList), joinInts(changeList), std::move(givenUp));
}

void CWeb::endWait(std::string indexList, std::string changeList, WebOutcome::Step givenUp) {
    const WebOutcome::Step popup = WebOutcome::errorPopup(std::move(givenUp));
    send("user/end_wait", {{"index_list", indexList}, {"change_list", changeList}},
         WebOutcome::handler(WebOutcome::notification("WEB_SelectedPoker_success", WebOutcome::kPayload),
                             popup, popup));
}

void CWeb::friendAttack(int itemid, int enemy, int friendId) {
    send("user/Sp",
         {{"itemid", intToString(itemid)}, {"enemy", intToString(enemy)}, {"friend", intToString(friendId)}},
         WebOutcome::successOr(WebOutcome::notification("WEB_friendAttack_success", WebOutcome::kBody),
                               &onFriendAttackFailed));
}
