/*
 * Builds the explore page in two stages: init sets the touch priorities and asks QuestManager for
 * the data, and buildContent lays out the background, back button, draw panels and top bar once
 * that request succeeds. Three flags tie this to the page's life: m_left marks a page that has
 * gone off stage, m_built lets the content be made only once, and m_registered pairs adding the
 * touch delegate with removing it. A request that fails before anything is built closes the page.
 */
#include "Classes/quests/CLayerQuest.h"

#include <utility>

#include "Classes/data/CVipLevel.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/quests/QuestDrawWindow.h"
#include "Classes/quests/QuestManager.h"
#include "Classes/quests/QuestSelectPanel_1.h"
#include "Classes/quests/QuestSelectPanel_2.h"
#include "Classes/quests/QuestSelectPanel_3.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"

namespace {

constexpr float kPanelY = 50.0f;

}  // namespace

gx::GxLayer* CLayerQuest::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerQuest();
    return gx::gxAutoreleaseIfInit(window, window->init(args, touchPriority));
}

bool CLayerQuest::init(gx::GxObject*, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    // The controls are asked ahead of the page's own delegate, which claims and swallows every
    // touch that reaches it and would otherwise take the taps meant for them.
    m_controlPriority = CommonUtils::priorityBefore(touchPriority, 1);
    setTouchPriority(m_controlPriority);
    // Held until the data is in; a window that has left by then builds nothing.
    const gx::GxRetainRef self(this);
    // With the data already at hand the first callback runs inside this call, before onEnter.
    // m_left starts out false, so the content is built then too.
    QuestManager::getInstance()->requestQuestData(
        [this, self] {
            if (!m_left) {
                buildContent();
            }
        },
        // Without the data the page has nothing to show, not even its back button.
        [this, self] {
            if (!m_left && !m_built) {
                leave();
            }
        });
    return true;
}

void CLayerQuest::buildContent() {
    if (m_built) {
        return;
    }
    m_built = true;
    const gx::GxSize visible = gx::GxDirector::sharedDirector()->getVisibleSize();
    if (gx::GxSprite* background = gx::GxSprite::create("zhu_jie_mian_bei_jing.png")) {
        background->setPosition(gx::GxPoint(visible.width / 2.0f, visible.height / 2.0f));
        addChild(background);
    }
    m_backButton = QuestDrawWindow::backButton(m_controlPriority);
    m_backButton->addTargetWithActionForControlEvents(this, gxSelector(&CLayerQuest::onBack),
                                                      gx::extension::GxControlEventTouchUpInside);
    addChild(m_backButton);

    // A VIP level without row shows the two panels every player has.
    const CVipLevel* vip = VipLevelTable::getInstance()->find(DB_User::getInstance()->getVipLevel());
    const bool third = vip && vip->getExplore();
    m_panels = {QuestSelectPanel_1::create(m_controlPriority), QuestSelectPanel_2::create(m_controlPriority)};
    if (third) {
        m_panels.push_back(QuestSelectPanel_3::create(m_controlPriority));
    }
    // One x for each panel, in the same order: m_panels has three entries exactly when third is
    // true, so xs[i] stays in range. A further panel needs its own x here.
    const std::vector<float> xs =
        third ? std::vector<float>{29.0f, 340.0f, 657.0f} : std::vector<float>{123.0f, 550.0f};
    for (size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i]->setPosition(gx::GxPoint(xs[i], kPanelY));
        addChild(m_panels[i]);
    }
    QuestDrawWindow::addTopBar(this);
}

void CLayerQuest::onEnter() {
    GxLayer::onEnter();
    // Cleared on each entry because onExit sets it; without this, a page that came back on stage
    // would ignore data arriving late.
    m_left = false;
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
    CAudio::getInstance()->playBackgroundMusic("tavrel_03");
}

void CLayerQuest::onExit() {
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    m_left = true;
    GxLayer::onExit();
}

bool CLayerQuest::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerQuest::onBack(gx::GxObject*, unsigned int) {
    CAudio::getInstance()->playEffect("click_02");
    WindowManager::getInstance()->popWindow(nullptr);
    CAudio::getInstance()->playBackgroundMusic("tavrel_02");
}

void CLayerQuest::leave() {
    // Closing can drop the last other reference to the page while this method still runs, so self
    // holds it to the end. The music changes only if the page really was the top window and
    // closed.
    const gx::GxRetainRef self(this);
    if (CommonUtils::closeWindowIfTop(this)) {
        CAudio::getInstance()->playBackgroundMusic("tavrel_02");
    }
}
