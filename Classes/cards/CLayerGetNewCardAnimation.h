#pragma once

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
class GxLayerColor;
}  // namespace gx

// The full-screen reveal of a newly obtained general card. A stand-in until the reveal is built: the card's
// icon, large, over a dark veil; it plays "get_s" and holds a touch lock while its reveal runs, and after
// kRevealTime it gives the lock back and hands its close action (a fade of 0.2 s, then its removal after
// 0.22 s) to the receiver as the object of the GxCallFuncO it was made with, which it then runs: closing
// is left to the receiver. Main thread only.
class CLayerGetNewCardAnimation : public gx::GxLayer {
public:
    static constexpr float kRevealTime = 0.59f;
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kRemoveAfter = 0.22f;

    // The arguments of create: [GxInteger general (card item) id, GxInteger flag, extra].
    static gx::GxArray* makeArgs(int generalId, int flag, gx::GxObject* extra);
    // Null when the arguments are not makeArgs'.
    static CLayerGetNewCardAnimation* create(gx::GxObject* args, int touchPriority);
    bool initWithArgs(gx::GxArray* args, int touchPriority);

    void onEnter() override;
    void onExit() override;

    // What the close action runs.
    void fadeAway();

private:
    void handOver();
    void giveLockBack();

    gx::GxRetainRef m_receiver;
    gx::GxLayerColor* m_veil = nullptr;
    bool m_locked = false;
    bool m_handedOver = false;
};
