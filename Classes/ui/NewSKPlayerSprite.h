#pragma once

#include "Classes/ui/NewSKBaseSprite.h"
#include "engine/base/GxGeometry.h"

// The skeleton of a battle unit, by its animation id in "animation.xml" (AvatarAnimationTable): a table of
// numbered actions on track 1 and the places of two bones. Idle ("daiji", looping) after init.
//
// Actions: 0 "none", 1 "daiji" (idle), 2 "yidong" (move), 3 "shouji_1" (hit), 4 "siwang" (death),
// 5 "xiaoshi" (vanish), 10000 + n "gongji_<n>" (attack n); idle and move loop, and asking for the one that
// plays does not restart it. Actions 6 to 10000, and below 0, play nothing.
class NewSKPlayerSprite : public NewSKBaseSprite {
public:
    static constexpr int kActionNone = 0;
    static constexpr int kActionIdle = 1;
    static constexpr int kActionMove = 2;
    static constexpr int kActionHit = 3;
    static constexpr int kActionDeath = 4;
    static constexpr int kActionVanish = 5;
    // Attack n is kActionAttack + n.
    static constexpr int kActionAttack = 10000;

    bool init() override;
    bool prepareSkeletonFiles() override;
    virtual int getAction() const { return m_currentAction; }

    // Plays the action, looping when its row loops or loop is set; the action becomes the current one
    // even when the skeleton lacks its animation.
    void playAction(int action, bool loop);
    // Plays once one of the attacks "gongji_1" to "gongji_6" the skeleton has, drawn at random; nothing
    // when it has none. The figure outside battle does it when touched.
    void playRandomAttack();

    // The bone's place in the sprite's parent: its world position in the skeleton (mirrored for facing 1)
    // plus the sprite's position; the sprite's position for a bone the skeleton lacks.
    gx::GxPoint getBonePosition(const char* boneName);
    // Where the unit's attack effects start (bone "action") and where effects aimed at it land ("shouji").
    gx::GxPoint getActionPoint() { return getBonePosition("action"); }
    gx::GxPoint getHitPoint() { return getBonePosition("shouji"); }

    float getMove() const { return m_move; }
    const gx::GxPoint& getPositionFix() const { return m_positionFix; }
    const gx::GxPoint& getScaleFix() const { return m_scaleFix; }

protected:
    // animationId: the unit's row of "animation.xml".
    explicit NewSKPlayerSprite(int animationId) : NewSKBaseSprite(animationId) {}

private:
    float m_move = 2.2f;
    gx::GxPoint m_positionFix;
    gx::GxPoint m_scaleFix{1.0f, 1.0f};
    int m_currentAction = 0;
};
