/*
 * Runs the handbook window and plays out a summon made from its list, up to the new general's
 * training page. The list's event marks the summon as pending and switches touches off; the
 * obtained event puts the card and a tap cover on the running scene; the tap closes the card,
 * opens the page and gives touches back after a delay. The window claims touches itself and hands
 * the list those that began inside it. Listeners, touch delegate and list last from onEnter to
 * onExit, so the window can be left and entered again.
 */
#include "Classes/cards/CLayerGeneralHandbook.h"

#include "Classes/base/TextUtils.h"
#include "Classes/cards/CLayerCoverHandbook.h"
#include "Classes/cards/CLayerGeneralHandbookListSel.h"
#include "Classes/cards/CLayerGetNewCardAnimation.h"
#include "Classes/cards/CLayerTrainSecPage.h"
#include "Classes/data/CExchangeManager.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/nodes/GxScene.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kBackgroundPicture = "zhu_jie_mian_bei_jing.png";
constexpr const char* kPanelPicture = "xuan_guan_bei_jing_7.png";
constexpr const char* kTitleGroundPicture = "ji_ci_biao_ti_tu.png";
constexpr const char* kTitlePicture = "wu_jiang_yi_lan_zi.png";
constexpr const char* kBackPicture = "zhu_jie_mian_fan_hui_an.png";
constexpr const char* kBackDownPicture = "zhu_jie_mian_fan_hui_an_down.png";
constexpr int kBackgroundZ = -2;
const gx::GxPoint kPanelCorner(410.0f, 27.0f);
const gx::GxSize kPanelSize(828.0f, 490.0f);
const gx::GxPoint kPanelPosition(480.0f, 300.0f);
const gx::GxPoint kTitleGroundPosition(480.0f, 548.0f);
const gx::GxPoint kTitlePosition(480.0f, 562.0f);
const gx::GxSize kBackSize(74.0f, 74.0f);
constexpr float kBackX = 82.0f;
constexpr float kBackBelowTop = 48.0f;
// How far ahead of the window's own priority its back button and the training page are placed;
// behind it they would get no touches, as the window swallows them.
constexpr int kControlsBefore = 100;
// The reveal and its cover stand over everything on the running scene.
constexpr int kRevealZ = 2147483646;
constexpr const char* kSummonFailed = "召唤失败";

void addPicture(gx::GxNode* parent, const char* picture, const gx::GxPoint& position) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture);
    sprite->setPosition(position);
    parent->addChild(sprite);
}

void trigger(const char* name) {
    GameGuideManager::getInstance()->trigger(name);
}

}  // namespace

const gx::GxPoint CLayerGeneralHandbook::kListPosition(85.0f, 70.0f);

gx::GxLayer* CLayerGeneralHandbook::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerGeneralHandbook();
    return gx::gxAutoreleaseIfInit(static_cast<gx::GxLayer*>(window), window->init(args, touchPriority));
}

bool CLayerGeneralHandbook::init(gx::GxObject*, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    gx::GxSprite* background = gx::GxSprite::create(kBackgroundPicture);
    background->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    background->setPosition(gx::GxPoint(0.0f, 0.0f));
    addChild(background, kBackgroundZ);
    CommonUtils::addStretched(this, kPanelPicture, kPanelCorner, kPanelSize, kPanelPosition);
    addPicture(this, kTitleGroundPicture, kTitleGroundPosition);
    addPicture(this, kTitlePicture, kTitlePosition);
    const gx::GxSize visible = gx::GxDirector::sharedDirector()->getVisibleSize();
    // Measured from the top of the visible area, unlike the panel and title with their fixed
    // places: a visible height of 640 puts the button at y 592.
    m_backButton = DialogParts::addButton(this, kBackPicture, kBackDownPicture, kBackSize,
                                          gx::GxPoint(kBackX, visible.height - kBackBelowTop),
                                          CommonUtils::priorityBefore(m_touchPriority, kControlsBefore), this,
                                          gx::gxSelector(&CLayerGeneralHandbook::onBack));
    return true;
}

void CLayerGeneralHandbook::onEnter() {
    GxLayer::onEnter();
    // onExit removes the same four events, so a change to this list has to be made there too.
    for (const int event :
         {CExchangeManager::kEventGeneralObtained, static_cast<int>(kWebEventExchangeFailed),
          CLayerGeneralHandbookListSel::kEventSummonSent, CLayerTrainSecPage::kClosedEvent}) {
        addListener(event, this);
    }
    // The last argument makes the window swallow what it claims, and touchBegan claims every
    // touch, so delegates later in line get none.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
    // Built at each entry, because onExit drops the list.
    reloadList();
    setTouchesEnabled(true);
}

