#pragma once

#include <type_traits>

#include "engine/actions/GxActionInterval.h"
#include "engine/base/GxArray.h"

namespace gx {

// Two actions played together. The shorter one is followed by a delay, so both end together; an
// instant one is always followed by a delay, so it runs once (in the spawn's first step) rather than at
// every update.
class GxSpawn : public GxActionInterval {
public:
    // Null when either action is.
    static GxSpawn* createWithTwoActions(GxFiniteTimeAction* one, GxFiniteTimeAction* two);
    // The actions up to the first null slot: none gives null, a lone action is paired with an
    // ExtraAction, more form left-nested pairs.
    static GxSpawn* create(GxArray* actions);

    ~GxSpawn() override;

    bool initWithTwoActions(GxFiniteTimeAction* one, GxFiniteTimeAction* two);

    // A spawn of copies of both (delays included).
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void stop() override;
    void update(float t) override;
    // A spawn of both reverses (delays included); null when either has none.
    GxSpawn* reverse() override;

private:
    GxFiniteTimeAction* m_one = nullptr;  // retained
    GxFiniteTimeAction* m_two = nullptr;  // retained
};

// A spawn of the non-null arguments; null when every argument is null. A trailing nullptr is allowed.
template <class... Actions>
GxSpawn* makeSpawn(Actions... actions) {
    static_assert((std::is_convertible_v<Actions, GxFiniteTimeAction*> && ...),
                  "a spawn is made of finite-time actions");
    return GxSpawn::create(makeArray(static_cast<GxFiniteTimeAction*>(actions)...));
}

}  // namespace gx
