/*
 * Shows a defeat in timed steps and closes on the first tap after the last of them. initWithCall
 * dims the screen and starts the wait, showCaption pops the caption, and showPanels adds the
 * panels of the advice table and lets taps count. Touches are taken from the start; m_animating
 * and m_closed decide whether one closes the window.
 */
#include "Classes/campaign/CLayerBattleEndGameOver.h"

#include "Classes/campaign/BattleEndParts.h"
#include "Classes/campaign/CLayerBattleEndRewardShow.h"
#include "Classes/shell/CAudio.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxRetainRef.h"
#include "engine/services/GxNotificationCenter.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

struct Advice {
    gx::GxPoint position;
    const char* picture;
    const char* title;
    const char* text;
};

// The panels are 254 wide and start 291 apart, which leaves gaps of 37. The last ends at 644 + 254
// = 898, so a 960 wide screen has 62 free on both sides.
const Advice kAdvice[] = {
    {{62.0f, 72.0f}, "zhan_dou_shi_bai_kuang_2.png", "武将训练", "给武将训练，提升武将基础实力"},
    {{353.0f, 72.0f}, "zhan_dou_shi_bai_kuang_3.png", "武将装备", "给武将穿装备，提升武将附加属性"},
    {{644.0f, 72.0f}, "zhan_dou_shi_bai_kuang_4.png", "武将升官", "给武将升官，获得强大的被动技能"},
};

gx::GxNode* advicePanel(const Advice& advice) {
    gx::GxNode* panel = gx::GxNode::create();
    panel->setPosition(advice.position);
    if (gx::extension::GxScale9Sprite* ground =
            CommonUtils::addStretched(panel, "zhan_dou_shi_bai_di_tu.png", gx::GxPoint(25.0f, 25.0f),
                                      gx::GxSize(254.0f, 233.0f), gx::GxPoint(0.0f, 0.0f))) {
        // Anchored at its lower left corner, the ground fills 0 to 254 across the panel, so the x
        // of 127 used below is its middle.
        ground->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    }
    BattleEndParts::addPicture(panel, "zhan_dou_shi_bai_kuang_1.png", gx::GxPoint(127.0f, 134.5f));
    BattleEndParts::addPicture(panel, advice.picture, gx::GxPoint(127.0f, 134.5f));
    BattleEndParts::addPicture(panel, "huo_dong_da_tu_an.png", gx::GxPoint(33.0f, 202.0f));
    BattleEndParts::addPicture(panel, "huo_dong_da_tu_an.png", gx::GxPoint(221.0f, 202.0f));
    BattleEndParts::addBoxedLabel(panel, advice.title, 28.0f, gx::GxSize(120.0f, 35.0f),
                                  gx::kGxTextAlignmentCenter, gx::gxColor3B{212, 178, 91},
                                  gx::GxPoint(127.0f, 202.0f));
    BattleEndParts::addBoxedLabel(panel, advice.text, 24.0f, gx::GxSize(200.0f, 70.0f),
                                  gx::kGxTextAlignmentCenter, gx::gxColor3B{215, 172, 134},
                                  gx::GxPoint(127.0f, 54.0f));
    return panel;
}

}  // namespace

CLayerBattleEndGameOver* CLayerBattleEndGameOver::create(gx::GxCallFunc* closeCall) {
    auto* window = new CLayerBattleEndGameOver();
    return gx::gxAutoreleaseIfInit(window, window->initWithCall(closeCall));
}

CLayerBattleEndGameOver::~CLayerBattleEndGameOver() {
    gx::gxReleaseNull(m_closeCall);
}

bool CLayerBattleEndGameOver::initWithCall(gx::GxCallFunc* closeCall) {
    if (!GxLayer::init()) {
        return false;
    }
    // Kept until a tap runs it; the destructor releases it when no tap came. If the base init
    // fails, the call is neither kept nor run.
    gx::gxAssignRetained(m_closeCall, closeCall);
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    BattleEndParts::addDim(this, 178);
    runAction(gx::makeSequence(
        gx::GxDelayTime::create(0.08f),
        gx::GxCallFunc::create(this, gx::gxSelector(&CLayerBattleEndGameOver::showCaption))));
    return true;
}

void CLayerBattleEndGameOver::showCaption() {
    BattleEndParts::popCaption(
        BattleEndParts::addPicture(this, "zhan_dou_shi_bai_zi.png", gx::GxPoint(480.0f, 470.0f), 2));
    runAction(
        gx::makeSequence(gx::GxDelayTime::create(0.2f),
                         gx::GxCallFunc::create(this, gx::gxSelector(&CLayerBattleEndGameOver::showPanels))));
}

void CLayerBattleEndGameOver::showPanels() {
    for (const Advice& advice : kAdvice) {
        gx::GxNode* panel = advicePanel(advice);
        addChild(panel);
        // The vector does not retain the panels: they live as children of this window.
        m_panels.push_back(panel);
    }
    // Comes after the loop, so no tap can close the window before its panels are up.
    m_animating = false;
}

bool CLayerBattleEndGameOver::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // Returning true claims the touch even when it is ignored, which keeps it from what lies
    // below.
    if (m_animating || m_closed) {
        return true;
    }
    // Set before the notification goes out, so a touch that arrives during the close does nothing.
    m_closed = true;
    // Removing the window may drop its last other reference, and m_closeCall is still read after
    // that.
    gx::GxRetainRef self(this);
    CAudio::getInstance()->playEffect("click_normal");
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(
        CLayerBattleEndRewardShow::kCloseNotification);
    removeFromParentAndCleanup(true);
    if (m_closeCall) {
        // Let go before it runs: the call may end the page this window was on.
        gx::GxRetainRef call(m_closeCall);
        // With the member cleared the destructor does not release the call again; the local
        // reference keeps it alive while it executes.
        gx::gxReleaseNull(m_closeCall);
        static_cast<gx::GxCallFunc*>(call.get())->execute();
    }
    return true;
}
