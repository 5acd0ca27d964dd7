/*
 * Builds the event's detail page and turns the requests of its scrolled panels into windows. The
 * panels don't open anything themselves: they post an event whose payload names a kind and may
 * carry text, and this page, listening only while it is on stage, splits the payload and pushes
 * the matching dialog with its arguments. The touch priority has to be stored before the page is
 * built, because the modal layer, the back button and the scroll view all take theirs from it.
 */
#include "Classes/quests/CLayerEventEntrance.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/quests/AchievementRanking.h"
#include "Classes/quests/AchievementReward.h"
#include "Classes/quests/ActivitiesReward.h"
#include "Classes/quests/CLayerEventEntranceGridBox.h"
#include "Classes/quests/CLayerEventEntranceScrollView.h"
#include "Classes/quests/HeroAchievement.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"

namespace {

constexpr int kButtonsBefore = 100;

}  // namespace

gx::GxLayer* CLayerEventEntrance::create(gx::GxObject*, int touchPriority) {
    auto* page = new CLayerEventEntrance();
    return gx::gxAutoreleaseIfInit(page, page->init(touchPriority));
}

bool CLayerEventEntrance::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    initPage();
    // The scroll view is the one part the page can't do without; if it could not be made, creation
    // fails.
    return m_scrollLayer != nullptr;
}

void CLayerEventEntrance::initPage() {
    DialogParts::makeModal(this, m_touchPriority);
    gx::GxSprite* background =
        gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("zhu_jie_mian_bei_jing.png"));
    background->setAnchorPoint(gx::GxPointZero);
    // A z order of -2 keeps the background behind the page's other children.
    addChild(background, -2);
    CommonUtils::addStretched(this, "huo_dong_da_de_bei_jing.png", gx::GxPoint(430.0f, 30.0f),
                              gx::GxSize(878.0f, 615.0f), gx::GxPoint(480.0f, 324.0f));
    m_backButton = DialogParts::addButton(
        this, "zhu_jie_mian_fan_hui_an.png", "zhu_jie_mian_fan_hui_an_down.png", gx::GxSize(74.0f, 74.0f),
        gx::GxPoint(43.0f, 601.5f), CommonUtils::priorityBefore(m_touchPriority, kButtonsBefore), this,
        gx::gxSelector(&CLayerEventEntrance::onBack));
    m_scrollLayer = CLayerEventEntranceScrollView::create(m_touchPriority);
    if (m_scrollLayer) {
        m_scrollLayer->setPosition(gx::GxPoint(77.0f, 36.5f));
        addChild(m_scrollLayer);
    }
}

// Registration follows the stage: onExit() removes exactly what is added here, so a page that has
// left the stage opens no windows.
void CLayerEventEntrance::onEnter() {
    GxLayer::onEnter();
    GameListener::addListener(CLayerEventEntranceGridBox::kRequestEvent, this);
}

void CLayerEventEntrance::onExit() {
    GameListener::removeListener(CLayerEventEntranceGridBox::kRequestEvent, this);
    GxLayer::onExit();
}

bool CLayerEventEntrance::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerEventEntrance::onBack(gx::GxObject*, unsigned int) {
    CAudio::getInstance()->playEffect("click_normal");
    // Closing the window may drop the last reference to this page while its own method is still
    // running; the local reference keeps the object alive until the method returns.
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}

void CLayerEventEntrance::onEvent(int eventId, std::string payload) {
    if (eventId != CLayerEventEntranceGridBox::kRequestEvent) {
        return;
    }
    // Only the first "%" separates, so "2%a%b" gives kind 2 and text "a%b". Without one, find()
    // returns npos and substr(0, npos) takes the whole payload, which is how the plain "3" is read
    // as a kind.
    const size_t separator = payload.find('%');
    int kind = -1;
    if (!parseLeadingInt(payload.substr(0, separator), kind)) {
        return;
    }
    // Kinds 0 to 2 carry their text, which may hold anything after the first "%".
    const bool hasText = separator != std::string::npos;
    const std::string text = hasText ? payload.substr(separator + 1) : "";
    WindowManager* windows = WindowManager::getInstance();
    switch (kind) {
        case 0:
            // The test is for the separator and not for text: "0%" passes an empty string on,
            // while a bare "0" opens nothing.
            if (hasText) {
                gx::GxArray* args = gx::GxArray::create();
                args->addObject(gx::GxString::create(text));
                // The merit is read when the dialog opens and not taken from the panel, whose
                // number dates from when it was built. The order, text first and merit second, is
                // the one AchievementReward::init() reads.
                args->addObject(gx::GxInteger::create(DB_User::getInstance()->getCurEventPoints()));
                windows->pushWindow(&AchievementReward::create, args);
            }
            break;
        case 1:
            if (hasText) {
                windows->pushWindow(&HeroAchievement::create, gx::GxString::create(text));
            }
            break;
        case 2:
            if (hasText) {
                windows->pushWindow(&AchievementRanking::create, gx::GxString::create(text));
            }
            break;
        case 3:
            // The difficulty dialog finds its stages through the current event itself, so it needs
            // no arguments.
            windows->pushWindow(&ActivitiesReward::create, nullptr);
            break;
        default:
            break;
    }
}
