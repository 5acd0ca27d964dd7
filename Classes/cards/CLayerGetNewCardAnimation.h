#pragma once

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
class GxCallFuncO;
class GxSprite;
}  // namespace gx

class GeneralImageBig;

// The reveal of a newly obtained general. A white card frame spins in above the screen's centre; at
// kImageTime the general's large card shows in it while the frame fades and a flash starts turning behind
// it; at kRevealTime the completion action (a GxCallFuncO) is run with the close action, a GxCallFunc,
// as its object, for the caller to keep and run when the card should go: the card and the flash then fade
// in kFadeTime and the layer leaves its parent kRemoveAfter later. Touches are locked from the start until
// kRevealTime (or until the layer leaves, if that comes first); the layer takes no touches itself. The
// clock starts when the layer enters; callers put it straight on the running scene, not in a window. Sound
// "get_s" on entering. Main thread only.
class CLayerGetNewCardAnimation : public gx::GxLayer {
public:
    static constexpr float kSpinTime = 0.32f;
    static constexpr float kImageTime = 0.42f;
    static constexpr float kRevealTime = 0.59f;
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kRemoveAfter = 0.22f;

    // The arguments of create: [GxInteger general id, GxInteger flag, completion action].
    static gx::GxArray* makeArgs(int generalId, int flag, gx::GxObject* completion);
    // Null when the arguments are not an array beginning with the general id. A third element that is not
    // a GxCallFuncO is no completion action.
    static CLayerGetNewCardAnimation* create(gx::GxObject* args, int touchPriority);

    virtual int getPriority() const { return m_touchPriority; }
    virtual void setPriority(int priority) { m_touchPriority = priority; }
    // The flag is kept for callers that tell a first card from a repeat; the animation is the same.
    virtual bool init(int generalId, int flag, gx::GxCallFuncO* completion);

    void onEnter() override;
    void onExit() override;

    // The card goes: what the close action runs. Once; nothing before the card has shown.
    void close();

    int getGeneralId() const { return m_generalId; }
    bool getFlag() const { return m_flag; }
    gx::GxSprite* getWhiteFrame() const { return m_whiteFrame; }
    gx::GxSprite* getFlash() const { return m_flash; }
    GeneralImageBig* getCardImage() const { return m_cardImage; }
    bool isRevealed() const { return m_revealed; }

private:
    void start();
    void reveal(float dt);
    void onRevealed(float dt);
    void giveLockBack();

    int m_generalId = 0;
    bool m_flag = false;
    int m_touchPriority = 0;
    gx::GxSprite* m_whiteFrame = nullptr;
    gx::GxSprite* m_flash = nullptr;
    GeneralImageBig* m_cardImage = nullptr;
    gx::GxRetainRef m_completion;
    bool m_started = false;
    bool m_locked = false;
    bool m_revealed = false;
    bool m_closing = false;
};
