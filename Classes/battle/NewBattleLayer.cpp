/*
 * Runs the battle screen as a single shared layer that joins the battle model to the unit field,
 * the controls and the playback. News from the model arrives through listener calls; replies and
 * field signals go through handleSignal to the playback, while hand changes go to the card
 * manager. One file-wide count of touch locks, shared with the controls through callbacks, decides
 * whether this layer claims touches. init builds the containers and wiring once, whereas onEnter
 * and onExit fill and empty them for each battle, so the same instance can be entered again.
 */
#include "Classes/battle/NewBattleLayer.h"

#include <string>
#include <utility>

#include "Classes/battle/BattleBuffSprite.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/BattleTurn.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/BattleDialogue.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"

namespace {

NewBattleLayer* s_instance = nullptr;
int s_busyCount = 0;

}  // namespace

// Builds the layer on first use and registers it as model listener, screen access and fallback
// host. The pointer is set before init runs, so a nested call made during init gets the same
// object instead of building a second one.
NewBattleLayer* NewBattleLayer::getInstance() {
    if (!s_instance) {
        s_instance = new NewBattleLayer();
        s_instance->init();
        NewBattleData::setListener(s_instance);
        BattleScreenAccess::install(s_instance);
        // The hand's cards end their visuals on the battle's clock, as the units do.
        BattleBuffSprite::setFallbackHost(s_instance->getFigureHost());
    }
    return s_instance;
}

// Each registration is cleared only if it still points at this layer, so one taken over by another
// object survives. The checks come before release because getFigureHost has to be read from a live
// layer.
void NewBattleLayer::destroyInstance() {
    if (s_instance) {
        if (NewBattleData::getListener() == s_instance) {
            NewBattleData::setListener(nullptr);
        }
        if (BattleScreenAccess::get() == s_instance) {
            BattleScreenAccess::install(nullptr);
        }
        if (BattleBuffSprite::getFallbackHost() == s_instance->getFigureHost()) {
            BattleBuffSprite::setFallbackHost(nullptr);
        }
        s_instance->release();
        s_instance = nullptr;
    }
    // Reset even when there was no instance, so a layer built later starts with no locks.
    s_busyCount = 0;
}

int NewBattleLayer::getBusyCount() {
    return s_busyCount;
}

// Locks are counted, not flagged: with two holders the count is 2, and one release leaves 1, so
// touches stay claimed until the second holder lets go.
void NewBattleLayer::raiseBusy() {
    ++s_busyCount;
}

void NewBattleLayer::releaseBusy() {
    // An unmatched release is logged and ignored. Going to -1 would make the next raise yield 0,
    // and that lock would hold nothing.
    if (s_busyCount == 0) {
        gx::GxLog("battle: a touch lock was given back that nobody held");
        return;
    }
    --s_busyCount;
}

NewBattleLayer::~NewBattleLayer() {
    if (m_layers) {
        m_layers->release();
    }
    if (m_playback) {
        m_playback->release();
    }
}

NewBattleData* NewBattleLayer::battle() {
    return NewBattleData::getInstance();
}

// Safe to call again: once the wiring is done, later calls return true without building a second
// set of containers.
bool NewBattleLayer::init() {
    if (m_initialized) {
        return true;
    }
    if (!GxLayer::init()) {
        return false;
    }
    BattleField::Links links;
    // These callbacks let the field delay work, report signals and seal cards without knowing this
    // layer. They capture this, so they must not be run after the layer is gone. The card manager
    // is looked up at call time, not while init runs.
    links.later = [this](float delay, std::function<void()> fn) {
        performAfterDelay(delay, std::move(fn), false);
    };
    links.report = [this](BattleSignal signal, std::vector<gx::GxObject*> payload) {
        handleSignal(signal, std::move(payload));
    };
    links.sealHand = [this](int value) { getPokerManager()->applySeal(value); };
    links.unsealHand = [this](int value) { getPokerManager()->clearSeal(value); };
    m_field = BattleField::create(std::move(links));
    m_controls = BattleControls::create();
    m_layers = gx::GxArray::create();
    // The array is kept in a member beyond this call, so it takes its own reference, given back in
    // the destructor.
    m_layers->retain();
    // Containers are appended in tag order, so a container's index in m_layers equals its tag,
    // which getLayer relies on. The field and the controls serve as two of the containers
    // themselves and must exist before this loop.
    for (int tag = 0; tag < kContainerCount; ++tag) {
        gx::GxNode* container = tag == kUnitContainer        ? m_field
                                : tag == kInterfaceContainer ? m_controls
                                                             : gx::GxNode::create();
        addChild(container, 0, tag);
        m_layers->addObject(container);
    }
    // Filled only after the loop, since getLayer reads from m_layers.
    BattleField::Containers containers;
    containers.background = getLayer(kBackgroundContainer);
    containers.groundHits = getLayer(kGroundHitContainer);
    containers.reactions = getLayer(kReactionContainer);
    containers.overlay = getLayer(kOverlayContainer);
    m_field->setContainers(containers);
    // Created before the controls are attached, because they are lent this pointer. The reference
    // from new is the one the destructor releases.
    m_playback = new BattlePlayback(m_field, m_controls);
    BattleControls::Screen lent;
    lent.groundHits = getLayer(kGroundHitContainer);
    lent.reactions = getLayer(kReactionContainer);
    lent.overlays = getLayer(kOverlayContainer);
    lent.dialogs = getLayer(kDialogContainer);
    lent.playback = m_playback;
    // Thrown cards and a friend's flash go to where the unit of the position stands.
    lent.standingPoint = [](int position) { return BattleField::unitPosition(position, 5, gx::GxPoint()); };
    lent.holdTouches = [] { raiseBusy(); };
    lent.releaseTouches = [this] { releaseBusy(); };
    m_controls->attach(std::move(lent));
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    m_playback->emptyMaps();
    m_initialized = true;
    return true;
}

