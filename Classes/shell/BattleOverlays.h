#pragma once

namespace gx {
class GxCallFunc;
class GxLayer;
}  // namespace gx

// The campaign area's layers that the battle screen lays over itself as plain children (not windows of a
// stack): made here, beside the window factories, so the battle screen does not include them.
namespace BattleOverlays {

// The boss banner before the last wave; done runs once it is over. Null when none can be made, done then
// having run already.
gx::GxLayer* createBossBanner(int bossId, gx::GxCallFunc* done);
// The defeat window; its close runs the call (may be null).
gx::GxLayer* createDefeat(gx::GxCallFunc* close);

}  // namespace BattleOverlays
