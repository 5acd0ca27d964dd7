// The battle's exchange with the server: its five requests, the one handler of their replies, the
// parsers of a created and a resumed battle and of the scores, the battle's end and a friend's attack.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleDataListener.h"
#include "Classes/battle/BattleScriptStore.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/WebResponseInfo.h"
#include "Classes/shell/WindowManager.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

constexpr const char* kCreateAction = "user/creatbattle_pve1";
constexpr const char* kTurnAction = "user/battle_pve1";
constexpr const char* kLeaveAction = "user/cancelbattle1";
constexpr const char* kScoresAction = "user/getscores";
constexpr const char* kEndAction = "user/endbattle";
// What CWeb::GetBattle posts with the running battle's record.
constexpr const char* kBattleStateNotification = "GetBattle";
// The wait of the scripted first battle's turn and end replies, as a server's would take.
constexpr float kScriptDelay = 0.02f;
constexpr const char* kRequestFailed = "网络请求失败";
// Told when the first battle's turn is thrown with other cards than the script's, before their numbers.
constexpr const char* kScriptedHandText = "这一回合请出：";

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

// A unit's buffs as the server lists them: entries at "^", values at "$" (empty ones dropped); the buff id
// is the first value, the turns left the third.
std::vector<BattleUnitBuff> readBuffs(std::string_view text) {
    std::vector<BattleUnitBuff> buffs;
    for (const std::string& entry : splitTrimmed(text, "^")) {
        std::vector<int> values;
        for (const std::string& value : splitTrimmed(entry, "$")) {
            values.push_back(stringToInt(value));
        }
        buffs.push_back({values.empty() ? 0 : values[0], values.size() >= 3 ? values[2] : 0});
    }
    return buffs;
}

std::vector<int> readIds(std::string_view text) {
    std::vector<int> ids;
    for (const std::string& id : splitTrimmed(text, ",")) {
        ids.push_back(stringToInt(id));
    }
    return ids;
}

// A card as the player sees it: its id and its number.
using CardFace = std::pair<int, int>;

// The cards a turn reply's record 6 plays, sorted.
std::vector<CardFace> playedCards(const std::string& reply) {
    std::vector<CardFace> cards;
    for (const std::string& record : splitTrimmed(reply, "|")) {
        const std::vector<std::string> fields = splitString(record, "#");
        if (fields.size() < 3 || stringToInt(fields[0]) != 6) {
            continue;
        }
        for (const std::string& card : splitTrimmed(fields[2], "$")) {
            const std::vector<std::string> values = splitTrimmed(card, ",");
            if (values.size() >= 3) {
                cards.emplace_back(stringToInt(values[0]), stringToInt(values[2]));
            }
        }
    }
    std::sort(cards.begin(), cards.end());
    return cards;
}

std::vector<CardFace> chosenCards() {
    BattleDataListener* screen = NewBattleData::getListener();
    std::vector<CardFace> cards = screen ? screen->chosenCards() : std::vector<CardFace>();
    std::sort(cards.begin(), cards.end());
    return cards;
}

// The numbers as the cards show them: the ace, the jack, the queen and the king by their letters.
std::string cardNumbers(const std::vector<CardFace>& cards) {
    static const std::map<int, std::string> kFaces = {{1, "A"}, {11, "J"}, {12, "Q"}, {13, "K"}};
    std::vector<int> numbers;
    for (const CardFace& card : cards) {
        numbers.push_back(card.second);
    }
    std::sort(numbers.begin(), numbers.end(),
              [](int a, int b) { return (a == 1 ? 14 : a) < (b == 1 ? 14 : b); });
    std::string text;
    for (const int number : numbers) {
        const auto face = kFaces.find(number);
        text += (text.empty() ? "" : "、") + (face != kFaces.end() ? face->second : intToString(number));
    }
    return text;
}

void signalReply(int replyType) {
    if (BattleDataListener* screen = NewBattleData::getListener()) {
        screen->replyRead(replyType);
    }
}

}  // namespace

void NewBattleData::requestBattleStart(int stageId) {
    if (stageId == kScriptedStage) {
        // A first battle started again (the player left the game during it) plays from the start.
        BattleScriptStore::getInstance()->rewind();
        serveScript(kReplyBattleCreated, false);
        return;
    }
    sendRequest(kCreateAction, kReplyBattleCreated, {{"id", intToString(stageId)}});
}

void NewBattleData::requestAttack(const std::map<std::string, std::string>& params) {
    if (m_stageId == kScriptedStage) {
        // The script's turn plays its own cards and deals after them: other cards thrown would leave the
        // hand at odds with every turn after. Such a throw is handed back with the cards to choose.
        const std::vector<CardFace> scripted = playedCards(BattleScriptStore::getInstance()->peekReply());
        if (!scripted.empty() && chosenCards() != scripted) {
            clearAttackLists();
            if (BattleDataListener* screen = getListener()) {
                screen->turnGivenBack(true);
            }
            WindowManager::getInstance()->showToast(std::string(kScriptedHandText) + cardNumbers(scripted));
            return;
        }
        serveScript(kReplyTurn, true);
        return;
    }
    sendRequest(kTurnAction, kReplyTurn, params);
}

