#include "Classes/battle/NewBattleLayer.h"

#include <string>
#include <utility>

#include "Classes/base/StandInCalls.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/BattleDialogue.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"

namespace {

NewBattleLayer* s_instance = nullptr;

// Delays below this run at once.
constexpr float kImmediate = 0.01f;

}  // namespace

NewBattleLayer* NewBattleLayer::getInstance() {
    if (!s_instance) {
        s_instance = new NewBattleLayer();
        s_instance->init();
    }
    return s_instance;
}

void NewBattleLayer::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
}

NewBattleLayer::~NewBattleLayer() {
    if (m_pokerManager) {
        m_pokerManager->release();
    }
}

bool NewBattleLayer::init() {
    if (!GxLayer::init()) {
        return false;
    }
    for (int tag = 0; tag < kContainerCount; ++tag) {
        addChild(gx::GxNode::create(), 0, tag);
    }
    return true;
}

void NewBattleLayer::onEnter() {
    StandInCalls::record("NewBattleLayer::onEnter()");
    GxLayer::onEnter();
    scheduleUpdate();
    // The stage's conversation before its first wave, when it has one.
    BattleDialogue* dialogue = BattleDialogue::getInstance();
    dialogue->prepare(NewBattleData::getInstance()->getStageId());
    dialogue->showForWave(0, nullptr);
}

void NewBattleLayer::onExit() {
    unscheduleUpdate();
    m_timers.clear();
    // What a battle put on the screen leaves with it; the containers stay.
    for (int tag = 0; tag < kContainerCount; ++tag) {
        if (gx::GxNode* container = getChildByTag(tag)) {
            container->removeAllChildrenWithCleanup(true);
        }
    }
    GxLayer::onExit();
}

CPokerManager* NewBattleLayer::getPokerManager() {
    if (!m_pokerManager) {
        m_pokerManager = new CPokerManager();
    }
    return m_pokerManager;
}

int NewBattleLayer::performAfterDelay(float delay, std::function<void()> fn, bool repeat) {
    if (delay < kImmediate) {
        fn();
        return 0;
    }
    m_timers[++m_lastTimerId] = DelayedCall{m_clock, delay, std::move(fn), repeat};
    return m_lastTimerId;
}

void NewBattleLayer::update(float dt) {
    if (m_timers.empty()) {
        return;
    }
    m_clock += dt;
    // A call may add calls, which wait for the next frame, or leave the screen, which drops them all.
    const std::map<int, DelayedCall> due = m_timers;
    const gx::GxRetainRef self(this);
    for (const auto& [id, call] : due) {
        if (m_clock <= call.start + call.delay || m_timers.count(id) == 0) {
            continue;
        }
        call.fn();
        const auto live = m_timers.find(id);
        if (live == m_timers.end()) {
            continue;
        }
        if (call.repeat) {
            live->second.start = m_clock;
        } else {
            m_timers.erase(live);
        }
    }
}

void NewBattleLayer::handleSignal(BattleSignal signal, std::vector<gx::GxObject*> payload) {
    auto* type = payload.empty() ? nullptr : dynamic_cast<gx::GxInteger*>(payload.front());
    StandInCalls::record("NewBattleLayer::handleSignal(" + intToString(signal) +
                         (type ? "," + intToString(type->getValue()) : "") + ")");
    if (signal == SIGNAL_REPLY && type && type->getValue() == NewBattleData::kReplyBattleCreated &&
        NewBattleData::getInstance()->isBattleLoaded()) {
        WindowManager::getInstance()->switchTo(GAME_SCENE_BATTLE, nullptr);
    }
}

void NewBattleLayer::setState(int state) {
    StandInCalls::record("NewBattleLayer::setState(" + intToString(state) + ")");
}

void NewBattleLayer::startPlayback(bool friendAttack) {
    StandInCalls::record(std::string("NewBattleLayer::startPlayback(") + (friendAttack ? "true" : "false") +
                         ")");
}

void NewBattleLayer::releaseBusy() {
    StandInCalls::record("NewBattleLayer::releaseBusy()");
}

void NewBattleLayer::exitBattle() {
    StandInCalls::record("NewBattleLayer::exitBattle()");
    NewBattleData::getInstance()->clear();
    WindowManager::getInstance()->switchTo(GAME_SCENE_MAIN, nullptr);
}
