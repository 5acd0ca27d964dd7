/*
 * Builds the screen that sells one or ten draws and carries a purchase through to its answer.
 * initWithArgs has initUI lay out the window, with the subclass supplying measures through style
 * and the panel's content through buildPanel, and then fills in prizes, costs and the free state.
 * A press runs from onQuestButton through send to QuestManager; the answer returns to onDrawn,
 * which opens the result show or toasts, and the show's repeat action enters send again through
 * onQuestAgain. m_lockHeld marks the time between send and the answer and keeps a second draw from
 * starting in it.
 */
#include "Classes/quests/QuestDrawWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/quests/LotteryShow.h"
#include "Classes/quests/QuestManager.h"
#include "Classes/quests/QuestTextFreeCount.h"
#include "Classes/quests/QuestTextFreeTime.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/UserInfoPanelEnergy.h"
#include "Classes/ui/UserInfoPanelMoney.h"
#include "Classes/ui/UserInfoPanelRMB.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kFont = "FZDaHei-B02S";
const gx::GxPoint kPanelPosition(480.0f, 302.0f);
constexpr float kTopBarY = 640.0f - 35.5f;

// Zooming is off because the second picture already shows the pressed state.
gx::extension::GxControlButton* pictureButton(const char* picture, const char* pressed,
                                              const gx::GxSize& size, int priority) {
    auto* button = gx::extension::GxControlButton::create(gx::extension::GxScale9Sprite::create(picture));
    button->setBackgroundSpriteForState(gx::extension::GxScale9Sprite::create(pressed),
                                        gx::extension::GxControlStateHighlighted);
    button->setPreferredSize(size);
    button->setZoomOnTouchDown(false);
    button->setTouchPriority(priority);
    return button;
}

}  // namespace

void QuestDrawWindow::addTopBar(gx::GxNode* parent) {
    const std::pair<gx::GxNode*, float> panels[] = {{UserInfoPanelMoney::create(), 830.0f},
                                                    {UserInfoPanelEnergy::create(), 582.0f},
                                                    {UserInfoPanelRMB::create(), 323.0f}};
    for (const auto& [panel, x] : panels) {
        panel->setPosition(gx::GxPoint(x, kTopBarY));
        parent->addChild(panel);
    }
}

gx::extension::GxControlButton* QuestDrawWindow::backButton(int priority) {
    gx::extension::GxControlButton* button =
        pictureButton("zhu_jie_mian_fan_hui_an.png", "zhu_jie_mian_fan_hui_an_down.png",
                      gx::GxSize(74.0f, 74.0f), priority);
    const gx::GxSize visible = gx::GxDirector::sharedDirector()->getVisibleSize();
    // Measured from the top of the visible size, while the top bar's panels keep the fixed height
    // kTopBarY.
    button->setPosition(gx::GxPoint(82.0f, visible.height - 48.0f));
    return button;
}

bool QuestDrawWindow::initWithArgs(gx::GxObject* args, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    // Two priorities are kept: m_touchPriority is the window's own, used in onEnter, and
    // getTouchPriority gives the controls' one. With -200 passed in, the controls take -201 and
    // are asked first, since lower numbers come earlier. It must be set before initUI, which hands
    // it to the buttons.
    setTouchPriority(CommonUtils::priorityBefore(touchPriority, 1));
    // Without an array, or without an integer at its head, the quest type stays 0.
    if (auto* array = dynamic_cast<gx::GxArray*>(args)) {
        if (auto* type = CommonUtils::argumentAt<gx::GxInteger>(array, 0)) {
            m_questType = type->getValue();
        }
    }
    initUI();
    // Both updates need initUI's work: this one adds icons to m_mainPanel, the next writes to the
    // free labels.
    updateQuestInfo();
    updateFreeInfo();
    return true;
}