void NewBattleData::requestExit() {
    sendRequest(kLeaveAction, kReplyBattleLeft, {});
}

void NewBattleData::requestBattleScore() {
    sendRequest(kScoresAction, kReplyScores, {});
}

void NewBattleData::requestBattleEnd() {
    if (m_stageId == kScriptedStage) {
        serveScript(kReplyBattleEnded, true);
        return;
    }
    sendRequest(kEndAction, kReplyBattleEnded, {});
}

void NewBattleData::sendRequest(const char* action, int replyType,
                                const std::map<std::string, std::string>& params) {
    NewWeb::getInstance()->request(
        action, [replyType](const WebResponseInfo& info) { getInstance()->handleResponse(replyType, info); },
        params, true, "");
}

void NewBattleData::serveScript(int replyType, bool later) {
    const auto serve = [replyType] {
        WebResponseInfo info;
        info.message = BattleScriptStore::getInstance()->nextReply();
        getInstance()->handleResponse(replyType, info);
    };
    BattleDataListener* screen = getListener();
    if (later && screen) {
        screen->runLater(kScriptDelay, serve);
    } else {
        serve();
    }
}

void NewBattleData::handleResponse(int replyType, const WebResponseInfo& info) {
    if (info.status != kWebSuccess) {
        if (replyType == kReplyTurn) {
            // The server may have played the turn, so the battle is taken up again.
            NewWeb::getInstance()->showError(
                info, gx::GxCallFunc::create(this, gxSelector(&NewBattleData::giveUpTurn)));
        } else {
            NewWeb::getInstance()->showError(info, nullptr, [replyType] { giveUpRequest(replyType); });
        }
        return;
    }
    switch (replyType) {
        case kReplyBattleCreated:
            if (!parseBattleCreated(info.message)) {
                // The loading overlay's lock guarded the choice screen meanwhile: it stays open, and a new
                // press starts again.
                gx::GxLog("battle: the created battle cannot be read");
                WindowManager::getInstance()->showToast(kRequestFailed);
                return;
            }
            notifications()->postNotification("WEBDATA_CREAT_BATTLE_PVE_SUCCESS");
            break;
        case kReplyTurn:
            if (!parseTurnReply(info.message)) {
                resumeFromServer();
                return;
            }
            break;
        case kReplyBattleLeft:
            if (BattleDataListener* screen = getListener()) {
                screen->battleLeft();
            }
            break;
        case kReplyScores:
            parseScores(info.message);
            break;
        case kReplyBattleEnded:
            endBattle(info.message);
            break;
        default:
            return;
    }
    signalReply(replyType);
}

bool NewBattleData::startOver(int stageId) {
    if (!BattleStageTable::getInstance()->find(stageId)) {
        gx::GxLog("battle: stage %d is not in the stage table", stageId);
        return false;
    }
    clear();
    return setStage(stageId);
}

bool NewBattleData::parseBattleCreated(const std::string& text) {
    const std::vector<std::string> fields = splitString(text, "#");
    if (fields.size() < kBattleCreatedFields || !startOver(stringToInt(fields[0]))) {
        return false;
    }
    m_waveIndex = 0;
    m_nextWave = 0;
    m_openingHand = fields[1];
    for (int position = 0; position <= 2; ++position) {
        const int enemyId = stringToInt(fields[3 + position]);
        if (enemyId != 0) {
            m_units.emplace(position, makeEnemyUnit(position, enemyId, stringToInt(fields[6 + position])));
        }
    }
    m_friendAttackUsed = false;
    const std::vector<int> assists = readIds(fields[9]);
    m_assistPlayerIds.insert(m_assistPlayerIds.end(), assists.begin(), assists.end());
    const int armyHp = stringToInt(fields[2]);
    placeArmy(armyHp, armyHp, {});
    m_strategyPoints = 0;
    m_killScore = 0;
    m_bonusScore = 0;
    m_bonusPool = stringToInt(fields[10]);
    m_nextWaveBonusPool = m_bonusPool;
    m_enemyFled = false;
    AnalyticsAgent::getInstance()->onMissionBegin(m_stage->getName());
    return true;
}

