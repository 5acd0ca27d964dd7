#pragma once

#include "engine/base/GxObject.h"

namespace gx {

class GxNode;

// A timed change applied to one node. The action manager starts an action on its node
// (startWithTarget), steps it once per frame with the frame's seconds until isDone, then stops it and
// lets it go. Neither target is retained: the action manager keeps the node alive while it holds the
// action.
class GxAction : public GxObject {
public:
    GxAction() = default;

    // A new, unstarted action of the same class and parameters (zone->m_copyObject, when given, is the
    // object to copy into); the caller owns the reference.
    GxObject* copyWithZone(GxZone* zone) override;
    // Applies the action at normalised time t: 0 the start, 1 the end.
    void update(float t) override;
    virtual bool isDone();
    virtual void startWithTarget(GxNode* target);
    // Clears the target; the start target stays.
    virtual void stop();
    // One frame of dt seconds.
    virtual void step(float dt);

    // The node the action was last started on; the manager files the action under it.
    GxNode* getStartTarget() const { return m_startTarget; }
    // The node the action changes; null once stopped.
    GxNode* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

private:
    GxNode* m_startTarget = nullptr;
    GxNode* m_target = nullptr;
    int m_tag = -1;
};

}  // namespace gx
