#pragma once

namespace gx {
class GxCallFunc;
class GxLayer;
class GxObject;
}  // namespace gx

// The screens one area opens in another, each behind a typed opener, so that the opener includes none of
// them. The composition defines them (pages/ScreenDoors.cpp) over the window stacks; the screens that a
// name of GameWindow opens keep going through WindowManager::factoryOf.
namespace ScreenDoors {

// Pushes the window that lists the stages where the item is won; null when it cannot be made.
gx::GxLayer* openItemSources(int itemId);
// Pushes the general lists' sort menu; answer ([GxCallFuncO of the caller]) receives the chosen order's
// index.
gx::GxLayer* openGeneralSortChoice(gx::GxObject* answer);
// The reveal of a newly obtained general, made but not placed: the caller puts it over the scene. The
// completion action (a GxCallFuncO) receives the close action when the card is shown. Null when the
// general has no card to show.
gx::GxLayer* createNewCardReveal(int generalId, int flag, gx::GxObject* completion, int touchPriority);

}  // namespace ScreenDoors

// The campaign area's layers that the battle screen lays over itself as plain children (not windows of a
// stack).
namespace BattleOverlays {

// The boss banner before the last wave; done runs once it is over. Null when none can be made, done then
// having run already.
gx::GxLayer* createBossBanner(int bossId, gx::GxCallFunc* done);
// The defeat window; its close runs the call (may be null).
gx::GxLayer* createDefeat(gx::GxCallFunc* close);

}  // namespace BattleOverlays
