#pragma once

#include <cstdint>

#include "Classes/ui/ButtonNode.h"
#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxRGBAProtocol.h"

namespace gx {
class GxClipNode;
class GxLabelBMFont;
class GxProgressTimer;
class GxSprite;
}  // namespace gx

// The strategy button of the battle screen: a tap opens the battle strategy window (tagged 78659, once),
// and the bar below it shows the strategy points as a percentage, its label written anew only when the
// whole percentage changes (looked at every 0.1 s). Moves of the bar are animated over |change| / 100 s,
// at least 0.2 s; points spent flash "sp_remove" over the part that empties, points regained "sp_recover"
// over the part that fills, and a new round's gain shows the highlight behind the bar while it fills. It
// reads the points of NewBattleData and never changes them.
//
// One button is current: the last to enter the scene. A button entering while another is current hides
// that one at once and takes it off its parent on the next frame. Opacity reaches every picture; colour is
// fixed. Main thread only.
class StrategyButton : public gx::GxNode, public gx::GxCompositeRGBAProtocol {
public:
    static constexpr int kWindowTag = 78659;
    static constexpr int kTouchPriority = -128;

    static StrategyButton* create();
    // The current button, or null.
    static StrategyButton* getCurrent();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The highlight's opacity (the second child).
    std::uint8_t getOpacity() const override;
    void setOpacity(std::uint8_t opacity) override;

    // The bar moves to the points (held to 0..100).
    void setValue(int points);
    // The bar shows the points at once.
    void setValueAtOnce(int points);
    // The bar moves to the battle's points with the highlight shown meanwhile.
    void refreshWithHighlight();
    // Flashes the points spent since the shown value, then shows the battle's points.
    void playConsume();
    // Flashes the points regained since the shown value, then shows the battle's points.
    void playRestore();

    int getShownValue() const { return m_shownValue; }
    int getLabelValue() const { return m_labelValue; }
    CommonUtils::ButtonNode* getButton() const { return m_button; }
    gx::GxProgressTimer* getBar() const { return m_bar; }
    gx::GxClipNode* getClip() const { return m_clip; }
    gx::GxLabelBMFont* getLabel() const { return m_label; }
    gx::GxSprite* getHighlight() const { return m_highlight; }
    float getBarWidth() const { return m_barWidth; }

private:
    StrategyButton() = default;

    void onTap();
    void updateLabel(float dt);
    // The bar's move to v (held to 0..100), in a sequence with what runs before and after it.
    void moveBar(int points, bool highlighted);
    void spend(int amount);
    void regain(int amount);
    // With a value: the bar shows it at once. Without: the clip closes again.
    void onStep();
    void onStepTo(gx::GxObject* value);
    // The clip over the part of the bar from x (a point of the bar, its centre 0) over width.
    void openClip(float centre, float width);

    CommonUtils::ButtonNode* m_button = nullptr;  // a child
    gx::GxProgressTimer* m_bar = nullptr;         // a child
    gx::GxClipNode* m_clip = nullptr;             // a child
    gx::GxLabelBMFont* m_label = nullptr;         // a child
    gx::GxSprite* m_highlight = nullptr;          // a child
    int m_shownValue = 0;
    int m_labelValue = 0;
    float m_barWidth = 0.0f;
};
