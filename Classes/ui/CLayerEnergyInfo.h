#pragma once

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelTTF;
class GxNode;
}  // namespace gx

// The small panel that explains the stamina while a finger rests on the top bar's stamina panel: the
// server's time of day, the purchases made today, the time to the next point and until the stamina is full,
// and the recovery interval. The two countdowns and the clock run live, five times a second. It takes no
// touches. One instance for the run, made on first use. Main thread only.
class CLayerEnergyInfo : public gx::GxLayer {
public:
    static constexpr float kRefreshInterval = 0.2f;

    static CLayerEnergyInfo* getInstance();
    // The close path lets it go; tests start each case from a fresh one.
    static void destroyInstance();

    // Attaches the layer (to parent at z-order 0, or with a null parent over everything on the running
    // scene) and builds the panel, reading the maximum stamina and the interval anew. Shown already (a
    // second finger), the panel is rebuilt where it stands.
    void show(gx::GxNode* parent);
    // Takes the panel down and detaches the layer, its timer with it; hidden already, nothing changes.
    void hide();
    bool isShown() { return getParent() != nullptr; }
    // The timer: the clock and both countdowns.
    void refresh(float dt);

    void onEnter() override;

    // The labels the timer refreshes; null while hidden.
    gx::GxLabelTTF* getClockLabel() const { return m_clockLabel; }
    gx::GxLabelTTF* getNextPointLabel() const { return m_nextPointLabel; }
    gx::GxLabelTTF* getFullLabel() const { return m_fullLabel; }
    // The panel's root, null while hidden: the frame, then each row's caption and value, top row first.
    gx::GxNode* getContentRoot() const { return m_contentRoot; }

private:
    CLayerEnergyInfo() = default;

    void build();
    void refreshCountdowns();

    gx::GxNode* m_contentRoot = nullptr;
    gx::GxLabelTTF* m_clockLabel = nullptr;
    gx::GxLabelTTF* m_nextPointLabel = nullptr;
    gx::GxLabelTTF* m_fullLabel = nullptr;
    int m_maxPower = 0;
    int m_recoveryInterval = 0;
};
