#pragma once

#include <string>
#include <vector>

#include "engine/nodes/GxLayer.h"

class NewSKPlayerSprite;

namespace gx {
class GxCallFunc;
class GxSprite;
}  // namespace gx

// A general's animated battle figure for the training screens, standing on the layer's origin and facing
// right, with the level-up and star-up effects and the gains that float up over it. A general without a
// skeleton shows no figure. When its owner switches touches on, it takes every touch. Main thread only.
class CGeneralAvatar : public gx::GxLayer {
public:
    static CGeneralAvatar* create(int generalId);
    bool initWithGeneral(int generalId);

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    // One green label per text rising 130 points over a second, each 0.2 s after the one before, faded out
    // from 0.75 s to 1 s after its start.
    void showAttributeGains(const std::vector<std::string>& texts);
    void playLevelUpEffect();
    // done (may be null) runs once the effect has removed itself, or at once when the sheet has no frames.
    void playStarUpEffect(gx::GxCallFunc* done);
    // One of the figure's attacks, drawn at random.
    void playRandomAttack();

    // The self-removing frame animation of the sheet "<name>.plist", frames "<name><separator><i>.png"
    // for i from 0 to 13 (missing ones skipped): null, with done run at once, when the sheet has none.
    static gx::GxSprite* makeFrameAnimation(const std::string& name, gx::GxCallFunc* done,
                                            const std::string& separator, float delayPerFrame);

    NewSKPlayerSprite* getFigure() const { return m_figure; }

private:
    void addEffect(gx::GxSprite* effect);

    NewSKPlayerSprite* m_figure = nullptr;
};
