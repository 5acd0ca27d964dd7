#pragma once

#include "engine/base/GxGeometry.h"
#include "engine/base/GxObject.h"

namespace gx {

class GxScheduler;

// An element of the scene graph, so far only as much of it as the director drives: the life cycle of
// entering and leaving the running scene, clean-up, and the per-frame visit that draws it. Nodes belong
// to the main thread.
class GxNode : public GxObject {
public:
    static GxNode* create();

    // Takes the director's scheduler (creating the director on first use).
    GxNode();
    ~GxNode() override;

    virtual bool init();

    virtual void setContentSize(const GxSize& size);
    virtual const GxSize& getContentSize() const;
    virtual bool isRunning() const;
    virtual GxScheduler* getScheduler() const;

    // Entering starts the node's timers and updates; leaving pauses them; clean-up drops them.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();
    // Draws the node alone, in its own coordinates; nothing for a plain node.
    virtual void draw();
    // Draws the node between a push and a pop of the model-view matrix.
    virtual void visit();

private:
    GxSize m_contentSize;
    GxScheduler* m_scheduler = nullptr;  // retained
    bool m_running = false;
    bool m_transitionFinished = false;
};

}  // namespace gx
