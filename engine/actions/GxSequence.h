#pragma once

#include <type_traits>

#include "engine/actions/GxActionInterval.h"
#include "engine/base/GxArray.h"

namespace gx {

// Two actions played one after the other; longer chains are left-nested pairs, (((a, b), c), d). The
// first action is always finished (updated with 1 and stopped) before the second starts, also when one
// frame jumps over the switch, and an instant action in it runs once.
class GxSequence : public GxActionInterval {
public:
    // Null when either action is.
    static GxSequence* createWithTwoActions(GxFiniteTimeAction* first, GxFiniteTimeAction* second);
    // The actions up to the first null slot: none gives null, a lone action is followed by an
    // ExtraAction, more form the left-nested chain.
    static GxSequence* create(GxArray* actions);

    ~GxSequence() override;

    bool initWithTwoActions(GxFiniteTimeAction* first, GxFiniteTimeAction* second);

    // A sequence of copies of both actions.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    // Stops the action that was updated last.
    void stop() override;
    void update(float t) override;
    // The second's reverse, then the first's; null when either has none.
    GxSequence* reverse() override;

private:
    GxFiniteTimeAction* m_actions[2] = {nullptr, nullptr};  // retained
    // The first action's share of the whole duration.
    float m_split = 0.0f;
    // The action updated last: 0, 1, or -1 before any.
    int m_last = -1;
};

// A sequence of the non-null arguments in argument order; null when every argument is null. A
// trailing nullptr is allowed.
template <class... Actions>
GxSequence* makeSequence(Actions... actions) {
    static_assert((std::is_convertible_v<Actions, GxFiniteTimeAction*> && ...),
                  "a sequence is made of finite-time actions");
    return GxSequence::create(makeArray(static_cast<GxFiniteTimeAction*>(actions)...));
}

// The action as an interval that runs it exactly once however often it is updated: an interval action
// as it is, an instant (or other timeless) action in a sequence with an ExtraAction. The actions that
// hand their own t straight to an inner action use it, or an instant inside would run at every update.
GxActionInterval* gxAsInterval(GxFiniteTimeAction* action);

}  // namespace gx
