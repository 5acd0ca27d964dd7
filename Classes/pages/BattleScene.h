#pragma once

#include "Classes/pages/GamePage.h"

// The battle page: the battle screen's one layer, added again on every entry.
class BattleScene : public GamePage {
public:
    static BattleScene* create() { return createPage<BattleScene>(); }

    void onEnter() override;
};
