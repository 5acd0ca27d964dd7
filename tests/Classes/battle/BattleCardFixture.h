#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Classes/battle/CLayerPokerTable.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameGuideManager.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxSelectors.h"
#include "engine/files/GxFileUtils.h"
#include "engine/nodes/GxScene.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {

// A new card table on the parent, handed to the manager as the battle screen hands its own.
inline CLayerPokerTable* layPokerTable(CPokerManager* manager, GxNode* parent) {
    CLayerPokerTable* table = CLayerPokerTable::create();
    parent->addChild(table);
    manager->setTable(table->getCardHolder(), table->getBackground());
    return table;
}

// Writes down the card notifications as "in <card id>", "out <card id>", "long in <index>" and "long out
// <index>", in the order they come.
class CardNotes : public GxObject {
public:
    explicit CardNotes(std::vector<std::string>& log) : m_log(log) {
        GxNotificationCenter* centre = GxNotificationCenter::sharedNotificationCenter();
        centre->addObserver(this, gxSelector(&CardNotes::onIn), NOTICE_POKER_TOUCH_IN, nullptr);
        centre->addObserver(this, gxSelector(&CardNotes::onOut), NOTICE_POKER_TOUCH_OUT, nullptr);
        centre->addObserver(this, gxSelector(&CardNotes::onLongIn), NOTICE_POKER_LONG_TOUCH_IN, nullptr);
        centre->addObserver(this, gxSelector(&CardNotes::onLongOut), NOTICE_POKER_LONG_TOUCH_OUT, nullptr);
    }
    ~CardNotes() override { GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }

private:
    void write(const std::string& what, GxObject* object) {
        if (auto* card = dynamic_cast<CPoker*>(object)) {
            m_log.push_back(what + " " + std::to_string(card->getCardId()));
        } else if (auto* index = dynamic_cast<GxInteger*>(object)) {
            m_log.push_back(what + " " + std::to_string(index->getValue()));
        }
    }
    void onIn(GxObject* object) { write("in", object); }
    void onOut(GxObject* object) { write("out", object); }
    void onLongIn(GxObject* object) { write("long in", object); }
    void onLongOut(GxObject* object) { write("long out", object); }

    std::vector<std::string>& m_log;
};

// Battle cards on the battle screen, over the sample pack: the battle page's sheets loaded, the screen on
// a running scene whose frames the test steps, the sounds recorded and the tutorial off.
class BattleCardFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        CAudio::getInstance()->setEngine(&m_audio);
        CAudio::getInstance()->loadSettings();
        GameGuideManager::setEnabled(false);
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Animation/", "FNT/", "Uncompressed/"});
        GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Battle/PVR_Battle_1.plist");
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        refresh();
        m_scene->addChild(NewBattleLayer::getInstance());
        // The screen deals its hand as it enters; the tests make their own cards.
        NewBattleLayer::getInstance()->getPokerManager()->resetTable();
    }

    void TearDown() override {
        for (CPoker* card : m_cards) {
            card->release();
        }
        CAudio::getInstance()->setEngine(nullptr);
        GameFixture::TearDown();
    }

    // A card the fixture lets go at the end, placed in slot 0 of a holder on the scene unless told not to.
    CPoker* card(int index, const std::string& text, bool onScene = true) {
        CPoker* made = CPoker::create(index, text);
        EXPECT_NE(made, nullptr) << text;
        m_cards.push_back(made);
        if (onScene && made) {
            m_scene->addChild(made);
            made->setTouchKey(0);
            made->moveToSlot(false);
        }
        return made;
    }

    void step(float dt, int count = 1) {
        for (int i = 0; i < count; ++i) {
            director()->getScheduler()->update(dt);
        }
    }

    RecordingEngine m_audio;
    GxScene* m_scene = nullptr;
    std::vector<CPoker*> m_cards;
};

}  // namespace gx::test