void QuestDrawWindow::initUI() {
    const gx::GxSize visible = gx::GxDirector::sharedDirector()->getVisibleSize();
    // The virtual calls here reach the subclass because they are made from init; from the base
    // constructor they would not.
    const Style look = style();
    const int controls = getTouchPriority();
    if (gx::GxSprite* background = gx::GxSprite::create("zhu_jie_mian_bei_jing.png")) {
        background->setPosition(gx::GxPoint(visible.width / 2.0f, visible.height / 2.0f));
        addChild(background);
    }
    // Siblings of equal order are drawn as they were added: a top bar on its own layer lies under
    // the back button, while panels put straight on the window come after it.
    if (look.topBarLayer) {
        gx::GxLayer* topBar = gx::GxLayer::create();
        addChild(topBar);
        addTopBar(topBar);
    }
    m_backButton = backButton(controls);
    m_backButton->addTargetWithActionForControlEvents(this, gxSelector(&QuestDrawWindow::onBack),
                                                      gx::extension::GxControlEventTouchUpInside);
    addChild(m_backButton);
    if (!look.topBarLayer) {
        addTopBar(this);
    }

    m_mainPanel = CommonUtils::addStretched(this, "tan_suo_bei_jing_1.png", gx::GxPoint(420.0f, 23.0f),
                                            gx::GxSize(850.0f, look.panelHeight), kPanelPosition);
    // If the picture gives no panel, an empty one of the same size and place stands in, so
    // buildPanel and the prize icons still have a parent with the same coordinates.
    if (!m_mainPanel) {
        m_mainPanel = gx::extension::GxScale9Sprite::create();
        m_mainPanel->setContentSize(gx::GxSize(850.0f, look.panelHeight));
        m_mainPanel->setPosition(kPanelPosition);
        addChild(m_mainPanel);
    }
    // Needs m_mainPanel, to which drawButton, panelLabel and panelSprite add their nodes. The
    // subclass must make its kOneTag button here, as updateFreeInfo writes to the m_freeLabel
    // created with it.
    buildPanel();

    m_freeInfoNode = gx::GxNode::create();
    m_freeInfoNode->setPosition(gx::GxPoint(480.0f, look.freeInfoY));
    // The high order keeps the strip above the main panel, whose order is the default.
    addChild(m_freeInfoNode, 1000);
    if (auto* strip = gx::extension::GxScale9Sprite::create("tan_suo_bei_jing_23.png")) {
        strip->setPreferredSize(gx::GxSize(242.0f, 44.0f));
        m_freeInfoNode->addChild(strip);
    }
    m_freeCountLabel = QuestTextFreeCount::create();
    m_freeInfoNode->addChild(m_freeCountLabel);
    m_freeTimeLabel = QuestTextFreeTime::create();
    m_freeInfoNode->addChild(m_freeTimeLabel);
    m_freeDayLabel = gx::GxLabelTTF::create("一日后免费", kFont, 20.0f);
    m_freeInfoNode->addChild(m_freeDayLabel);
}

gx::extension::GxControlButton* QuestDrawWindow::drawButton(int tag, float width,
                                                            const gx::GxPoint& position) {
    auto* button = pictureButton("tan_suo_kuang_an_niu_da.png", "tan_suo_kuang_an_niu_da_down.png",
                                 gx::GxSize(width, 70.0f), getTouchPriority());
    // The tag doubles as the number of draws: onQuestButton reads it back to tell ten from one.
    button->setTag(tag);
    button->setPosition(position);
    button->addTargetWithActionForControlEvents(this, gxSelector(&QuestDrawWindow::onQuestButton),
                                                gx::extension::GxControlEventTouchUpInside);
    m_mainPanel->addChild(button);
    // The one-draw button alone gets the free label, hidden until updateFreeInfo finds a free
    // draw. Any other tag is recorded as the ten-draw button.
    if (tag == kOneTag) {
        m_exploreOnceButton = button;
        m_freeLabel = gx::GxLabelTTF::create("免费", "Arial-BoldMT", 26.0f);
        const gx::GxSize size = button->getContentSize();
        m_freeLabel->setPosition(gx::GxPoint(size.width / 2.0f, size.height / 2.0f));
        m_freeLabel->setVisible(false);
        button->addChild(m_freeLabel, 10);
    } else {
        m_tenButton = button;
    }
    return button;
}

