#pragma once

#include "Classes/cards/TrainResultPopup.h"

// After a break-through: the general's icon and name, "已升至" with his six star places, and for attack,
// defence and life the value at the rarity before, an arrow, the value now and the gain. The rarity is
// the state store's for an owned general, else his card's own. Main thread only.
class CLayerTrainSecRarityUpSuccess : public TrainResultPopup {
public:
    // The window factory: the argument a gx::GxInteger of the general id, else null.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerTrainSecRarityUpSuccess>(args, touchPriority);
    }

protected:
    const char* titlePicture() const override { return "wu_jiang_xin_xing_ji_ti_sheng.png"; }
    float titleY() const override { return 188.0f; }
    void buildContent(gx::GxNode* content, const CGeneral& general, const CItem& card) override;
};
