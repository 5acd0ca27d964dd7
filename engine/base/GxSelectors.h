#pragma once

#include <type_traits>

#include "engine/base/GxObject.h"

namespace gx {

class GxNode;

// Member-function callbacks. The engine calls back into a target object through one of these, stored as
// a member of GxObject; the target is never retained by the callback itself.

// Timers: the time elapsed since the last firing, in seconds.
using GxSchedulerSelector = void (GxObject::*)(float);
// Call actions: nothing, the node running the action, or an object.
using GxCallFuncSelector = void (GxObject::*)();
using GxCallFuncNSelector = void (GxObject::*)(GxNode*);
using GxCallFuncOSelector = void (GxObject::*)(GxObject*);
// Menu items: the item that was activated.
using GxMenuSelector = void (GxObject::*)(GxObject*);
// Controls: the sending control and the single control event value.
using GxControlSelector = void (GxObject::*)(GxObject*, unsigned int);

// Forms a selector from a member function of a class derived from GxObject:
//     scheduler->scheduleSelector(gxSelector(&CBattle::tick), battle, 0.5f, false);
// The base must be reachable without ambiguity and not virtual, or the conversion could not be done.
template <class Derived, class... Args>
constexpr auto gxSelector(void (Derived::*member)(Args...)) -> void (GxObject::*)(Args...) {
    static_assert(std::is_base_of_v<GxObject, Derived>, "selectors are members of GxObject classes");
    return static_cast<void (GxObject::*)(Args...)>(member);
}

}  // namespace gx