// The text is centred both ways in box, so a cost can change its length without shifting off the
// middle.
gx::GxLabelTTF* QuestDrawWindow::panelLabel(const char* text, float size, const gx::GxSize& box,
                                            const gx::GxPoint& position, int z) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text, kFont, size, box, gx::kGxTextAlignmentCenter,
                                                   gx::kGxVerticalTextAlignmentCenter);
    label->setPosition(position);
    m_mainPanel->addChild(label, z);
    return label;
}

gx::GxSprite* QuestDrawWindow::panelSprite(const char* picture, const gx::GxPoint& position) {
    gx::GxSprite* sprite = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(picture));
    sprite->setPosition(position);
    m_mainPanel->addChild(sprite);
    return sprite;
}

void QuestDrawWindow::addPlate(const char* picture, const gx::GxSize& size, const gx::GxPoint& position) {
    CommonUtils::addStretched(m_mainPanel, picture, gx::GxPoint(30.0f, 30.0f), size, position);
}

// Can be called again to refresh the window: it replaces the price, icons and badges and does not
// add to them.
void QuestDrawWindow::updateQuestInfo() {
    const QuestInfo* info = QuestManager::getInstance()->getQuestInfo(static_cast<QuestType>(m_questType));
    // A kind the manager has no record of shows no prizes and costs nothing; its buttons still send.
    m_price = info ? info->price : 0;
    const std::vector<QuestPoolItem> pool = QuestManager::featuredFirst(info);
    // The highlighted items lead the pool, so the cut drops plain ones first: of 12 items with
    // mostPrizes 8, the last 4 are not shown.
    const size_t shown = std::min(pool.size(), style().mostPrizes);
    // The panel owns the icons and badges and the vectors merely point at them, so both are
    // cleared right after the removal, which may free the nodes.
    for (CItemAvatar* icon : m_prizeIcons) {
        icon->removeFromParent();
    }
    for (gx::GxSprite* badge : m_newBadges) {
        badge->removeFromParent();
    }
    m_prizeIcons.clear();
    m_newBadges.clear();
    for (size_t i = 0; i < shown; ++i) {
        CItemAvatar* icon =
            CItemAvatar::create(pool[i].itemId, -1, true, false, CItemAvatar::kDefaultPriority);
        icon->setPosition(prizePosition(i));
        m_mainPanel->addChild(icon);
        m_prizeIcons.push_back(icon);
        // With the highlighted items in front, the badge at index k of m_newBadges belongs to the
        // icon at index k.
        if (pool[i].highlighted) {
            m_newBadges.push_back(panelSprite("tan_suo_xin_zi.png", badgePosition(i)));
        }
    }
    // Comes last so that the subclass can write its costs from the new m_price.
    writeCosts();
}

// Serves both the direct call during init, which makes the first picture right, and the timer,
// whose elapsed time is not needed because the state is asked afresh.
void QuestDrawWindow::updateFreeInfo(float) {
    const bool freeNow = QuestTextFreeCount::showFreeState(static_cast<QuestType>(m_questType),
                                                           m_freeCountLabel, m_freeTimeLabel, m_freeDayLabel);
    // The one-draw button shows either its caption, icon and cost or the free label. A subclass
    // may leave out some of the three, hence the null check. The ten-draw costs are not touched,
    // as a free draw covers a single one.
    for (gx::GxNode* paid :
         {static_cast<gx::GxNode*>(m_exploreOnceLabel), static_cast<gx::GxNode*>(m_currencyIconOne),
          static_cast<gx::GxNode*>(m_costLabelOne)}) {
        if (paid) {
            paid->setVisible(!freeNow);
        }
    }
    m_freeLabel->setVisible(freeNow);
}

void QuestDrawWindow::onEnter() {
    GxLayer::onEnter();
    // Started here and not in init because onExit unschedules everything; a window that enters
    // again gets its refresh back.
    schedule(gxSelector(&QuestDrawWindow::updateFreeInfo), kRefreshInterval);
    // Registered as swallowing, at the window's own priority, behind its buttons.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
}

