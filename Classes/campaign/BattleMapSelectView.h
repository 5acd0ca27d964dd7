#pragma once

#include "Classes/ui/PlaceholderWindow.h"
#include "engine/base/GxGeometry.h"

// The campaign's chapter map, where the player picks a chapter and its stages; opened without arguments. A
// stand-in until the screen is built: a titled window with one chapter, the first, whose plate opens its
// normal stages as the map would; a tap elsewhere closes it. What the stage window hands back when it
// closes is kept (StandInCalls), as the map will act on it. Main thread only.
class BattleMapSelectView : public PlaceholderWindow {
public:
    static constexpr int kChapter = 1;
    // The chapter's plate, in design points.
    static constexpr gx::GxRect kChapterBox{330.0f, 200.0f, 300.0f, 80.0f};

    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    // A stage window closed over the map: [true, the new chapter] after a win opened one, else nothing.
    void onResume(gx::GxObject* result) override;

    // Opens the chapter's stage window, as a tap on its plate does.
    void openChapter();
};
