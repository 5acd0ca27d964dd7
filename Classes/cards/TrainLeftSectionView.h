#pragma once

#include <string>

#include "Classes/cards/GeneralInfoDelegate.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelTTF;
class GxSprite;
namespace extension {
class GxScrollView;
}
}  // namespace gx

namespace CommonControls {
class ButtonNormal;
}

// The panel at the left of a general's training page, one section at a time: 1 his large card, 2 the
// equipment of a slot, 3 the exchange that makes that slot's piece, 4 promotion, 5 break-through, 6 level
// training, 7 his information (office-grade bonuses, troops, skill title). Once on stage every section
// change turns the panel over (edge-on in 0.08 s, the new content, back in 0.08 s). Any general's change
// rebuilds the section shown, so the dialogs inside show fresh values; after an exchange its own section
// sent it shows the result popup, then the equipment of the slot the page gave, and gives back the touch
// lock the exchange took. It tells the page's training buttons how to look through notifications. The
// drawn panel is centred on the panel's origin. Main thread only.
class TrainLeftSectionView : public gx::GxLayer, public GeneralInfoDelegate {
public:
    static constexpr float kWidth = 275.0f;
    static constexpr float kHeight = 445.0f;
    static constexpr float kFlipSeconds = 0.08f;

    enum Section {
        kCard = 1,
        kEquip = 2,
        kExchange = 3,
        kPromote = 4,
        kBreak = 5,
        kTrain = 6,
        kInformation = 7,
    };

    // Null when the panel cannot be made.
    static TrainLeftSectionView* create(int generalId, int touchPriority);
    bool init(int generalId, int touchPriority);

    void onGeneralInfoChanged(int reason, GeneralInfo* info) override;
    virtual int getSection() const { return m_section; }

    // Sections outside 1 to 7 are ignored, and so are those past 1 for a general without a record. The
    // argument of sections 2 and 3 is the equipment slot in decimal.
    void showSection(int section, const std::string& argument);
    // The slot whose equipment shows again after an exchange.
    void setReturnEquipSlot(int slot) { m_returnSlot = slot; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Claims touches on the drawn panel, so they do not reach the page below.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    // The close button: the card, and the page's buttons deselected.
    void onClose();
    // The equipment dialog's compose and obtain: the exchange section when a recipe makes the slot's piece,
    // else where it is won.
    void onEquipNext();
    // The exchange result popup's end.
    void onExchangeShown();

    const std::string& getSectionArgument() const { return m_argument; }
    bool isFlipEnabled() const { return m_flipEnabled; }
    // A turn is under way.
    bool isFlipping() const;
    int getReturnEquipSlot() const { return m_returnSlot; }
    int getExchangeItemId() const { return m_exchangeItemId; }
    gx::GxNode* getContent() const { return m_content; }
    // What the section placed in the content; null when its dialog could not be made.
    gx::GxNode* getSectionNode() const { return m_sectionNode; }
    gx::GxLabelTTF* getTitleLabel() const { return m_title; }
    CommonControls::ButtonNormal* getCloseButton() const;
    // The information view while section 7 shows.
    gx::extension::GxScrollView* getInformationView() const { return m_informationView; }

    // Whether the line k (0 the last of the general's lines) of a general at the grade is reached.
    static bool isGradeLineReached(int grade, int k);

private:
    void rebuild();
    gx::GxNode* makeSectionContent();
    gx::GxNode* makeInformationView();
    // A heading of the information view with its two ornaments.
    void addHeading(gx::GxNode* parent, const char* text, float size, const gx::GxPoint& position,
                    float ornamentY, float leftX, float rightX);
    int argumentSlot() const;

    int m_generalId = 0;
    int m_touchPriority = 0;
    int m_equipSlot = 0;
    bool m_slotExchangeable = false;
    bool m_flipEnabled = false;
    int m_returnSlot = 0;
    int m_exchangeItemId = 0;
    int m_section = kCard;
    std::string m_argument;
    // Taken out of and put back into the content at every rebuild, so held for the panel's life.
    gx::GxRetainRef m_header;
    gx::GxRetainRef m_closeButton;
    gx::GxRetainRef m_background;
    gx::GxLabelTTF* m_title = nullptr;
    gx::GxSprite* m_leftOrnament = nullptr;
    gx::GxSprite* m_rightOrnament = nullptr;
    gx::GxNode* m_content = nullptr;
    gx::GxNode* m_sectionNode = nullptr;
    gx::extension::GxScrollView* m_informationView = nullptr;
    bool m_registered = false;
    // The exchange result popup shows and holds the exchange's touch lock until it ends.
    bool m_exchangeShowing = false;
};