void CLayerGeneralHandbook::onEnterTransitionDidFinish() {
    trigger("popupView");
}

void CLayerGeneralHandbook::onExit() {
    if (m_list) {
        m_list->removeFromParent();
        m_list = nullptr;
    }
    for (const int event :
         {CExchangeManager::kEventGeneralObtained, static_cast<int>(kWebEventExchangeFailed),
          CLayerGeneralHandbookListSel::kEventSummonSent, CLayerTrainSecPage::kClosedEvent}) {
        removeListener(event, this);
    }
    // The flag pairs this removal with the registration in onEnter, so the delegate is taken off
    // once.
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    // Leaving mid-summon (a page switch): nothing on the scene is left to call back into this window.
    m_summonPending = false;
    // The card and its cover are children of the scene, not of this window, and would stay on
    // screen after it if they were not taken down here.
    removeReveal();
    m_cardCloser = nullptr;
    // This drops a delayed enableTouches as well; onEnter switches touches on by itself when the
    // window comes back.
    stopAllActions();
    GxLayer::onExit();
}

void CLayerGeneralHandbook::reloadList() {
    // There is still a list here when the training page has closed while this window was up; the
    // old one goes before its successor is added.
    if (m_list) {
        m_list->removeFromParent();
    }
    m_list = CLayerGeneralHandbookListSel::create(m_touchPriority);
    m_list->setPosition(kListPosition);
    addChild(m_list);
}

void CLayerGeneralHandbook::onEvent(int eventId, std::string payload) {
    switch (eventId) {
        case CExchangeManager::kEventGeneralObtained:
            // Another screen's exchange may bring a general too: only this window's summon is shown here.
            if (m_summonPending) {
                // Cleared before the card is shown, so a second obtained event does not show
                // another. The payload is the general's id as text.
                m_summonPending = false;
                m_summonedGeneralId = stringToInt(payload);
                showNewCard();
            }
            break;
        case kWebEventExchangeFailed:
            if (m_summonPending) {
                WindowManager::getInstance()->showToast(kSummonFailed);
                // No card will come whose tap would give touches back, so they are switched on
                // here.
                setTouchesEnabled(true);
            }
            break;
        case CLayerGeneralHandbookListSel::kEventSummonSent: {
            // A payload of 0 switches touches off, another number switches them on.
            const bool enabled = stringToInt(payload) != 0;
            // Switching off marks a summon as pending; switching on leaves the mark as it was, so
            // a general still on his way is shown when he arrives.
            m_summonPending = m_summonPending || !enabled;
            setTouchesEnabled(enabled);
            break;
        }
        case CLayerTrainSecPage::kClosedEvent:
            reloadList();
            break;
        default:
            break;
    }
}

void CLayerGeneralHandbook::showNewCard() {
    removeReveal();
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        return;
    }
    // The reveal gets a callback to keepCardCloser, through which it hands over the action that
    // closes its card; onCoverTouched runs that action later.
    CLayerGetNewCardAnimation* reveal = CLayerGetNewCardAnimation::create(
        CLayerGetNewCardAnimation::makeArgs(
            m_summonedGeneralId, 1,
            gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerGeneralHandbook::keepCardCloser), nullptr)),
        kRevealPriority);
    if (reveal) {
        scene->addChild(reveal, kRevealZ);
        m_reveal = reveal;
    }
    // Added even when the reveal could not be made, because the tap on the cover is what leads on
    // to the training page and gives touches back.
    CLayerCoverHandbook* cover = CLayerCoverHandbook::create(
        m_touchPriority,
        gx::GxCallFunc::create(this, gx::gxSelector(&CLayerGeneralHandbook::onCoverTouched)));
    // The same z as the card but added after it, so the cover is drawn on top.
    scene->addChild(cover, kRevealZ);
    m_cover = cover;
}

void CLayerGeneralHandbook::removeReveal() {
    for (gx::GxRetainRef* held : {&m_cover, &m_reveal}) {
        // Either node may have left the scene already, hence the check for a parent; the held
        // reference keeps it valid until it is cleared below.
        if (auto* node = static_cast<gx::GxNode*>(held->get()); node && node->getParent()) {
            node->removeFromParent();
        }
        *held = nullptr;
    }
}

void CLayerGeneralHandbook::keepCardCloser(gx::GxObject* object) {
    // An object of another type, or null, leaves no closer, and onCoverTouched then removes the
    // card itself.
    m_cardCloser = dynamic_cast<gx::GxCallFunc*>(object);
}

