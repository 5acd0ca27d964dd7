#include "engine/actions/GxActionManager.h"

#include <uthash.h>

#include <cstdlib>

#include "engine/actions/GxAction.h"
#include "engine/base/GxMemory.h"
#include "engine/base/GxObjectArray.h"
#include "engine/nodes/GxNode.h"

namespace gx {

// The actions of one node, keyed by the node's address; the table's order is the order in which the
// nodes got their first action.
struct ActionElement {
    objectArray* actions;  // of GxAction, retained
    GxObject* target;      // retained
    // The position of the action being stepped; a removal before it moves it back, so that the step
    // goes on with the action that followed the removed one.
    unsigned int actionIndex;
    GxAction* currentAction;
    bool currentActionSalvaged;
    bool paused;
    UT_hash_handle hh;
};

namespace {
constexpr unsigned int kActionsCapacity = 4;
constexpr std::size_t kDeferredCapacity = 32;
}  // namespace

GxActionManager::GxActionManager() : m_releases(kDeferredCapacity) {}

GxActionManager::~GxActionManager() {
    GxDeferredReleases::Scope deferred(m_releases);
    for (ActionElement* element = m_targets; element;) {
        auto* next = static_cast<ActionElement*>(element->hh.next);
        removeAllActionsFromTarget(element->target);
        element = next;
    }
}

void GxActionManager::addAction(GxAction* action, GxNode* target, bool paused) {
    if (!action || !target) {
        return;
    }
    ActionElement* element = findElement(target);
    if (!element) {
        element = static_cast<ActionElement*>(gxCallocOrDie(1, sizeof(ActionElement)));
        element->paused = paused;
        element->target = target;
        element->actions = objectArrayNew(kActionsCapacity);
        target->retain();
        HASH_ADD_PTR(m_targets, target, element);
    }
    objectArrayEnsureExtraCapacity(element->actions, 1);
    objectArrayAppend(element->actions, action);
    action->startWithTarget(target);
}

void GxActionManager::removeAllActionsFromTarget(GxObject* target) {
    if (!target) {
        return;
    }
    ActionElement* element = findElement(target);
    if (!element) {
        return;
    }
    GxDeferredReleases::Scope deferred(m_releases);
    if (objectArrayContains(element->actions, element->currentAction)) {
        salvageCurrentAction(element);
    }
    while (element->actions->count > 0) {
        m_releases.release(element->actions->items[--element->actions->count]);
    }
    if (element == m_currentTarget) {
        m_currentTargetSalvaged = true;
    } else {
        deleteElement(element);
    }
}

void GxActionManager::stopAndRemoveAllActionsFromTarget(GxObject* target) {
    ActionElement* element = findElement(target);
    if (!element) {
        return;
    }
    GxDeferredReleases::Scope deferred(m_releases);
    // By index with the count read again: a stop may remove actions of the node.
    for (unsigned int i = 0; i < element->actions->count; ++i) {
        auto* action = static_cast<GxAction*>(element->actions->items[i]);
        if (action && action->getTarget()) {
            action->stop();
        }
        if (findElement(target) != element) {
            return;
        }
    }
    removeAllActionsFromTarget(target);
}

void GxActionManager::removeAction(GxAction* action) {
    if (!action) {
        return;
    }
    ActionElement* element = findElement(action->getStartTarget());
    if (!element) {
        return;
    }
    const unsigned int index = objectArrayIndexOf(element->actions, action);
    if (index != kGxArrayNotFound) {
        GxDeferredReleases::Scope deferred(m_releases);
        removeActionAtIndex(index, element);
    }
}

GxAction* GxActionManager::getActionByTag(unsigned int tag, GxObject* target) {
    ActionElement* element = findElement(target);
    if (!element) {
        return nullptr;
    }
    for (unsigned int i = 0; i < element->actions->count; ++i) {
        auto* action = static_cast<GxAction*>(element->actions->items[i]);
        if (static_cast<unsigned int>(action->getTag()) == tag) {
            return action;
        }
    }
    return nullptr;
}

void GxActionManager::pauseTarget(GxObject* target) {
    if (ActionElement* element = findElement(target)) {
        element->paused = true;
    }
}

void GxActionManager::resumeTarget(GxObject* target) {
    if (ActionElement* element = findElement(target)) {
        element->paused = false;
    }
}

void GxActionManager::update(float dt) {
    GxDeferredReleases::Scope deferred(m_releases);
    for (ActionElement* element = m_targets; element;) {
        m_currentTarget = element;
        m_currentTargetSalvaged = false;
        if (!element->paused) {
            // By index with the count read again: a step may add actions behind this one (they are
            // stepped in this frame) or remove any of them.
            for (element->actionIndex = 0; element->actionIndex < element->actions->count;
                 ++element->actionIndex) {
                auto* action = static_cast<GxAction*>(element->actions->items[element->actionIndex]);
                element->currentAction = action;
                if (!action) {
                    continue;
                }
                element->currentActionSalvaged = false;
                action->step(dt);
                // An action removed during its own step is not asked whether it is done.
                if (!element->currentActionSalvaged && action->isDone()) {
                    action->stop();
                    // Still the current action: its removal salvages it like any removal during the
                    // step, including one that stop itself made.
                    const unsigned int index = objectArrayIndexOf(element->actions, action);
                    if (index != kGxArrayNotFound) {
                        removeActionAtIndex(index, element);
                    }
                }
                if (element->currentActionSalvaged) {
                    m_releases.release(action);
                }
                element->currentAction = nullptr;
            }
        }
        // Taken only now: the step may have deleted the element that followed this one.
        auto* next = static_cast<ActionElement*>(element->hh.next);
        if (m_currentTargetSalvaged && element->actions->count == 0) {
            deleteElement(element);
        }
        element = next;
    }
    m_currentTarget = nullptr;
}

ActionElement* GxActionManager::findElement(const GxObject* target) const {
    ActionElement* element = nullptr;
    HASH_FIND_PTR(m_targets, &target, element);
    return element;
}

void GxActionManager::removeActionAtIndex(unsigned int index, ActionElement* element) {
    GxObject* action = element->actions->items[index];
    if (action == element->currentAction) {
        salvageCurrentAction(element);
    }
    objectArrayRemoveAt(element->actions, index, false);
    m_releases.release(action);
    // Unsigned on purpose: from 0 it wraps, and the step loop's increment brings it back to 0.
    if (element->actionIndex >= index) {
        --element->actionIndex;
    }
    if (element->actions->count == 0) {
        if (element == m_currentTarget) {
            m_currentTargetSalvaged = true;
        } else {
            deleteElement(element);
        }
    }
}

void GxActionManager::deleteElement(ActionElement* element) {
    while (element->actions->count > 0) {
        m_releases.release(element->actions->items[--element->actions->count]);
    }
    objectArrayFree(element->actions);
    HASH_DEL(m_targets, element);
    m_releases.release(element->target);
    std::free(element);
}

void GxActionManager::salvageCurrentAction(ActionElement* element) {
    // The action whose step is running stays alive until the step returns.
    if (element->currentAction && !element->currentActionSalvaged) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
}

}  // namespace gx
