/*
 * Receives two kinds of server reply as notifications and turns them into changes of the battle. A
 * strategy reply is split into fields, checked against the item table, charged through spend and
 * sent by its kind to one of three play methods; an assist reply is charged and handed to
 * NewBattleData. Replacements and number changes become action sequences whose callbacks return to
 * onEffectStep with an integer code. runEffect locks touches for them and the kStepDone code
 * unlocks them, apart from the request locks counted in m_handedLocks.
 */
#include "Classes/battle/StrategyManager.h"

#include "Classes/base/ConfigSingleton.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleHand.h"
#include "Classes/battle/BattleScreenAccess.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/data/CItem.h"
#include "Classes/data/CStrategy.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/StrategyItem.h"
#include "Classes/data/StrategyTable.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxSelectors.h"
#include "engine/base/GxString.h"
#include "engine/nodes/GxScene.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

constexpr const char* kStrategyUseNotice = "WEBDATA_STRATEGY_USE_SUCCESS";
constexpr const char* kFriendAttackNotice = "WEB_friendAttack_success";
constexpr size_t kReplyFields = 5;
// Reply fields: status, cost, item id, kind, payload.
constexpr int kSuccessStatus = 1;
constexpr float kReplacementWait = 0.5f;
constexpr float kNumberWait = 0.16f;

StrategyManager* s_instance = nullptr;

// Asked both with a reply's kind and with the group taken out of a step code. Kinds 30 to 33
// travel as group 10, because their codes are built on kStepReplace; likewise kind 35 travels as
// group 17 through kStepNumber.
bool isReplacement(int kind) {
    return kind == 10 || (kind >= 30 && kind <= 33);
}

bool isNumberChange(int kind) {
    return kind == 17 || kind == 35;
}

constexpr int kFixedHandAttack = 36;

// The windows that let the player choose among cards the server offers (several, or one for a card of the
// hand) ask for the offer with the strategy's use; the choice goes out as "user/end_wait".
bool isOfferReply(int itemId) {
    const CStrategy* strategy = StrategyTable::getInstance()->find(itemId);
    return strategy && (strategy->getPanelType() == CStrategy::kPanelMultiple ||
                        strategy->getPanelType() == CStrategy::kPanelRadio);
}

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

BattleScreenAccess* screen() {
    return BattleScreenAccess::get();
}

// The battle hand, or null without a battle screen (an effect then finds no card to act on).
BattleHand* hand() {
    BattleScreenAccess* battleScreen = screen();
    return battleScreen ? battleScreen->getHand() : nullptr;
}

}  // namespace

StrategyManager* StrategyManager::getInstance() {
    if (!s_instance) {
        s_instance = new StrategyManager();
        // Each test starts from a new login, which makes its own manager.
        static const bool registered =
            (config_singleton_detail::registerDestroy(&StrategyManager::destroyInstance), true);
        (void)registered;
    }
    return s_instance;
}

void StrategyManager::destroyInstance() {
    if (!s_instance) {
        return;
    }
    // Done here and not left to the destructor: a running effect can keep the object alive after
    // the release, and it must not receive replies meanwhile.
    notifications()->removeAllObservers(s_instance);
    s_instance->release();
    s_instance = nullptr;
}

StrategyManager::StrategyManager() {
    notifications()->addObserver(this, gx::gxSelector(&StrategyManager::onStrategyUseSuccess),
                                 kStrategyUseNotice, nullptr);
    notifications()->addObserver(this, gx::gxSelector(&StrategyManager::onFriendAttackSuccess),
                                 kFriendAttackNotice, nullptr);
}

StrategyManager::~StrategyManager() {
    notifications()->removeAllObservers(this);
}

void StrategyManager::acceptTouchLock() {
    ++m_handedLocks;
}

bool StrategyManager::giveBackTouchLock() {
    if (m_handedLocks == 0) {
        return false;
    }
    --m_handedLocks;
    CommonUtils::unlockTouches();
    return true;
}