void NewBattleLayer::initBattleUI() {
    m_controls->clearInterface();
    m_field->forgetBackground();
    loadBackground();
    m_controls->buildInterface();
}

// Returns null for a tag outside 0 to kContainerCount - 1, so callers passing a computed tag must
// check the result.
gx::GxNode* NewBattleLayer::getLayer(int tag) const {
    if (tag < 0 || tag >= kContainerCount) {
        return nullptr;
    }
    return static_cast<gx::GxNode*>(m_layers->objectAtIndex(static_cast<unsigned int>(tag)));
}

void NewBattleLayer::onEnter() {
    GxLayer::onEnter();
    m_field->forgetUnits();
    m_playback->emptyMaps();
    scheduleUpdate();
    // A battle left while something played leaves its locks behind: they must not hold this one.
    if (s_busyCount > 0) {
        gx::GxLog("battle: %d touch locks of the last battle dropped", s_busyCount);
    }
    // The battle starts with exactly one lock, whatever was left over: a leftover count of 3 is
    // logged and becomes 1, not 4. It is set before the controls and playback start, so locks they
    // take add to it.
    s_busyCount = 1;
    m_controls->enterStage();
    initBattleUI();
    BattleDialogue::getInstance()->prepare(battle()->getStageId());
    m_playback->enterBattle();
}

void NewBattleLayer::onExit() {
    m_controls->leaveStage();
    m_field->forgetBackground();
    // Only the contents are removed. The containers stay attached and in m_layers, because init
    // will not rebuild them for the next battle.
    for (int tag = 0; tag < kContainerCount; ++tag) {
        getLayer(tag)->removeAllChildrenWithCleanup(true);
    }
    // The effects went with the containers: their hits are awaited no more.
    BattleSKPlayerSprite::dropPendingHitEffects();
    m_controls->dropHand();
    if (s_busyCount > 0) {
        --s_busyCount;
    }
    unscheduleUpdate();
    m_field->forgetUnits();
    m_playback->emptyMaps();
    m_playback->leaveStage();
    GxLayer::onExit();
}

void NewBattleLayer::update(float dt) {
    // A call may leave the battle, and the stage: the screen is held until the frame's calls are done.
    const gx::GxRetainRef self(this);
    m_playback->update(dt);
}

// Claims the touch while at least one lock is held. At zero it returns false, and this layer takes
// no part in that touch.
bool NewBattleLayer::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return s_busyCount > 0;
}

BattleHand* NewBattleLayer::getHand() {
    return getPokerManager();
}

void NewBattleLayer::handleSignal(BattleSignal signal, std::vector<gx::GxObject*> payload) {
    // A step may leave the battle, and the stage, before it returns: the screen is held until it does.
    const gx::GxRetainRef self(this);
    m_playback->handleSignal(signal, std::move(payload));
}

// What the battle model tells its listener.

void NewBattleLayer::replyRead(int replyType) {
    handleSignal(SIGNAL_REPLY, {gx::GxInteger::create(replyType)});
}

// A turn in which no hand was played leaves the card manager untouched.
void NewBattleLayer::turnRead(const BattleTurn& turn) {
    if (!turn.handPlayed) {
        return;
    }
    CPokerManager* cards = getPokerManager();
    cards->setTypeId(turn.handType);
    cards->collectUnusedCards(turn.playedCards);
}

// Gives the selected cards as pairs of card id and number, in selection list order. With nothing
// selected the result is empty.
std::vector<std::pair<int, int>> NewBattleLayer::chosenCards() {
    std::vector<std::pair<int, int>> cards;
    for (const CPoker* card : getPokerManager()->getSelectedList()) {
        cards.emplace_back(card->getCardId(), card->getNumber());
    }
    return cards;
}

// The playback is always told. The selection is cleared only on request, so with dropChoice false
// the player's chosen cards remain selected.
void NewBattleLayer::turnGivenBack(bool dropChoice) {
    m_playback->turnGivenBack();
    if (dropChoice) {
        getPokerManager()->unselectAll();
    }
}

void NewBattleLayer::leaveGivenUp() {
    m_playback->leaveGivenUp();
}

void NewBattleLayer::runLater(float delay, std::function<void()> fn) {
    performAfterDelay(delay, std::move(fn), false);
}

void NewBattleLayer::battleLeft() {
    exitBattle();
}

void NewBattleLayer::battleWon(const std::string& reward) {
    // The window's factory reads these by position, so their order matters. The callback gives
    // back one touch lock each time it is run.
    gx::GxArray* args = gx::makeArray(gx::GxString::create(reward),
                                      gx::GxCallFunc::create(this, gxSelector(&NewBattleLayer::releaseBusy)),
                                      gx::GxString::create(""), gx::GxInteger::create(1));
    // The window keeps its own touch priority, above the battle's controls.
    if (gx::GxLayer* window = WindowManager::factoryOf(GameWindow::BattleEndRewardShow)(args, 0)) {
        getLayer(kOverlayContainer)->addChild(window);
    }
}

void NewBattleLayer::friendAttackRead() {
    m_playback->friendAttackRead();
}
