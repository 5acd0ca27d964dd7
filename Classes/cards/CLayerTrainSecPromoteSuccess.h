#pragma once

#include "Classes/cards/TrainResultPopup.h"

// After a promotion: the general's icon (framed by his star) and name, "已升至 " with the rank of his new
// grade and "品", and "获得被动效果" with the grade's line of his description. Once its enter transition
// has finished it tells the tutorial "popupView". Main thread only.
class CLayerTrainSecPromoteSuccess : public TrainResultPopup {
public:
    // The window factory: the argument a gx::GxInteger of the general id, else null.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerTrainSecPromoteSuccess>(args, touchPriority);
    }

    void onEnterTransitionDidFinish() override;

protected:
    const char* titlePicture() const override { return "wu_jiang_xin_guan_wei_ti_sheng.png"; }
    float titleY() const override { return 190.0f; }
    void buildContent(gx::GxNode* content, const CGeneral& general, const CItem& card) override;
};