void StrategyManager::onStrategyUseSuccess(gx::GxObject* reply) {
    // Comes before any check, so a reply that is refused below still frees the touches locked for
    // its request.
    giveBackTouchLock();
    auto* text = dynamic_cast<gx::GxString*>(reply);
    if (!text) {
        return;
    }
    // For example "1#20#5001#10#0,2^a$b" is status 1, cost 20, item 5001, kind 10 and the payload
    // "0,2^a$b".
    const std::vector<std::string> fields = splitTrimmed(text->getString(), "#");
    if (fields.size() < kReplyFields) {
        gx::GxLog("strategy: a reply of %d fields is not played: %s", static_cast<int>(fields.size()),
                  text->getCString());
        // Four fields are enough to check and charge the reply, and the payload is then empty.
        // With fewer there is no kind to compare, so nothing is spent.
        if (fields.size() < kReplyFields - 1) {
            return;
        }
    }
    const int status = stringToInt(fields[0]);
    const int cost = stringToInt(fields[1]);
    const int itemId = stringToInt(fields[2]);
    const int kind = stringToInt(fields[3]);
    const CItem* item = ItemTable::getInstance()->find(itemId);
    const StrategyItem* strategy = item ? item->asStrategyItem() : nullptr;
    // Nothing is charged or played unless the status is 1, the item is a strategy item and its own
    // kind equals the kind in the reply.
    if (status != kSuccessStatus || !strategy || strategy->getId() != itemId ||
        strategy->getStrategyKind() != kind) {
        gx::GxLog("strategy: the reply does not match strategy item %d: %s", itemId, text->getCString());
        return;
    }
    // Charged before the offer check, because the cost is due whether or not a window takes over
    // the rest.
    spend(cost);
    if (isOfferReply(itemId)) {
        // The cards offered are for the window that asked for them, which closes on the player's choice.
        return;
    }
    const std::string payload = fields.size() >= kReplyFields ? fields[4] : "";
    // A kind that fits none of these branches has been charged and has no further effect here.
    if (isReplacement(kind)) {
        playReplacement(payload);
    } else if (isNumberChange(kind)) {
        playNumberChange(payload);
    } else if (kind == kFixedHandAttack) {
        playFixedHandAttack(itemId, payload);
    }
}

void StrategyManager::onFriendAttackSuccess(gx::GxObject* reply) {
    auto* text = dynamic_cast<gx::GxString*>(reply);
    if (text) {
        // The first record carries the cost as its second number: "1#15|..." spends 15. A text of
        // a single record spends nothing but is still passed on below.
        const std::vector<std::string> records = splitString(text->getString(), "|");
        if (records.size() >= 2) {
            const std::vector<int> head = splitToInts(records[0], "#");
            if (head.size() >= 2) {
                spend(head[1]);
            } else {
                gx::GxLog("strategy: an assist attack without its cost: %s", text->getCString());
            }
        }
        closeTopWindowLater();
        NewBattleData::getInstance()->parseFriendAttack(text->getString());
    }
    // Given back last, after the attack has been parsed, and also when the reply was no text.
    giveBackTouchLock();
}

void StrategyManager::spend(int cost) {
    NewBattleData* battle = NewBattleData::getInstance();
    if (cost >= 0 && cost <= kMostCost) {
        // The battle keeps its points within 0..100: a cost above them empties them.
        battle->setStrategyGauge(battle->getStrategyGauge() - cost);
    }
    if (BattleScreenAccess* battleScreen = screen()) {
        // The points are read back from the battle, which may have held them to its range. This
        // runs for a refused cost too, so the button shows the battle's value either way.
        battleScreen->showStrategyGauge(battle->getStrategyGauge());
    }
}

// The payload is "positions^cards", as in "0,2^a$b": card a goes to position 0 and card b to
// position 2. The hand first prepares the new cards, then the sequence turns the old ones down,
// swaps them and turns the new ones up.
void StrategyManager::playReplacement(const std::string& payload) {
    const std::vector<std::string> parts = splitString(payload, "^");
    const std::vector<std::string> positions = splitString(parts[0], ",");
    const std::vector<std::string> texts =
        parts.size() >= 2 ? splitString(parts[1], "$") : std::vector<std::string>{};
    // A mismatch is logged without stopping: the loop below pairs positions and cards up to the
    // end of the shorter list.
    if (parts.size() != 2 || positions.size() != texts.size()) {
        gx::GxLog("strategy: a replacement of %d positions and %d cards: %s",
                  static_cast<int>(positions.size()), static_cast<int>(texts.size()), payload.c_str());
    }
    BattleHand* cards = hand();
    // Without a hand the row size is 0, so every position is refused below and cards is not used
    // while null.
    const int rowSize = cards ? cards->rowSize() : 0;
    // One bit per replaced position: positions 0 and 2 give 1 + 4 = 5 and the step code 1000005.
    // The mask has to stay below 100000 or it would change the group that onEffectStep reads; 16
    // positions reach 65535 at most.
    int mask = 0;
    for (size_t i = 0; i < positions.size() && i < texts.size(); ++i) {
        int position = -1;
        if (!parseLeadingInt(positions[i], position) || position < 0 || position >= rowSize) {
            gx::GxLog("strategy: position \"%s\" is not in the hand", positions[i].c_str());
            continue;
        }
        if (mask & (1 << position)) {
            gx::GxLog("strategy: position %d is replaced once", position);
            continue;
        }
        if (cards->prepareReplacement(position, texts[i])) {
            mask |= 1 << position;
        }
    }
    gx::GxArray* steps = gx::GxArray::create();
    // Both turns are requested while the sequence is being built, so the loop above must have
    // prepared the cards by now. A turn that comes back null is left out of the sequence.
    if (gx::GxFiniteTimeAction* down = cards ? cards->turnReplacedCards(false) : nullptr) {
        steps->addObject(down);
    }
    // The spawn starts the swap together with the 0.5 s wait, so the hand has its new cards before
    // the turn up begins.
    steps->addObject(gx::makeSpawn(gx::GxDelayTime::create(kReplacementWait), stepCall(kStepReplace + mask)));
    if (gx::GxFiniteTimeAction* up = cards ? cards->turnReplacedCards(true) : nullptr) {
        steps->addObject(up);
    }
    // Has to be the last step, since it releases the touch lock taken in runEffect.
    steps->addObject(stepCall(kStepDone));
    runEffect(gx::GxSequence::create(steps));
}

