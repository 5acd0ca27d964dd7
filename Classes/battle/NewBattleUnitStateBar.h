#pragma once

#include <cstdint>
#include <vector>

#include "Classes/battle/BattleFigureHost.h"
#include "Classes/battle/BattleUnitInfo.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxGeometry.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxTouchDelegate.h"
#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxRGBAProtocol.h"

namespace gx {
class GxLabelBMFont;
class GxProgressTimer;
class GxSprite;
}  // namespace gx
class NewSKPlayerSprite;

// The state bar of one battle unit, by the unit's kind: the player's army a plate at the top left with
// its HP as text (1), a boss a plate at the top right (2), any other unit a small bar over its place (3).
// The shown HP and countdown start from the unit's record and then move only through changeHP and
// changeCountDown; the record itself is looked up in the battle model by position whenever the bar needs
// it (the buff panel, the taunt), so a model emptied meanwhile leaves nothing dangling.
//
// A tap on an enemy's or boss's bar chooses the target, reported to the host the field gave the bar; a unit
// that taunts takes the choice whatever was tapped. Numbers and the buff panel go to the host's overlay;
// without a host they show nowhere and a countdown changes at once. Pressing a plate's head or icon (on an
// opaque pixel) shows the buffs of every unit on the field until the finger lifts. Fades reach every picture
// below it. Main thread only.
class NewBattleUnitStateBar : public gx::GxNode,
                              public gx::GxCompositeRGBAProtocol,
                              public gx::GxTargetedTouchDelegate {
public:
    static constexpr int kCurrentHpTag = 123454321;
    static constexpr int kCountingTag = 1234321;
    static constexpr int kTouchPriority = -10;
    static constexpr int kTapPriority = -1;

    // Null for a unit of another kind than 1, 2 or 3. troopType is kept for the callers and not used.
    static NewBattleUnitStateBar* create(const BattleUnitInfo* record, NewSKPlayerSprite* sprite,
                                         int troopType);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    // The first child's opacity when it has one, else 255.
    std::uint8_t getOpacity() const override;
    // Reaches every node below that has an opacity, through those that have none.
    void setOpacity(std::uint8_t opacity) override;
    bool isCascadeColorEnabled() const override { return false; }
    bool isCascadeOpacityEnabled() const override { return false; }

    // The shown HP moves by delta, within 0 and the maximum. Animated, a loss drops the HP bar at once and
    // lets the trailing bar follow (1.5 s for the whole bar), a gain grows both (0.5 s for the whole bar),
    // and the army's number counts to the new HP.
    void changeHP(int delta, bool animate);
    // The countdown shown (never below 0); nothing when it shows it already. Animated, the icon flashes and
    // the number changes 0.4 s later.
    void changeCountDown(int value, bool animate);
    // A damage (amount >= 0, with the "lost HP" caption when asked) or a heal (amount < 0) rising over the
    // unit.
    void showNumber(int amount, bool withCaption);
    // Hidden, a bar takes no taps, drops its target arrow and shows no buff panel; showBar undoes it.
    void hideBar();
    void showBar();

    void setHost(BattleFigureHost* host) { m_host = host; }
    BattleFigureHost* getHost() const { return m_host; }

    int getShownHp() const { return m_shown.hp; }
    int getShownCountdown() const { return m_shown.countdown; }
    int getUnitPosition() const { return m_shown.position; }
    int getKind() const { return m_shown.kind; }
    gx::GxProgressTimer* getRedBar() const { return m_redBar; }
    gx::GxProgressTimer* getGreenBar() const { return m_greenBar; }
    gx::GxLabelBMFont* getCountdownLabel() const { return m_countdownLabel; }
    gx::GxNode* getIconNode() const { return m_iconNode; }
    gx::GxSprite* getIcon() const { return m_icon; }
    gx::GxSprite* getHead() const { return m_head; }
    gx::GxNode* getHpTextNode() const { return m_hpTextNode; }
    gx::GxNode* getTargetMarker() const { return m_targetMarker; }
    gx::GxNode* getBuffPanel() const { return static_cast<gx::GxNode*>(m_buffPanel.get()); }
    CommonUtils::ButtonNode* getTapButton() const { return m_tapButton; }
    bool isTaunting() const { return m_taunting; }
    // The point the bar's pieces hang from, for a unit of kind 3 at the position.
    static gx::GxPoint slotPoint(int position);

private:
    NewBattleUnitStateBar(const BattleUnitInfo& record, NewSKPlayerSprite* sprite, int troopType);

    void buildPlate(float midpointX);
    void buildUnitLayout();
    void buildBossLayout();
    void buildArmyLayout();
    // The troop icon, the boss's head and the taunt come from the enemy's record; without one the bar
    // shows the plain icon.
    void buildCountdownIcon(const gx::GxPoint& at);
    void buildTapButton(const gx::GxSize& size, const gx::GxPoint& at);
    void showPercentage(float percentage);
    void setHpText(int hp);
    void countHpLabel(int hp, float duration);
    float hpPercentage(int hp) const;
    void showTargetMarker();
    void removeTargetMarker();
    void setBuffPanelEnabled(bool enabled);
    void releasePressed();
    void buildBuffPanel();

    void onTapped();
    void onTargetSelected(gx::GxObject* object);
    void onTargetTaunted(gx::GxObject* object);
    void onBuffStateShow(gx::GxObject* object);
    void onBuffStateHide(gx::GxObject* object);

    BattleFigureHost* m_host = nullptr;
    bool m_taunting = false;
    bool m_tauntLocked = false;
    // The choice the lock answers (held, so its address names no later one); null: the next choice.
    gx::GxRetainRef m_tauntLockedBy;
    gx::GxNode* m_targetMarker = nullptr;
    bool m_buffPanelEnabled = true;
    // In the battle screen's overlay container while on show; held, since leaving the screen empties it.
    gx::GxRetainRef m_buffPanel;
    gx::GxPoint m_buffPanelPoint;
    float m_pressedScale = 1.0f;
    gx::GxNode* m_pressedNode = nullptr;
    gx::GxRetainRef m_sprite;
    int m_troopType = 0;
    BattleUnitInfo m_shown;
    std::vector<BattleUnitBuff> m_shownBuffs;
    gx::GxNode* m_plate = nullptr;
    gx::GxNode* m_iconNode = nullptr;
    gx::GxNode* m_hpTextNode = nullptr;
    gx::GxProgressTimer* m_redBar = nullptr;
    gx::GxProgressTimer* m_greenBar = nullptr;
    gx::GxSprite* m_frame = nullptr;
    gx::GxLabelBMFont* m_countdownLabel = nullptr;
    gx::GxSprite* m_head = nullptr;
    gx::GxSprite* m_icon = nullptr;
    CommonUtils::ButtonNode* m_tapButton = nullptr;
};