bool NewBattleData::parseBattleInfo(const std::string& text) {
    const std::vector<std::string> fields = splitString(text, "#");
    if (fields.size() < kBattleStateFields || !startOver(stringToInt(fields[1]))) {
        return false;
    }
    m_waveIndex = stringToInt(fields[2]);
    const bool lastWave = isLastWave();
    bool allEnemiesDown = true;
    for (int position = 0; position <= 2; ++position) {
        const size_t group = 3 + 5 * position;
        const int enemyId = stringToInt(fields[group + 4]);
        if (enemyId == 0) {
            continue;
        }
        BattleUnitInfo unit;
        unit.position = position;
        unit.kind = lastWave && position == 1 ? BattleUnitInfo::kBoss : BattleUnitInfo::kEnemy;
        unit.hp = stringToInt(fields[group]);
        const EnemyRecord* enemy = EnemyTable::getInstance()->find(enemyId);
        unit.maxHp = enemy ? enemy->getMaxHp() : 0;
        unit.countdown = stringToInt(fields[group + 1]);
        unit.actionMark = stringToInt(fields[group + 3]);
        unit.unitId = enemyId;
        unit.buffs = readBuffs(fields[group + 2]);
        allEnemiesDown = allEnemiesDown && unit.hp < 1;
        m_units[position] = std::move(unit);
    }
    m_openingHand = fields[18];
    m_friendAttackUsed = stringToInt(fields[19]) == 1;
    placeArmy(stringToInt(fields[20]), stringToInt(fields[21]), readBuffs(fields[22]));
    m_killScore = stringToInt(fields[23]);
    m_bonusPool = stringToInt(fields[24]);
    m_nextWaveBonusPool = m_bonusPool;
    m_bonusScore = stringToInt(fields[25]);
    m_nextWave = lastWave && allEnemiesDown ? kBattleWon : 0;
    m_enemyFled = false;
    const int points = stringToInt(fields[26]);
    if (points >= 0 && points <= kMaxStrategyPoints) {
        m_strategyPoints = points;
    }
    const std::vector<int> assists = readIds(fields[27]);
    m_assistPlayerIds.insert(m_assistPlayerIds.end(), assists.begin(), assists.end());
    signalReply(kReplyBattleCreated);
    return true;
}

bool NewBattleData::parseScores(const std::string& text) {
    const std::vector<std::string> values = splitTrimmed(text, "#");
    if (values.size() < 2 || !m_stage) {
        return false;
    }
    // Scores times cards may pass the range of int.
    const int64_t score = stringToInt(values[0]);
    const int64_t cards = stringToInt(values[1]);
    const int64_t base = m_stage->getBaseCredit();
    const int64_t bonus = cards > m_stage->getMinCardCount() ? score * cards / 100 : 0;
    DB_User::getInstance()->setLastBattleScore(
        int64ToString(std::max<int64_t>(score - bonus, 0)) + "#" + int64ToString(base) + "#" +
        int64ToString(std::max<int64_t>(score - base - bonus, 0)) + "#" + int64ToString(cards));
    return true;
}

void NewBattleData::endBattle(const std::string& reward) {
    PVEManager::getInstance()->markCompleted(m_stageId);
    if (BattleDataListener* screen = getListener()) {
        screen->battleWon(reward);
    }
}

bool NewBattleData::parseFriendAttack(std::string text) {
    if (m_friendAttackUsed) {
        return false;
    }
    // The first record is the reply's own (status and cost): a cost of 10 read as a record would win the
    // battle.
    const size_t turn = text.find('|');
    if (turn == std::string::npos) {
        gx::GxLog("battle: a friend's attack without a turn is not played");
        return false;
    }
    if (!parseTurnReply(text.substr(turn + 1))) {
        return false;
    }
    m_playingFriendAttack = true;
    m_friendAttackUsed = true;
    m_turn.strategyPointChange = 0;
    if (BattleDataListener* screen = getListener()) {
        screen->friendAttackRead();
    }
    return true;
}

void NewBattleData::onAttackRequestFailed() {
    // The turn's request took no touch lock of its own (the loading overlay gives its own back): none is
    // released here.
    clearAttackLists();
    if (BattleDataListener* screen = getListener()) {
        screen->turnGivenBack(false);
    }
}

void NewBattleData::giveUpTurn() {
    onAttackRequestFailed();
    resumeFromServer();
}

void NewBattleData::giveUpRequest(int replyType) {
    BattleDataListener* screen = getListener();
    if (!screen) {
        return;
    }
    switch (replyType) {
        case kReplyBattleLeft:
            // The retreat was chosen in the player's turn, which comes back as the dialog's cancel gives it.
            screen->leaveGivenUp();
            break;
        case kReplyScores:
        case kReplyBattleEnded:
            // The battle was won on the screen, and the server most likely ended it already: the town, as
            // after the reward, with the account read again as at a login, which brings what the battle
            // gave and takes up a battle the server still runs.
            screen->battleLeft();
            CWeb::getInstance()->GetInfo("");
            break;
        default:
            // A creation: the legion choice before it is still open.
            break;
    }
}

void NewBattleData::resumeFromServer() {
    if (BattleDataListener* screen = getListener()) {
        screen->battleLeft();
    }
    notifications()->removeObserver(this, kBattleStateNotification);
    notifications()->addObserver(this, gxSelector(&NewBattleData::onBattleState), kBattleStateNotification,
                                 nullptr);
    // Given up, the main page stays, and a later login's battle state is the login's alone.
    CWeb::getInstance()->GetBattle("", [](const WebResponseInfo&) {
        notifications()->removeObserver(getInstance(), kBattleStateNotification);
    });
}

void NewBattleData::onBattleState(gx::GxObject* text) {
    notifications()->removeObserver(this, kBattleStateNotification);
    auto* state = dynamic_cast<gx::GxString*>(text);
    // Without a running battle ("0#0") the main page stays.
    if (state) {
        parseBattleInfo(state->getString());
    }
}
