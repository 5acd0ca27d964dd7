#pragma once

#include "engine/nodes/GxScene.h"

// A page of the game scene: a scene node the director never runs, shown as the game scene's content.
// Leaving a page takes everything on it down (its windows' layers too) and stops the music.
class GamePage : public gx::GxScene {
public:
    void onExit() override;

protected:
    // new, init, autorelease: the pages' create operations.
    template <class Page>
    static Page* createPage() {
        auto* page = new Page();
        return gx::gxAutoreleaseIfInit(page, page->init());
    }
};