void QuestDrawWindow::onExit() {
    // m_registered pairs each removal with a registration made in onEnter.
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    unscheduleAllSelectors();
    GxLayer::onExit();
}

bool QuestDrawWindow::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // Claiming the touch, together with the swallowing registration, keeps it from whatever lies
    // under the window.
    return true;
}

void QuestDrawWindow::onBack(gx::GxObject*, unsigned int) {
    CAudio::getInstance()->playEffect("click_02");
    WindowManager::getInstance()->popWindow(nullptr);
}

void QuestDrawWindow::onQuestButton(gx::GxObject* sender, unsigned int) {
    auto* button = dynamic_cast<gx::GxNode*>(sender);
    // A press during a running draw is dropped: m_lockHeld can stand for one lock, so a second
    // send would take one that is not given back.
    if (!button || m_lockHeld) {
        return;
    }
    send(button->getTag() == kTenTag ? kTenTag : kOneTag);
}

// Target of the action built in onDrawn, which carries the count of the draw just made. Unlike a
// button's tag, a count other than 1 or 10 is refused and not read as one.
void QuestDrawWindow::onQuestAgain(gx::GxObject* count) {
    auto* number = dynamic_cast<gx::GxInteger*>(count);
    if (!number || (number->getValue() != kOneTag && number->getValue() != kTenTag) || m_lockHeld) {
        return;
    }
    send(number->getValue());
}

void QuestDrawWindow::send(int count) {
    // Every draw holds one lock until its answer, the repeat's too, so the answer always has one to give.
    CommonUtils::lockTouches();
    m_lockHeld = true;
    // Held until the answer: the window may have left by then.
    const gx::GxRetainRef self(this);
    // The items are taken by value and moved on to onDrawn, so this step does not copy the list.
    auto drawn = [this, self, count](QuestError error, const QuestInfo*, std::vector<_ItemInfo> items) {
        onDrawn(error, std::move(items), count);
    };
    // A transport failure gives the lock back and tells the player nothing from here.
    auto failed = [this, self] { giveLockBack(); };
    const QuestType type = static_cast<QuestType>(m_questType);
    if (count == kTenTag) {
        QuestManager::getInstance()->quest10(type, drawn, failed);
    } else {
        QuestManager::getInstance()->quest(type, drawn, failed);
    }
}

// onExit leaves the lock alone: the callbacks keep the window alive and return the lock through
// here even after it has left the stage. The flag makes a further call do nothing.
void QuestDrawWindow::giveLockBack() {
    if (m_lockHeld) {
        m_lockHeld = false;
        CommonUtils::unlockTouches();
    }
}

void QuestDrawWindow::onDrawn(QuestError error, std::vector<_ItemInfo> items, int count) {
    // First on every path, ahead of the early return below; otherwise a window that has left would
    // keep touches locked.
    giveLockBack();
    // A window that has left shows nothing: the items are in the bag already.
    if (!isRunning()) {
        return;
    }
    switch (error) {
        case kQuestSuccess: {
            // Carries count to onQuestAgain, so the show can repeat the same draw without knowing
            // about this window.
            gx::GxObject* again = gx::GxCallFuncO::create(this, gxSelector(&QuestDrawWindow::onQuestAgain),
                                                          gx::GxInteger::create(count));
            if (LotteryShow* show =
                    LotteryShow::create(items, m_price * count, static_cast<QuestType>(m_questType), again)) {
                show->addToScene();
            }
            break;
        }
        case kQuestCurrencyShort:
            // The text comes from the subclass, as what is short differs between the two windows.
            WindowManager::getInstance()->showToast(style().shortText);
            break;
        case kQuestNoFreeLeft:
            WindowManager::getInstance()->showToast("免费次数已用尽");
            break;
        case kQuestFreeCooling:
            WindowManager::getInstance()->showToast("免费冷却中");
            break;
        // Other errors end without a toast; the lock is back already, so the player can press
        // again.
        default:
            break;
    }
}
