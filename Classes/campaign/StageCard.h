#pragma once

#include <functional>

#include "Classes/ui/ButtonNode.h"

namespace gx {
class GxLabelTTF;
class GxNode;
}  // namespace gx

class BattleStageRecord;
class EnemyRecord;

// What the stage selection's and the week battle's stage cards share: a tap that chooses the card unless
// it was dragged sideways, and the face that names the stage, its final enemy and its stamina cost. Main
// thread only.
class StageCard : public CommonUtils::ButtonNode {
public:
    static constexpr float kWidth = 228.0f;
    static constexpr float kHeight = 305.0f;
    // A touch that moves sideways by more than this is a drag of the row, not a tap.
    static constexpr float kDragLimit = 5.0f;

    // Whether the last touch on the card moved sideways by more than kDragLimit.
    bool wasDragged() const { return m_touch.dragged; }

    // The face's labels.
    struct Face {
        gx::GxLabelTTF* stageName = nullptr;
        gx::GxLabelTTF* enemyName = nullptr;
        gx::GxLabelTTF* cost = nullptr;
    };
    // Adds the title strip and the name plate to parent, with the stage's name, its final enemy's name and
    // its stamina cost on them; a name or cost of a stage or enemy that is not known stays empty.
    static Face addFace(gx::GxNode* parent, const BattleStageRecord* stage, const EnemyRecord* enemy);
    // The caption before the cost, "消耗体力：".
    static gx::GxLabelTTF* addCostCaption(gx::GxNode* card);

protected:
    StageCard() = default;
    // The card claims the touches that begin within its touch area, shrinks a little while held and, on
    // release (inside or not), calls chosen unless the touch was dragged.
    void installTouches(std::function<void()> chosen);

private:
    struct Touch {
        float startX = 0.0f;
        bool dragged = false;
    };
    Touch m_touch;
};