// The payload is a list of "index,number" records, as in "3,8$5,12". A record that is refused is
// skipped and the others still play.
void StrategyManager::playNumberChange(const std::string& payload) {
    gx::GxArray* changes = gx::GxArray::create();
    for (const std::string& record : splitString(payload, "$")) {
        const std::vector<std::string> values = splitString(record, ",");
        int index = -1;
        int number = -1;
        // The limits keep index * 100 + number at 99999 or less, so it cannot spill into the
        // group. Index 3 with number 8 becomes 1700308.
        if (values.size() < 2 || !parseLeadingInt(values[0], index) || !parseLeadingInt(values[1], number) ||
            index < 0 || index >= kIndexLimit || number < 0 || number >= kNumberLimit) {
            gx::GxLog("strategy: number change \"%s\" refused", record.c_str());
            continue;
        }
        BattleHand* cards = hand();
        if (gx::GxFiniteTimeAction* change =
                cards ? cards->flashNumber(index, kNumberWait, stepCall(kStepNumber + index * 100 + number))
                      : nullptr) {
            changes->addObject(change);
        }
    }
    gx::GxArray* steps = gx::GxArray::create();
    if (changes->count() > 0) {
        // One window closes for the whole change, however many cards it touches.
        changes->addObject(
            gx::makeSequence(gx::GxDelayTime::create(kNumberWait),
                             gx::GxCallFunc::create(this, gx::gxSelector(&StrategyManager::closeTopWindow))));
        // The cards change side by side, not one after another. If no change was accepted this is
        // skipped, and no window closes.
        steps->addObject(gx::GxSpawn::create(changes));
    }
    steps->addObject(stepCall(kStepDone));
    runEffect(gx::GxSequence::create(steps));
}

// Acts at once and not through runEffect, so it has no step codes and takes no lock there. The
// hand type comes from the strategy's table value; it is announced before the attack and set on
// the hand after it.
void StrategyManager::playFixedHandAttack(int itemId, const std::string& payload) {
    const CStrategy* strategy = StrategyTable::getInstance()->find(itemId);
    if (!strategy) {
        gx::GxLog("strategy: %d has no row in the strategy table", itemId);
        return;
    }
    const int typeId = stringToInt(strategy->getValue());
    notifications()->postNotification(NOTICE_POKER_ATK_CHANGE, gx::GxInteger::create(typeId));
    if (BattleScreenAccess* battleScreen = screen()) {
        battleScreen->attackWithHand(payload);
    }
    closeTopWindowLater();
    if (BattleHand* cards = hand()) {
        cards->setTypeId(typeId);
    }
}

void StrategyManager::onEffectStep(gx::GxObject* object) {
    auto* code = dynamic_cast<gx::GxInteger*>(object);
    if (!code) {
        return;
    }
    // Tested before the code is split, because 0 carries no group.
    if (code->getValue() == kStepDone) {
        CommonUtils::unlockTouches();
        return;
    }
    // The group is what stands above the last five digits: 1700308 gives group 17 and rest 308,
    // which is index 3 and number 8.
    const int group = code->getValue() / 100000;
    const int rest = code->getValue() % 100000;
    // The mask in rest is not read here; the hand is asked to swap without being given positions.
    if (isReplacement(group)) {
        closeTopWindow();
        swapReplacedCards();
    } else if (isNumberChange(group)) {
        const int index = rest / 100;
        if (BattleHand* cards = hand()) {
            cards->changeNumber(index, rest - index * 100);
        }
    }
}

void StrategyManager::swapReplacedCards() {
    if (BattleHand* cards = hand()) {
        cards->swapReplacedCards();
    }
}

void StrategyManager::closeTopWindow() {
    WindowManager::getInstance()->popWindow(nullptr);
}

void StrategyManager::closeTopWindowLater() {
    // The action needs a scene to run on; without one the window is closed directly.
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        closeTopWindow();
        return;
    }
    scene->runAction(gx::GxCallFunc::create(this, gx::gxSelector(&StrategyManager::closeTopWindow)));
}

gx::GxFiniteTimeAction* StrategyManager::stepCall(int code) {
    return gx::GxCallFuncO::create(this, gx::gxSelector(&StrategyManager::onEffectStep),
                                   gx::GxInteger::create(code));
}

// The action passed in must end with the kStepDone call, which is what undoes the lock taken here.
// The lock comes before the scene check, so both ways out have one to give back.
void StrategyManager::runEffect(gx::GxFiniteTimeAction* action) {
    CommonUtils::lockTouches();
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        // Nothing would ever play the effect: its cards are swapped at once and touches given back.
        swapReplacedCards();
        CommonUtils::unlockTouches();
        return;
    }
    scene->runAction(action);
}
