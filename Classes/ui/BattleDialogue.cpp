/*
 * Chooses the conversation a battle stage plays before a wave and the general who speaks the
 * player's lines in it. prepare has to run first: it stores the stage and draws the speaker, and
 * showForWave then builds its table key from that stage and hands that speaker to the window. Both
 * calls overwrite the current entry, so after showForWave it is the asked wave's, or null when
 * that wave has none.
 */
#include "Classes/ui/BattleDialogue.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/BattleDialogueRecord.h"
#include "Classes/data/BattleDialogueTable.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/LegionFormation.h"
#include "Classes/shell/ScreenDoors.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxRetainRef.h"

namespace {

// The key of a wave's conversation: the stage, plus ten per wave counted from 1.
int conversationKey(int battleId, int waveIndex) {
    // Stage 3001 gives 3011 for wave index 0 and 3021 for wave index 1.
    return battleId + 10 * (waveIndex + 1);
}

// Whether any line of the conversation is in the lines' table.
bool hasKnownLine(const BattleDialogueRecord& entry) {
    const std::vector<int> ids = splitToInts(entry.getDialogueIds(), ",");
    return std::any_of(ids.begin(), ids.end(), [](int id) {
        return BattleDialogueTable::getInstance()->findDialogue(id) != nullptr;
    });
}

}  // namespace

BattleDialogue* BattleDialogue::getInstance() {
    static BattleDialogue instance;
    return &instance;
}

int BattleDialogue::prepare(int battleId) {
    m_battleId = battleId;
    m_speakerGeneral = 0;
    m_currentEntry = nullptr;
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(battleId);
    const int waves = stage ? static_cast<int>(stage->getEnemyWaves().size()) : 0;
    // The scan stops at the first wave with an entry, and that entry's boss list serves the draw.
    // An unknown stage counts as zero waves.
    for (int wave = 0; wave < waves && !m_currentEntry; ++wave) {
        m_currentEntry =
            BattleDialogueTable::getInstance()->findBattleDialogue(conversationKey(battleId, wave));
    }
    if (!m_currentEntry) {
        return 0;
    }
    m_speakerGeneral = drawSpeaker();
    return m_speakerGeneral;
}

// Each position is tried once, in random order, so a legion where none fits ends the draw.
int BattleDialogue::drawSpeaker() const {
    std::vector<LegionPosition> positions;
    if (const LegionFormation* legion = CFormationConfig::getInstance()->getCurrentFormation()) {
        legion->copyPositions(positions);
    }
    const std::vector<int>& bosses = m_currentEntry->getBossEnemyIds();
    while (!positions.empty()) {
        // The drawn number is used as counting from 1, so with three positions a draw of 3 reaches
        // index 2.
        const auto drawn = positions.begin() + (GameRandom::draw(static_cast<int>(positions.size())) - 1);
        const int general = drawn->getGeneralId();
        positions.erase(drawn);
        if (general != 0 && std::find(bosses.begin(), bosses.end(), general) == bosses.end()) {
            return general;
        }
    }
    return 0;
}

bool BattleDialogue::showForWave(int waveIndex, gx::GxCallFunc* onDone) {
    // Held: the continuation may end the battle screen that owns it.
    gx::GxRetainRef done(onDone);
    m_currentEntry =
        BattleDialogueTable::getInstance()->findBattleDialogue(conversationKey(m_battleId, waveIndex));
    if (m_currentEntry && hasKnownLine(*m_currentEntry)) {
        // A window that does not open falls through to run onDone here, so the caller is not left
        // waiting.
        if (ScreenDoors::openDialogue(m_currentEntry->getDialogueIds(), m_speakerGeneral, onDone)) {
            return true;
        }
    }
    if (onDone) {
        onDone->execute();
    }
    return false;
}