void CLayerGeneralHandbook::onCoverTouched() {
    // Keeps the window alive through the closer and the page switch, since its members are used
    // after both.
    const gx::GxRetainRef self(this);
    // The closer is moved into a local and the member cleared before it runs, so it cannot run
    // twice if the call leads back here.
    if (const gx::GxRetainRef closer = m_cardCloser; closer.get()) {
        m_cardCloser = nullptr;
        static_cast<gx::GxCallFunc*>(closer.get())->execute();
    } else if (auto* reveal = static_cast<gx::GxNode*>(m_reveal.get()); reveal && reveal->getParent()) {
        // Not handed over yet: the card would stay over the page with nobody left to close it.
        reveal->removeFromParent();
    }
    // The cover goes by itself, the card once it has faded.
    m_cover = nullptr;
    m_reveal = nullptr;
    // Opened after the references are cleared: if this makes the window exit, removeReveal finds
    // nothing to remove and the card can finish fading.
    openTrainingPage();
    trigger("select");
    // Touches are still off from the summon and stay off until the delay has passed, so a further
    // tap cannot reach the list meanwhile.
    runAction(gx::makeSequence(
        gx::GxDelayTime::create(kUnlockDelay),
        gx::GxCallFunc::create(this, gx::gxSelector(&CLayerGeneralHandbook::enableTouches))));
}

void CLayerGeneralHandbook::openTrainingPage() {
    WindowManager::getInstance()->pushWindow(
        &CLayerTrainSecPage::create,
        gx::makeArray(gx::GxInteger::create(m_summonedGeneralId),
                      gx::GxInteger::create(CommonUtils::priorityBefore(m_touchPriority, kControlsBefore))));
}

void CLayerGeneralHandbook::enableTouches() {
    setTouchesEnabled(true);
}

void CLayerGeneralHandbook::setTouchesEnabled(bool enabled) {
    // The flag stops the list by way of the touch handlers; the back button handles its own
    // touches and has to be disabled separately.
    m_touchesEnabled = enabled;
    if (m_backButton) {
        m_backButton->setEnabled(enabled);
    }
}

void CLayerGeneralHandbook::onBack(gx::GxObject*, unsigned int) {
    // Holds the window until the end of this method, as popWindow may let go of it.
    const gx::GxRetainRef self(this);
    CAudio::getInstance()->playEffect("click_normal");
    WindowManager::getInstance()->popWindow(nullptr);
    // Done here and not in onExit, so this window clears what is stored under the key when the
    // user goes back, but not when it merely exits for another page.
    WindowManager::getInstance()->removeObject(CLayerGeneralHandbookListSel::kOffsetKey);
    trigger("select");
}

bool CLayerGeneralHandbook::touchBegan(gx::GxTouch* touch, gx::GxEvent* event) {
    m_touchBeganInList = false;
    if (!m_touchesEnabled || !m_list) {
        // The touch is claimed even while touches are off; returning false would pass it on to
        // whatever lies behind the window.
        return true;
    }
    // The list's box is in this window's coordinates, so the touch is converted to them first.
    m_touchBeganInList = m_list->boundingBox().containsPoint(convertTouchToNodeSpace(touch));
    if (m_touchBeganInList) {
        m_list->touchBegan(touch, event);
    }
    return true;
}

void CLayerGeneralHandbook::touchMoved(gx::GxTouch* touch, gx::GxEvent* event) {
    // What counts is where the touch began, so a drag that leaves the list's box still reaches the
    // list.
    if (m_touchesEnabled && m_touchBeganInList && m_list) {
        m_list->touchMoved(touch, event);
    }
}

void CLayerGeneralHandbook::touchEnded(gx::GxTouch* touch, gx::GxEvent* event) {
    if (!m_touchesEnabled || !m_touchBeganInList || !m_list) {
        return;
    }
    m_touchBeganInList = false;
    // Keeps the window alive until the list is done with the touch, whatever the tap sets off.
    const gx::GxRetainRef self(this);
    m_list->touchEnded(touch, event);
    trigger("select");
}

void CLayerGeneralHandbook::touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) {
    // A lock taken mid-drag cancels the touch: the list's table must let it go too.
    if (m_touchBeganInList && m_list) {
        // Passed on even with touches switched off, unlike a move or an end, because a lock during
        // a drag is just such a case.
        m_list->touchCancelled(touch, event);
    }
    m_touchBeganInList = false;
}
