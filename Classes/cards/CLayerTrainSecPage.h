#pragma once

#include <array>
#include <string>
#include <vector>

#include "Classes/cards/GeneralInfo.h"
#include "Classes/cards/GeneralInfoDelegate.h"
#include "engine/nodes/GxLayer.h"

class CGeneralAvatar;
class GeneralRequirementEquip;
class TrainButton;
class TrainLeftSectionView;

namespace gx {
class GxLabelTTF;
class GxProgressTimer;
class GxSprite;
}  // namespace gx

// The window in which the player looks after one owned general: his figure, nation, level, attack, defence
// and life, office grade, stars, fragments and the five equipment slots of his grade on the right; the
// training side menu on the left; and four buttons (details, train, obtain or raise, promote) that choose
// the menu's section, as the slots do. When a reply changes the general the page shows the gains (floating
// lines, pulsing values, a new star, the equipment flying into the figure) and opens the rarity or
// promotion result window, holding touches meanwhile: it counts the locks it takes and each goes back
// once, handed to the result window or given back by the page when the window cannot be opened or the page
// goes first. Changes of other generals only refresh the buttons. Closing it posts event 10084 with the
// general id. Main thread only.
class CLayerTrainSecPage : public gx::GxLayer, public GeneralInfoDelegate {
public:
    // Posted with the general id when the page closes; the legion and handbook screens refresh on it.
    static constexpr int kClosedEvent = 10084;
    // The town's first tutorial; then the page's own groups: training, and the page's first visit.
    static constexpr int kFirstGuideGroup = 500;
    static constexpr int kTrainGuideGroup = 1020;
    static constexpr int kPageGuideGroup = 1150;
    static constexpr float kRarityPopupDelay = 0.68f;
    static constexpr float kPromoteStepDelay = 0.6f;

    // The window factory: args [gx::GxInteger general id, gx::GxInteger priority hint]; the page takes the
    // smaller of the hint and touchPriority. Without a general id it shows general 0, who has no record.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool initWithGeneral(int generalId, int touchPriority);

    void onGeneralInfoChanged(int reason, GeneralInfo* info) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}

    // The highlights of the train, break-through and promote buttons and the break-through's text, from the
    // general's record; nothing without one.
    void refreshButtons();
    // A TrainButton's click: the sender is the button.
    void onTrainButton(gx::GxObject* button);
    void onBack(gx::GxObject* sender, unsigned int controlEvent);
    // An equipment slot chosen.
    void onEquipSelected(int slot);

    int getGeneralId() const { return m_generalId; }
    int getTouchPriority() const override { return m_touchPriority; }
    int getSelectedSlot() const { return m_selectedSlot; }
    const GeneralInfo& getSnapshot() const { return m_snapshot; }
    TrainButton* getButton(int type) const { return m_buttons[type]; }
    TrainLeftSectionView* getSideMenu() const { return m_sideMenu; }
    CGeneralAvatar* getAvatar() const { return m_avatar; }
    gx::GxNode* getStarRow() const { return m_starRow; }
    gx::GxLabelTTF* getLevelLabel() const { return m_values[0]; }
    gx::GxLabelTTF* getAttackLabel() const { return m_values[1]; }
    gx::GxLabelTTF* getDefenceLabel() const { return m_values[2]; }
    gx::GxLabelTTF* getHitPointsLabel() const { return m_values[3]; }
    gx::GxLabelTTF* getGradeLabel() const { return m_gradeLabel; }
    gx::GxLabelTTF* getFragmentLabel() const { return m_fragmentLabel; }
    gx::GxProgressTimer* getFragmentBar() const { return m_fragmentBar; }
    const std::vector<GeneralRequirementEquip*>& getEquipWidgets() const { return m_equipWidgets; }
    // The gain lines shown last.
    const std::vector<std::string>& getLastGains() const { return m_lastGains; }
    // The touch locks the page holds now.
    int getLocksHeld() const { return m_locksHeld; }

private:
    void build();
    void addPortrait(gx::GxNode* frame);
    void addValues(gx::GxNode* frame);
    void addStars(gx::GxNode* frame);
    void addFragments(gx::GxNode* frame);
    void addButtons(gx::GxNode* frame);
    void addEquipRow(gx::GxNode* frame);
    void refreshFragments();
    void setValueLabels();
    // The lines of the rises over the snapshot (or of the equipment put on), positive ones only; floated
    // over the figure.
    std::vector<std::string> gainLines(int attack, int defence, int hitPoints);
    void pulse(gx::GxLabelTTF* label, float delay, int value);
    void onPulseMiddle(gx::GxNode* label);
    void onRarityRaised();
    void onPromoted();
    void flyEquipment();
    void onPromoteStar();
    void onPromoteStarDone();
    void onGradeMiddle(gx::GxNode* label);
    void pushRarityPopup();
    void pushPromotePopup();
    // Hands one held lock to the result window made next and opens it; the lock comes back when it could
    // not be opened.
    void pushResultPopup(gx::GxLayer* (*factory)(gx::GxObject*, int));
    void lock();
    void unlock();
    void highlight(int type, bool on);
    void toggle(TrainButton* button, int section, bool snapshot);

    int m_generalId = 0;
    int m_touchPriority = 0;
    GeneralInfo* m_record = nullptr;
    GeneralInfo m_snapshot;
    int m_selectedSlot = -1;
    int m_locksHeld = 0;
    bool m_registered = false;
    gx::GxNode* m_frame = nullptr;
    gx::GxSprite* m_cardBackdrop = nullptr;
    CGeneralAvatar* m_avatar = nullptr;
    std::array<gx::GxLabelTTF*, 4> m_values{};
    gx::GxLabelTTF* m_gradeLabel = nullptr;
    gx::GxNode* m_starRow = nullptr;
    gx::GxNode* m_equipRow = nullptr;
    gx::GxProgressTimer* m_fragmentBar = nullptr;
    gx::GxLabelTTF* m_fragmentLabel = nullptr;
    std::array<TrainButton*, 4> m_buttons{};
    TrainLeftSectionView* m_sideMenu = nullptr;
    std::vector<GeneralRequirementEquip*> m_equipWidgets;
    std::vector<std::string> m_lastGains;
};
