#pragma once

#include "engine/actions/GxFiniteTimeAction.h"
#include "engine/base/GxArray.h"

namespace gx {

// An action that does nothing and takes no time: the partner of a lone action when a sequence or a
// spawn is made of one action.
class ExtraAction : public GxFiniteTimeAction {
public:
    static ExtraAction* create();

    GxObject* copyWithZone(GxZone* zone) override;
    // A new ExtraAction.
    ExtraAction* reverse() override;
};

// Folds the actions of an array, up to its first null slot, into left-nested pairs made by makePair:
// (((a, b), c), d). A lone action is paired with an ExtraAction; no action at all gives null.
template <class Pair>
Pair* gxPairActions(GxArray* actions, Pair* (*makePair)(GxFiniteTimeAction*, GxFiniteTimeAction*)) {
    GxFiniteTimeAction* first = nullptr;
    Pair* chain = nullptr;
    for (auto* action : GxArrayOf<GxFiniteTimeAction>(actions)) {
        if (!first) {
            first = action;
            continue;
        }
        chain = makePair(chain ? chain : first, action);
        if (!chain) {
            return nullptr;
        }
    }
    if (!first) {
        return nullptr;
    }
    return chain ? chain : makePair(first, ExtraAction::create());
}

}  // namespace gx
