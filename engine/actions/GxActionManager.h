#pragma once

#include "engine/base/GxDeferredReleases.h"
#include "engine/base/GxObject.h"

namespace gx {

class GxAction;
class GxNode;
struct ActionElement;

// Runs the actions of every node: the director's one manager is updated first in every scheduler step
// and steps each action of each node that is not paused, nodes in the order they got their first
// action, actions in the order they were added. A finished action is stopped and let go in the frame it
// finishes. The manager retains each node with actions and every action it holds; actions and nodes may
// be added and removed from inside a step. Main thread only.
class GxActionManager : public GxObject {
public:
    GxActionManager();
    // Removes every action of every node.
    ~GxActionManager() override;

    // Files the action under target and starts it on target. paused applies only to a node that has
    // no action in the manager yet. A null action or target is ignored.
    void addAction(GxAction* action, GxNode* target, bool paused);
    // Removal does not stop the actions. Unknown targets and actions are ignored.
    void removeAllActionsFromTarget(GxObject* target);
    // Stops every action of target that still has a target, then removes them all: what outlives its
    // node then holds no pointer to it. The node's clean-up uses it.
    void stopAndRemoveAllActionsFromTarget(GxObject* target);
    // Looks the action up under the node it was started on.
    void removeAction(GxAction* action);
    // The first action of target, in the order they were added, with this tag; null when none has it.
    GxAction* getActionByTag(unsigned int tag, GxObject* target);
    // A node without actions here is ignored.
    void pauseTarget(GxObject* target);
    void resumeTarget(GxObject* target);

    // One frame of dt seconds for every action.
    void update(float dt) override;

private:
    ActionElement* findElement(const GxObject* target) const;
    void removeActionAtIndex(unsigned int index, ActionElement* element);
    void deleteElement(ActionElement* element);
    void salvageCurrentAction(ActionElement* element);

    ActionElement* m_targets = nullptr;
    ActionElement* m_currentTarget = nullptr;
    bool m_currentTargetSalvaged = false;
    // Actions and nodes let go of are released when the outermost manager operation ends: their
    // destructors may call back into the manager while a table is being walked.
    GxDeferredReleases m_releases;
};

}  // namespace gx
