#pragma once

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFuncO;
class GxSprite;
namespace extension {
class GxControlButton;
class GxScale9Sprite;
}  // namespace extension
}  // namespace gx

// One boss of the daily challenge's row: the portrait of the stage's final enemy in its frame with his troop
// type, the stage's difficulty stars and the enemy's name; all grey once the stage is won today. A tap on the
// portrait runs the select action (whose object is the stage id), or tells that the boss is beaten. What a
// missing stage, enemy or general would name is left out; without its enemy the frame itself takes the tap.
// The select action is let go when the cell leaves the stage, so its target (the window holding the cell)
// is not kept alive by its own child. Main thread only.
class ChallengeBossCell : public gx::GxLayer {
public:
    static constexpr const char* kBeatenText = "本关卡已完成挑战";

    static ChallengeBossCell* create(int stageId, bool completed, int touchPriority,
                                     gx::GxCallFuncO* selectAction);
    void onExit() override;

    // The portrait button's release inside.
    void onPortraitTapped(gx::GxObject* sender = nullptr, unsigned int event = 0);

    bool isCompleted() const { return m_completed; }
    // Null when left out.
    gx::GxSprite* getPortrait() const { return m_portrait; }
    gx::extension::GxScale9Sprite* getFrame() const { return m_frame; }
    gx::GxSprite* getTroopIcon() const { return m_troopIcon; }
    gx::extension::GxControlButton* getPortraitButton() const { return m_button; }

private:
    ChallengeBossCell() = default;
    bool init(int stageId, bool completed, int touchPriority, gx::GxCallFuncO* selectAction);

    bool m_completed = false;
    gx::GxRetainRef m_selectAction;
    gx::GxSprite* m_portrait = nullptr;
    gx::extension::GxScale9Sprite* m_frame = nullptr;
    gx::GxSprite* m_troopIcon = nullptr;
    gx::extension::GxControlButton* m_button = nullptr;
};
