// The stamina purchase, which several screens start: the stage selections and the account panel.
#include <array>
#include <cstdio>
#include <string>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/net/WebEvent.h"
#include "Classes/net/WebOutcome.h"
#include "Classes/shell/DialogData.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/BaseDialog.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxSelectors.h"
#include "engine/base/GxString.h"
#include "engine/nodes/GxNode.h"

namespace {

// By purchases made today; from the end of the list on (and for a count below 0) the last price holds.
constexpr std::array<int, 12> kEnergyPrices = {50, 50, 100, 100, 100, 100, 200, 200, 200, 300, 300, 300};
// Stands apart from the list, whose last entry is 300: it applies once 12 purchases have been
// made, so from the thirteenth on.
constexpr int kTopEnergyPrice = 400;
// From this VIP level on there is nothing more to recharge for.
constexpr int kTopVipLevel = 15;

// The server's reasons to refuse a purchase.
constexpr int kRefusedPowerFull = 1;
constexpr int kRefusedLimitReached = 2;
constexpr int kRefusedTooFewGems = 3;

// The price comes before the amount: 50 gems for 60 stamina on the day's first purchase gives (50,
// 60, 0). A text longer than the buffer would be cut, not overflow it.
std::string confirmationText(int price, int amount, int purchasesToday) {
    char text[256];
    std::snprintf(text, sizeof text, "是否要花费%d命石购买%d体力   （今日已购买%d次）#购买体力", price,
                  amount, purchasesToday);
    return text;
}

}  // namespace

// The count is the index: 0 gives 50, 6 gives 200, 11 gives 300, and 12 or -1 gives 400. The range
// test comes before the cast, which would turn a negative count into a huge index.
int WindowManager::getEnergyPrice(int purchasesToday) {
    if (purchasesToday < 0 || purchasesToday >= static_cast<int>(kEnergyPrices.size())) {
        return kTopEnergyPrice;
    }
    return kEnergyPrices[static_cast<size_t>(purchasesToday)];
}

// Only decides what to show; the purchase itself is sent by buyEnergyConfirmation once the player
// agrees. Full stamina is tested first, so a player who needs none is neither asked to pay nor
// sent to recharge.
void WindowManager::buyEnergy() {
    DB_User* user = DB_User::getInstance();
    if (user->getPower() >= GlobalConfig::getInstance()->getIntValue("accountPowerLimit")) {
        showToast("当前体力已满");
        return;
    }
    const int purchasesToday = user->getPowerBuyCount();
    // Strictly less: with a limit of 3, counts 0, 1 and 2 may buy and 3 may not.
    if (purchasesToday < user->getVipPowerBuyLimit()) {
        gx::GxCallFunc* confirm =
            gx::GxCallFunc::create(this, gxSelector(&WindowManager::buyEnergyConfirmation));
        const std::string text =
            confirmationText(getEnergyPrice(purchasesToday),
                             GlobalConfig::getInstance()->getIntValue("buyPowerValue"), purchasesToday);
        pushWindow(&CLayerConfirmationDialog::create, gx::makeArray(gx::GxString::create(text), confirm));
    } else if (user->getVipLevel() >= kTopVipLevel) {
        showToast("今日体力次数已达上限");
    } else {
        showRechargePrompt("今日体力次数已用尽，提升VIP等级可获得更多次数，是否充值？");
    }
}

// Does not repeat the checks of buyEnergy; the server has the last word and can still refuse.
// Success raises the power-bought event with the reply's body, and nothing is changed here
// directly.
void WindowManager::buyEnergyConfirmation() {
    const WebOutcome::Step refused = [](const WebResponseInfo& info) {
        WindowManager* windows = WindowManager::getInstance();
        // The refusal reason arrives as a number in text form: "3" leads to the recharge prompt,
        // "2" and "1" to toasts.
        switch (stringToInt(info.message)) {
            case kRefusedTooFewGems:
                windows->showRechargePrompt("命石不足，是否充值？");
                break;
            case kRefusedLimitReached:
                windows->showToast("购买次数已达上限");
                break;
            case kRefusedPowerFull:
                windows->showToast("当前能量值满");
                break;
            default:
                // A reason this client does not know still ends the purchase with a word to the player.
                windows->showToast(NET_STATUS_TEXT[kWebRequestFailed]);
                break;
        }
    };
    NewWeb::getInstance()->request(
        "User/BuyEn",
        WebOutcome::handler(WebOutcome::event(kWebEventPowerBought, WebOutcome::kBody), refused), {}, true,
        "");
}

// Needs a current page to stand on; without one the call does nothing.
void WindowManager::showRechargePrompt(const std::string& message) {
    gx::GxNode* page = getCurrentSceneNode();
    if (!page) {
        return;
    }
    DialogData* data = DialogData::create();
    data->message = message;
    data->title = "充值提醒";
    data->confirmText = "充值";
    // Confirming opens no shop, it only shows the notice that recharging is closed.
    data->onConfirm = [] { WindowManager::getInstance()->showToast(kRechargeClosedText); };
    if (BaseDialog* prompt = BaseDialog::create(data, kToastPriority)) {
        page->addChild(prompt, GameScene::kPopupZOrder);
    }
}
