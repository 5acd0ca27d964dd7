/*
 * Fills a player list from the stranger manager and limits how often new recommendations can be
 * requested. Opening the window either requests a new set or shows the current one; a request
 * empties the list, and the manager's change event fills it again. The refresh button is switched
 * off after each request and a repeating check switches it on once the manager says a refresh is
 * due. Polling and the rows themselves belong to the base class, which gets its ids through
 * listedIds.
 */
#include "Classes/social/CLayerStranger.h"

#include "Classes/data/DB_User.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerInvite.h"
#include "Classes/social/CStrangerManage.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = SocialWindowParts;

// The content starts at x 96, so the frame's middle is at 96 + 768 / 2 = 480.
const gx::GxSize kFrameSize(768.0f, 540.0f);
const gx::GxSize kButtonSize(152.0f, 64.0f);
constexpr gx::gxColor3B kYellow{255, 204, 17};
constexpr float kRefreshCheckSeconds = 1.0f;

}  // namespace

gx::GxLayer* CLayerStranger::create(gx::GxObject*, int touchPriority) {
    auto* window = new CLayerStranger();
    return gx::gxAutoreleaseIfInit(window, window->initWithTouchPriority(touchPriority));
}

bool CLayerStranger::initWithTouchPriority(int touchPriority) {
    // The list goes first, as the layout and the first rows build on it. Its table gets a touch
    // priority of its own, kTablesBefore steps ahead of the window's.
    if (!initList(touchPriority, gx::GxSize(706.0f, 440.0f),
                  CommonUtils::priorityBefore(touchPriority, Parts::kTablesBefore))) {
        return false;
    }
    buildLayout();
    if (CStrangerManage::getInstance()->isRefreshDue()) {
        refresh();
    } else {
        pollRows();
    }
    // Right in both cases: either a refresh has just been stamped or the last one is too recent.
    // Opened 10 s after the last refresh, with a rest of 16 s, the button comes on at the first
    // check after about 6 s more.
    setRefreshEnabled(false);
    DialogParts::growIn(this);
    return true;
}

void CLayerStranger::buildLayout() {
    gx::GxNode* content = gx::GxNode::create();
    content->setPosition(gx::GxPoint(96.0f, 12.0f));
    addChild(content);
    if (auto* frame = CommonUtils::addStretched(content, "jun_tan_bian_bei_jing.png",
                                                gx::GxPoint(382.0f, 28.0f), kFrameSize, gx::GxPointZero)) {
        frame->setAnchorPoint(gx::GxPointZero);
    }
    m_closeButton = Parts::addCloseButton(content, gx::GxPoint(kFrameSize.width, kFrameSize.height - 28.5f),
                                          m_touchPriority, this, gx::gxSelector(&CLayerStranger::onClose));
    // Makes a button with a shadowed title as separate nodes on the content, the text at 490 and
    // 488 around the button's 489. The label pointer is optional: pass it when the title has to be
    // recoloured later, or null otherwise.
    const auto labelledButton = [&](const char* title, float x, gx::GxControlSelector action,
                                    const gx::gxColor3B& colour, gx::GxLabelTTF** label) {
        gx::extension::GxControlButton* button = DialogParts::addButton(
            content, "jun_tan_bian_hui_an_niu_up.png", "jun_tan_bian_hui_an_niu_down.png", kButtonSize,
            gx::GxPoint(x, 489.0f), Parts::buttonPriority(m_touchPriority), this, action);
        gx::GxLabelTTF* text = Parts::addShadowed(content, title, Parts::kListFont, 28.0f,
                                                  gx::GxSize(120.0f, 35.0f), gx::kGxTextAlignmentCenter,
                                                  colour, gx::GxPoint(x, 490.0f), gx::GxPoint(x, 488.0f));
        if (label) {
            *label = text;
        }
        return button;
    };
    // The two buttons stand at 175 and 593, which add up to the frame's width of 768, so they
    // mirror each other.
    m_refreshButton =
        labelledButton("刷新", 175.0f, gx::gxSelector(&CLayerStranger::onRefresh), kYellow, &m_refreshLabel);
    if (m_refreshButton) {
        m_refreshButton->setBackgroundSpriteForState(
            gx::extension::GxScale9Sprite::create("jun_tan_bian_hui_hui_an_niu_disabled.png"),
            gx::extension::GxControlStateDisabled);
        // The size is given again after the disabled picture is added, so that it applies to that
        // picture too.
        m_refreshButton->setPreferredSize(kButtonSize);
    }
    m_searchButton =
        labelledButton("查找", 593.0f, gx::gxSelector(&CLayerStranger::onSearch), kYellow, nullptr);

    Parts::addTitleBand(this, "推荐好友", gx::GxPoint(480.0f, 584.0f), 350.0f, 610.0f, 2.0f);
}

void CLayerStranger::onEnter() {
    PlayerListWindow::onEnter();
    addListener(CStrangerManage::kEventStrangersChanged, this);
    // Runs while the window is on the stage; onExit stops it before the base class leaves.
    schedule(gx::gxSelector(&CLayerStranger::updateRefreshButton), kRefreshCheckSeconds);
}

void CLayerStranger::onExit() {
    unschedule(gx::gxSelector(&CLayerStranger::updateRefreshButton));
    removeListener(CStrangerManage::kEventStrangersChanged, this);
    PlayerListWindow::onExit();
}

void CLayerStranger::onEvent(int eventId, std::string payload) {
    // New recommendations have arrived, so the list emptied by refresh can be filled. Other events
    // go to the base class, which would miss them without this branch.
    if (eventId == CStrangerManage::kEventStrangersChanged) {
        pollRows();
    } else {
        PlayerListWindow::onEvent(eventId, payload);
    }
}

std::vector<int> CLayerStranger::listedIds() const {
    return CStrangerManage::getInstance()->getStrangerIds();
}

// Leaves the button alone: both callers switch it off themselves afterwards, and a new caller must
// do the same.
void CLayerStranger::refresh() {
    CStrangerManage* strangers = CStrangerManage::getInstance();
    strangers->refresh();
    // The stamp is the server's time, so changing the device clock does not shorten the wait. From
    // here isRefreshDue measures from this request.
    strangers->setRefreshTime(DB_User::getInstance()->getServerTime());
    // Polling stops before the rows are cleared, so that a poll still running cannot bring the old
    // players back.
    stopPolling();
    setRows({});
}

void CLayerStranger::setRefreshEnabled(bool enabled) {
    // The flag is kept apart from the button because onRefresh and the repeating check depend on
    // it even if the button could not be made.
    m_refreshEnabled = enabled;
    if (m_refreshButton) {
        m_refreshButton->setEnabled(enabled);
    }
    if (m_refreshLabel) {
        // The title is a node of its own and does not follow the button's state, so its colour is
        // changed here.
        m_refreshLabel->setColor(enabled ? kYellow : Parts::kWhite);
    }
}

void CLayerStranger::onRefresh(gx::GxObject*, unsigned int) {
    if (!m_refreshEnabled) {
        return;
    }
    refresh();
    setRefreshEnabled(false);
}

void CLayerStranger::updateRefreshButton(float) {
    // The flag is tested first, so an enabled button costs no further lookup and is not set again
    // each second.
    if (!m_refreshEnabled && CStrangerManage::getInstance()->isRefreshDue()) {
        setRefreshEnabled(true);
    }
}

void CLayerStranger::onSearch(gx::GxObject*, unsigned int) {
    WindowManager::getInstance()->pushWindow(&CLayerInvite::create, nullptr);
}
