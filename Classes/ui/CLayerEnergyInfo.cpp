/*
 * Shows a small panel of stamina times and keeps it current from a timer while it is attached to a
 * parent. show attaches the single layer and calls build, which makes the rows and remembers the
 * labels that change; onEnter starts the timer, and refresh rewrites those labels. The maximum and
 * the interval are read once per build, while the current stamina and the server's time are read
 * at each refresh. hide drops the labels along with their pointers, and the layer itself survives
 * for the next show.
 */
#include "Classes/ui/CLayerEnergyInfo.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/StaminaClock.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/GxDirector.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxScene.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

CLayerEnergyInfo* s_instance = nullptr;

constexpr const char* kFramePicture = "wu_jiang_xin_zhong_bei_1.png";
constexpr float kCaptionX = -120.0f;
// The live values stand left-aligned here; the two set once are centred further left.
constexpr float kLiveValueX = 35.0f;
constexpr float kFixedValueX = -20.0f;

// The anchor is the middle of the left edge, so x is where the 200 wide text box begins, whatever
// the alignment inside it.
gx::GxLabelTTF* rowLabel(gx::GxNode* root, const std::string& text, float x, float y,
                         gx::GxTextAlignment alignment) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), CommonUtils::kDialogFont, 24.0f,
                                                   gx::GxSize(200.0f, 40.0f), alignment);
    label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    label->setPosition(gx::GxPoint(x, y));
    root->addChild(label);
    return label;
}

}  // namespace

CLayerEnergyInfo* CLayerEnergyInfo::getInstance() {
    if (!s_instance) {
        s_instance = new CLayerEnergyInfo();
        s_instance->init();
    }
    return s_instance;
}

// Hiding first takes the layer off its parent, so the release gives up the instance's own
// reference; a later getInstance makes a new one.
void CLayerEnergyInfo::destroyInstance() {
    if (s_instance) {
        s_instance->hide();
        s_instance->release();
        s_instance = nullptr;
    }
}

void CLayerEnergyInfo::show(gx::GxNode* parent) {
    if (isShown()) {
        // A second finger on the panel: the panel is made again with what the account says now, in place.
        removeAllChildrenWithCleanup(true);
        build();
        return;
    }
    if (parent) {
        parent->addChild(this, 0);
    } else if (gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene()) {
        // One below the largest z-order, which leaves a single level free above the panel.
        scene->addChild(this, INT_MAX - 1);
    } else {
        // With nowhere to attach, nothing is built, and the layer still counts as hidden.
        return;
    }
    build();
}

void CLayerEnergyInfo::hide() {
    removeAllChildrenWithCleanup(true);
    // The nodes may be freed with the removal above. The null clock label is also what makes
    // refresh return early while there is no panel.
    m_contentRoot = nullptr;
    m_clockLabel = nullptr;
    m_nextPointLabel = nullptr;
    m_fullLabel = nullptr;
    removeFromParentAndCleanup(true);
}

void CLayerEnergyInfo::onEnter() {
    GxLayer::onEnter();
    schedule(gx::gxSelector(&CLayerEnergyInfo::refresh), kRefreshInterval);
}

void CLayerEnergyInfo::build() {
    DB_User* user = DB_User::getInstance();
    m_maxPower = user->getMaxPower();
    // Text that is not a number gives 0, and the time until full then equals the time to the next
    // point.
    m_recoveryInterval =
        std::atoi(GlobalConfig::getInstance()->getValue("secondsPerRegularPowerRecovery").c_str());

    m_contentRoot = gx::GxNode::create();
    m_contentRoot->setPosition(gx::GxPoint(480.0f, 490.0f));
    addChild(m_contentRoot);
    m_contentRoot->addChild(PopupPanel::insetFrame(kFramePicture, 14.0f, gx::GxSize(290.0f, 150.0f)));

    // Adds the caption and the value as two labels and returns the value's, so the caller can keep
    // the ones that change.
    const auto row = [this](const char* caption, const std::string& value, float y, bool live) {
        rowLabel(m_contentRoot, caption, kCaptionX, y, gx::kGxTextAlignmentLeft);
        return rowLabel(m_contentRoot, value, live ? kLiveValueX : kFixedValueX, y,
                        live ? gx::kGxTextAlignmentLeft : gx::kGxTextAlignmentCenter);
    };
    m_clockLabel = row("当前时间:", formatClockTime(user->getServerTime()), 50.0f, true);
    row("已买体力次数:", intToString(user->getPowerBuyCount()), 25.0f, false);
    m_nextPointLabel = row("下点体力恢复:", "", 0.0f, true);
    m_fullLabel = row("恢复全部体力:", "", -25.0f, true);
    // Whole minutes, rounded down: an interval of 330 seconds reads 5.
    row("恢复时间间隔:", intToString(m_recoveryInterval / 60) + "分钟", -50.0f, false);
    // Fills the two labels made empty above at once, rather than a timer step later.
    refreshCountdowns();
}

void CLayerEnergyInfo::refresh(float) {
    if (!m_clockLabel) {
        return;
    }
    m_clockLabel->setString(formatClockTime(DB_User::getInstance()->getServerTime()).c_str());
    refreshCountdowns();
}

void CLayerEnergyInfo::refreshCountdowns() {
    const int power = DB_User::getInstance()->getPower();
    int next = 0;
    int full = 0;
    // At or above the maximum both countdowns stay 0. Below it, the next point takes what is left
    // of the running interval and the others a full one each: with a maximum of 100, stamina 97,
    // an interval of 300 and 120 seconds to go, full is 120 + 2 * 300 = 720. The product is taken
    // in double and then saturated, so large values cannot overflow an int.
    if (power < m_maxPower) {
        next = static_cast<int>(StaminaClock::secondsToNextRecovery());
        full = saturatingSum(
            next, saturatingInt((static_cast<double>(m_maxPower) - power - 1) * m_recoveryInterval));
    }
    m_nextPointLabel->setString(formatCountdown(next).c_str());
    m_fullLabel->setString(formatCountdown(full).c_str());
}
