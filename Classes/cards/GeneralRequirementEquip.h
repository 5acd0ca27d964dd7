#pragma once

#include <functional>

#include "Classes/ui/HoverFrame.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxSprite;
}

// One equipment slot of a general's promotion requirement: the equipment's icon in its frame, greyed with
// a marker while the slot is not filled (1 missing, 2 owned and ready to fit, 3 can be crafted from the
// bag's materials), the tooltip while pressed and a selection mark that one slot of a screen carries at a
// time (a release on a slot selects it and tells the others). The slot reads the general's equipment list
// of the general information; a general without a record or a slot index outside the list shows an empty
// missing slot. Main thread only.
class GeneralRequirementEquip : public gx::GxLayer {
public:
    using SelectCallback = std::function<void(int slotIndex)>;

    static constexpr int kStateFitted = 0;
    static constexpr int kStateMissing = 1;
    static constexpr int kStateReady = 2;
    static constexpr int kStateCraftable = 3;
    // Posted by a selected slot; every slot then drops its selection.
    static constexpr const char* kUnselectedNotification = "GeneralRequirementEquipUnSelected";
    // The refresh effect's skeleton.
    static constexpr const char* kRefreshSkeleton = "wu_jiang_fang_kuai_1";
    static constexpr const char* kRefreshAtlas = "SKAnimationAtlas";

    static GeneralRequirementEquip* create(const int& generalId, const int& slotIndex,
                                           SelectCallback callback);
    bool initWithSlot(int generalId, int slotIndex, SelectCallback callback);

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    // The press ends without a selection.
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;
    // Only stored: it takes effect at the next registration.
    void setTouchPriority(int priority) override;

    // Reads the slot again and shows its state.
    void refreshState();
    // Shows another equipment in the slot; the state stays until refreshState.
    void setEquip(const int& equipmentId);
    int getEquipId() const { return m_equipId; }
    // Plays the refresh effect over the slot; the selection mark hides meanwhile.
    void playRefreshAnimate();
    void onUnselected(gx::GxObject* sender);

    int getState() const { return m_state; }
    bool isSelected() const { return m_selected; }
    int getGeneralId() const { return m_generalId; }
    int getSlotIndex() const { return m_slotIndex; }
    gx::GxSprite* getStateMarker() const { return m_stateMarker; }
    gx::GxSprite* getIcon() const { return m_icon; }
    gx::GxSprite* getFrame() const { return m_frame; }
    gx::GxSprite* getGreyIcon() const { return m_greyIcon; }
    gx::GxSprite* getGreyFrame() const { return m_greyFrame; }
    gx::GxSprite* getSelectionMark() const { return m_selectionMark; }

private:
    void setGreyCopies(const char* iconName, const char* frameName);
    void showSelectionAfterRefresh();

    int m_generalId = 0;
    int m_slotIndex = 0;
    int m_equipId = 0;
    int m_touchPriority = 0;
    int m_state = kStateMissing;
    gx::GxSprite* m_stateMarker = nullptr;
    gx::GxSprite* m_icon = nullptr;
    gx::GxSprite* m_frame = nullptr;
    gx::GxSprite* m_greyIcon = nullptr;
    gx::GxSprite* m_greyFrame = nullptr;
    gx::GxSprite* m_selectionMark = nullptr;
    bool m_selected = false;
    SelectCallback m_selectCallback;
    bool m_registered = false;
    HoverFrame::Press m_press;
};
