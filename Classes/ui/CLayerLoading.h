#pragma once

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelTTF;
class GxSprite;
}  // namespace gx

// The busy overlay of server requests. It counts the requests in flight: while any is, it stands on the
// running scene above everything else and holds one touch lock; only when they last longer than 1.55 s
// does it draw anything (a light dimming, "读取中" with running dots and a turning emblem), so short
// requests never flash it. A page switch that takes the pop-ups down ends the busy period. Main thread
// only.
class CLayerLoading : public gx::GxLayer {
public:
    static constexpr float kVisualsDelay = 1.55f;
    static constexpr float kDotInterval = 0.2f;
    // One turn of the emblem.
    static constexpr float kTurnTime = 1.0f;

    // Made on the first call and kept.
    static CLayerLoading* getInstance();
    // The close path lets it go, and tests start each case from a fresh one; a touch lock it holds stays
    // counted.
    static void destroyInstance();

    bool init() override;
    // One request more; the first brings the overlay up and locks touches.
    void show();
    // One request fewer; the last takes the overlay down (what it drew, its timers) and unlocks touches. A
    // hide without a show changes nothing.
    void hide();
    // Scheduled once by show, kVisualsDelay later: the dimming, the text and the emblem.
    void buildVisuals(float dt);
    // Every kDotInterval once the visuals are up: one dot more after the text, up to six, then none.
    void addDot(float dt);

    int getPendingCount() const { return m_pendingCount; }
    bool isShown() const { return m_shown; }
    // Position of the next dot, 1 to 7; carried over from one busy period to the next.
    int getDotCounter() const { return m_dotCounter; }
    // What the visuals drew; null outside them.
    gx::GxLabelTTF* getTextLabel() const { return m_textLabel; }
    gx::GxSprite* getFrontEmblem() const { return m_frontEmblem; }
    gx::GxSprite* getBackEmblem() const { return m_backEmblem; }

private:
    CLayerLoading() = default;
    void takeDown();

    gx::GxSprite* m_frontEmblem = nullptr;
    gx::GxSprite* m_backEmblem = nullptr;
    gx::GxLabelTTF* m_textLabel = nullptr;
    int m_dotCounter = 1;
    int m_pendingCount = 0;
    bool m_shown = false;
};
