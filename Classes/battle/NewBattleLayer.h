#pragma once

#include "engine/nodes/GxLayer.h"

class CPokerManager;

// The battle screen, which the battle page shows on every entry. It is empty yet.
class NewBattleLayer : public gx::GxLayer {
public:
    // Made on first use.
    static NewBattleLayer* getInstance();
    // Tests start each case from a fresh screen; the game keeps its one for the whole run.
    static void destroyInstance();

    ~NewBattleLayer() override;

    // The hand of cards, made on first use and kept with the screen; never null.
    CPokerManager* getPokerManager();

private:
    CPokerManager* m_pokerManager = nullptr;
};
