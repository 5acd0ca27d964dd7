#include "Classes/campaign/CLayerBattleEndRewardShow.h"

#include "Classes/battle/NewBattleLayer.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"

CLayerBattleEndRewardShow* CLayerBattleEndRewardShow::create(const std::string& reward,
                                                             gx::GxObject* finishTarget,
                                                             gx::GxCallFuncSelector finish,
                                                             const std::string&, bool) {
    auto* window = new CLayerBattleEndRewardShow();
    return gx::gxAutoreleaseIfInit(window, window->initWithReward(reward, finishTarget, finish));
}

bool CLayerBattleEndRewardShow::initWithReward(const std::string& reward, gx::GxObject* finishTarget,
                                               gx::GxCallFuncSelector finish) {
    if (!GxLayer::init()) {
        return false;
    }
    m_reward = reward;
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 180}));
    gx::GxLabelTTF* title = gx::GxLabelTTF::create("胜利", CommonUtils::kDialogFont, 48.0f);
    const gx::GxSize& size = getContentSize();
    title->setPosition(gx::GxPoint(size.width / 2, size.height / 2));
    addChild(title);
    setTouchMode(1);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    if (finishTarget && finish) {
        (finishTarget->*finish)();
    }
    return true;
}

bool CLayerBattleEndRewardShow::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerBattleEndRewardShow::touchEnded(gx::GxTouch*, gx::GxEvent*) {
    // Leaving the battle takes the window down with the page; a second tap before then leaves nothing.
    if (m_left) {
        return;
    }
    m_left = true;
    NewBattleLayer::getInstance()->exitBattle();
}
