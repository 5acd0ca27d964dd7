/*
 * Keeps one shared overlay whose count of open requests decides when it stands on the running
 * scene. The first show attaches it, starts a one-shot timer and takes a touch lock; the timer
 * draws the visuals and starts the dots. The last hide and the callback given to the game scene
 * end in the same teardown, which drops drawings and timers and gives the lock back.
 */
#include "Classes/ui/CLayerLoading.h"

#include "Classes/shell/GameScene.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxHide.h"
#include "engine/actions/GxOrbitCamera.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxShow.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxSelectors.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/nodes/GxScene.h"
#include "engine/sprites/GxSprite.h"

namespace {

CLayerLoading* s_instance = nullptr;

constexpr int kDimAlpha = 89;
constexpr const char* kText = "读取中";
constexpr float kTextSize = 40.0f;
constexpr const char* kFrontImage = "du_qu_zhong_00001.png";
constexpr const char* kBackImage = "du_qu_zhong_00018.png";
constexpr const char* kDotImage = "dian.png";
// Dot n stands at n x kDotSpacing + kDotOffset in the text's own space; after the sixth they all go.
constexpr float kDotSpacing = 15.0f;
constexpr float kDotOffset = 110.0f;
constexpr float kDotY = 25.0f;
constexpr int kDotsEnd = 8;

// The emblem turns once about its vertical axis per turn; this side shows for the quarter turns
// facing the viewer (the front) or the half turn facing away (the back).
gx::GxAction* emblemCycle(bool front) {
    // With a turn of 1 s a quarter is 0.25 s: the front hides at 0.25 s and returns at 0.75 s, the
    // back does the opposite. Both swaps fall where the emblem is edge-on, and the delays add up
    // to one turn, so sides and rotation stay in step when repeated.
    const float quarter = CLayerLoading::kTurnTime / 4.0f;
    gx::GxFiniteTimeAction* leave =
        front ? static_cast<gx::GxFiniteTimeAction*>(gx::GxHide::create()) : gx::GxShow::create();
    gx::GxFiniteTimeAction* come =
        front ? static_cast<gx::GxFiniteTimeAction*>(gx::GxShow::create()) : gx::GxHide::create();
    gx::GxSequence* sides =
        gx::makeSequence(gx::GxDelayTime::create(quarter), leave, gx::GxDelayTime::create(2.0f * quarter),
                         come, gx::GxDelayTime::create(quarter));
    gx::GxOrbitCamera* turn =
        gx::GxOrbitCamera::create(CLayerLoading::kTurnTime, 1.0f, 0.0f, 0.0f, -360.0f, 0.0f, 0.0f);
    return gx::GxRepeatForever::create(gx::makeSpawn(sides, turn));
}

}  // namespace

CLayerLoading* CLayerLoading::getInstance() {
    if (!s_instance) {
        // The reference from new stays with s_instance, so the overlay outlives its removal from a
        // scene.
        s_instance = new CLayerLoading();
        s_instance->init();
    }
    return s_instance;
}

void CLayerLoading::destroyInstance() {
    if (s_instance) {
        // Only the node goes. Its touch lock belongs to the director, which the close path has already
        // purged: unlocking would make a new one.
        s_instance->removeFromParentAndCleanup(true);
        s_instance->release();
        s_instance = nullptr;
    }
}

bool CLayerLoading::init() {
    if (!GxLayer::init()) {
        return false;
    }
    m_dotCounter = 1;
    m_pendingCount = 0;
    m_shown = false;
    return true;
}

void CLayerLoading::show() {
    // Counted before the early return, so overlapping requests need a hide each: two shows and one
    // hide leave the overlay up.
    ++m_pendingCount;
    if (m_shown) {
        return;
    }
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (auto* game = dynamic_cast<GameScene*>(scene)) {
        game->addPopup(this, GameScene::kPopupZOrder, [this] {
            // Without the reset, the next show would count on top of the requests cut short and
            // its own hide would not take the overlay down.
            m_pendingCount = 0;
            takeDown();
        });
    } else if (scene) {
        scene->addChild(this, GameScene::kPopupZOrder);
    }
    scheduleOnce(gxSelector(&CLayerLoading::buildVisuals), kVisualsDelay);
    CommonUtils::lockTouches();
    m_shown = true;
}

void CLayerLoading::hide() {
    if (--m_pendingCount > 0) {
        return;
    }
    // A stray hide brings the count to -1; back at 0, the next show starts from 1.
    m_pendingCount = 0;
    if (m_shown) {
        takeDown();
    }
}

void CLayerLoading::takeDown() {
    removeAllChildrenWithCleanup(true);
    m_frontEmblem = nullptr;
    m_backEmblem = nullptr;
    m_textLabel = nullptr;
    // Also cancels a buildVisuals still waiting, so a request shorter than kVisualsDelay draws
    // nothing.
    unscheduleAllSelectors();
    removeFromParentAndCleanup(true);
    CommonUtils::unlockTouches();
    m_shown = false;
}

void CLayerLoading::buildVisuals(float) {
    const gx::GxSize size = gx::GxDirector::sharedDirector()->getWinSize();
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, kDimAlpha}, size.width, size.height), 0);
    m_textLabel = gx::GxLabelTTF::create(kText, "", kTextSize);
    m_textLabel->setPosition(gx::GxPoint(480.0f, 220.0f));
    addChild(m_textLabel, 1);
    schedule(gxSelector(&CLayerLoading::addDot), kDotInterval);

    m_frontEmblem = gx::GxSprite::create(kFrontImage);
    m_frontEmblem->setPosition(gx::GxPoint(480.0f, 320.0f));
    addChild(m_frontEmblem, 2);
    m_frontEmblem->runAction(emblemCycle(true));
    m_backEmblem = gx::GxSprite::create(kBackImage);
    m_backEmblem->setPosition(gx::GxPoint(480.0f, 320.0f));
    // The back's cycle shows it only after the first quarter; left visible, it would stand beside
    // the front until then.
    m_backEmblem->setVisible(false);
    addChild(m_backEmblem, 1);
    m_backEmblem->runAction(emblemCycle(false));
}

void CLayerLoading::addDot(float) {
    if (!m_textLabel) {
        return;
    }
    gx::GxSprite* dot = gx::GxSprite::create(kDotImage);
    dot->setPosition(gx::GxPoint(static_cast<float>(m_dotCounter) * kDotSpacing + kDotOffset, kDotY));
    m_textLabel->addChild(dot);
    // Dots 1 to 6 stand at x 125 to 200. The seventh, at 215, brings the counter to 8 and is
    // removed with the rest in the same call, so six is the most one sees.
    if (++m_dotCounter == kDotsEnd) {
        m_dotCounter = 1;
        m_textLabel->removeAllChildrenWithCleanup(true);
    }
}
