#pragma once

#include <string>

class GuideStep;

namespace gx {
class GxCallFunc;
class GxLayer;
class GxObject;
}  // namespace gx

class NewSKPlayerSprite;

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
// Pushes the received-item window: the title over the loot ("code,amount#…"); null when it cannot be made.
gx::GxLayer* openReceivedItems(const std::string& title, const std::string& loot);
// Pushes the conversation window over the dialogue ids ("," between them), the player's lead general
// speaking his lines; done (may be null) runs when it closes. Null when it cannot be made.
gx::GxLayer* openDialogue(const std::string& dialogueIds, int speakerGeneral, gx::GxCallFunc* done);
// The tutorial's overlay for the step, made but not placed: the tutorial puts it over the running scene.
// Null when it cannot be made.
gx::GxLayer* createGuideOverlay(const GuideStep& step);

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

// The battle area's figures that the shared interface shows outside battle.
namespace BattleFigures {

// A general's battle figure as it stands outside battle (position 9999, the effects on its body cleared
// at every start), idle, made but not placed. Null when the general has no skeleton.
NewSKPlayerSprite* createGeneralFigure(int generalId);

}  // namespace BattleFigures
