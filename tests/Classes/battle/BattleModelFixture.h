#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/NewBattleData.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxTempDir.h"

// Places the army, which only a battle's creation does otherwise, and reaches the attacks a turn reply
// left waiting.
struct NewBattleDataProbe {
    static void placeArmy(NewBattleData* battle, int hp, std::vector<BattleUnitBuff> buffs = {}) {
        battle->placeArmy(hp, hp, std::move(buffs));
    }
    static std::deque<BattleAttackRecord>& enemyAttacks(NewBattleData* battle) {
        return battle->m_turn.enemyAttacks;
    }
    static void setOpeningHand(NewBattleData* battle, const std::string& hand) {
        battle->m_openingHand = hand;
    }
    // The army led by the general, whatever the current legion.
    static void setArmyLeader(NewBattleData* battle, int generalId) {
        battle->m_units[NewBattleData::kArmyPosition].unitId = generalId;
    }
};

namespace gx::test {

// A battle of the stage at the wave, its enemies ("id,id,id", 0 for an empty place) with the countdowns 2,
// 3 and 4 entering as a turn announcing the wave and the move to it bring them, and the army at armyHp.
inline void startTestBattle(int stage, int wave, const std::string& enemies, int armyHp) {
    NewBattleData* battle = NewBattleData::getInstance();
    ASSERT_TRUE(battle->setStage(stage));
    const std::vector<std::string> ids = splitString(enemies, ",");
    ASSERT_EQ(ids.size(), 3u);
    ASSERT_TRUE(battle->parseTurnReply("7#" + std::to_string(wave) + "#" + ids[0] + "#" + ids[1] + "#" +
                                       ids[2] + "#2#3#4#0"));
    battle->advanceWave();
    NewBattleDataProbe::placeArmy(battle, armyHp);
}

// The battle model over the sample pack's tables, fresh for each test.
class BattleModelFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->addSearchPath("Data");
    }

    static NewBattleData* battle() { return NewBattleData::getInstance(); }

    // startTestBattle.
    static void startBattle(int stage, int wave, const std::string& enemies, int armyHp) {
        startTestBattle(stage, wave, enemies, armyHp);
    }

    static std::string fixture(const std::string& name) {
        std::string text = gxReadFile(std::string(GX_FIXTURES_DIR) + "/battle/" + name);
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }
};

}  // namespace gx::test
