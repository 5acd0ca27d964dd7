#pragma once

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/pages/GameManage.h"
#include "Classes/pages/GameShutdown.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerSearchPlayerAlert.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxSet.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/GxUserDefault.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayer.h"
#include "engine/platform/linux/GxDefaultsFile.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/network/GxHttpClient.h"
#include "tests/support/GxDirectorFixture.h"
#include "tests/support/GxPollUntil.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {

// For tests of the game: a director over the test window with the game's 960 x 640 design shown whole,
// the sample resource pack (res/) as the resource root, a writable folder of the test's own, fresh game
// singletons, and the areas connected as the game connects them; whatever touch locks a test
// leaves are released. Header only: only the game's and the application's tests link the game.
class GameFixture : public GxDirectorFixture {
protected:
    static std::string resourceRoot() { return std::string(GX_RES_DIR) + "/"; }

    void SetUp() override {
        GxDirectorFixture::SetUp();
        GxResourceRoot::setPath(resourceRoot());
        GxWritableFolder::setPath(m_temp.path() + "writable/");
        GxDefaultsFile::setPath("");
        GxUserDefault::purgeSharedUserDefault();
        GxFileUtils::purgeFileUtils();
        // Tables and stores an earlier test made read another root or hold another player.
        destroyAllConfigSingletons();
        attachView()->setDesignResolutionSize(960.0f, 640.0f, kResolutionShowAll);
        GameManage::connectAreas();
    }

    void TearDown() override {
        releaseGameObjects();
        // A client made on this test's scheduler (the mailbox asks as soon as the reminders start) would
        // deliver there for the tests after it.
        extension::GxHttpClient::destroyInstance();
        destroyAllConfigSingletons();
        while (CommonUtils::getTouchLockCount() > 0) {
            CommonUtils::unlockTouches();
        }
        GxDirectorFixture::TearDown();
        GxUserDefault::purgeSharedUserDefault();
        GxFileUtils::purgeFileUtils();
    }

    std::string writable() const { return GxWritableFolder::getPath(); }

    // The pixel of the 64 x 64 test frame that shows a design point (960 x 640 shown whole, on a
    // whole-pixel viewport).
    static int pixelX(float x) { return static_cast<int>(x * kGxGLTestWidth / 960.0f); }
    static int pixelY(float y) {
        return static_cast<int>((kGxGLTestHeight - 640.0f * kGxGLTestWidth / 960.0f) / 2.0f +
                                y * kGxGLTestWidth / 960.0f);
    }

    // The children of parent of class T, in order.
    template <class T>
    static std::vector<T*> childrenOf(GxNode* parent) {
        std::vector<T*> found;
        GxArray* children = parent->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            if (auto* typed = dynamic_cast<T*>(children->objectAtIndex(i))) {
                found.push_back(typed);
            }
        }
        return found;
    }

    // The texts of the toasts on the current page, oldest first.
    static std::vector<std::string> toasts() {
        std::vector<std::string> texts;
        for (CLayerSearchPlayerAlert* toast :
             childrenOf<CLayerSearchPlayerAlert>(WindowManager::getInstance()->getCurrentSceneNode())) {
            texts.push_back(toast->getMessage());
        }
        return texts;
    }

    // Scheduler time, in steps of at most a frame.
    void step(float seconds) {
        director()->getScheduler()->update(0.0f);
        while (seconds > 1e-6f) {
            const float dt = seconds < 1.0f / 30.0f ? seconds : 1.0f / 30.0f;
            director()->getScheduler()->update(dt);
            seconds -= dt;
        }
    }

    // Every label under node, depth first.
    static std::vector<GxLabelTTF*> labelsUnder(GxNode* node) {
        std::vector<GxLabelTTF*> found;
        for (auto* child : GxArrayOf<GxNode>(node->getChildren())) {
            if (auto* label = dynamic_cast<GxLabelTTF*>(child)) {
                found.push_back(label);
            }
            for (GxLabelTTF* deeper : labelsUnder(child)) {
                found.push_back(deeper);
            }
        }
        return found;
    }
    // The first label under node showing text, or null.
    static GxLabelTTF* labelShowing(GxNode* node, const std::string& text) {
        for (GxLabelTTF* label : labelsUnder(node)) {
            if (text == label->getString()) {
                return label;
            }
        }
        return nullptr;
    }
    // Whether the sprite draws the picture of that name (a frame of a sheet or a whole image).
    static bool shows(GxSprite* sprite, const std::string& picture) {
        return sprite && sprite->getTexture() == GxSprite::create(picture.c_str())->getTexture();
    }

    // Refreshes until done holds, for work that the preloader's threads do in real time; false when a
    // generous real-time bound passes first.
    bool refreshUntil(const std::function<bool()>& done) {
        return gxPollUntil(done, [this] { refresh(); });
    }

    // Offers one touch straight through the director's dispatcher to a layer registered before all
    // others; answers whether the layer was offered it (touches are held while any lock is).
    bool offerTouch() {
        struct CountingLayer : GxLayer {
            bool touchBegan(GxTouch*, GxEvent*) override {
                ++began;
                return true;
            }
            int began = 0;
        };
        auto* layer = new CountingLayer();
        GxTouchDispatcher* dispatcher = director()->getTouchDispatcher();
        dispatcher->addTargetedDelegate(layer, INT_MIN, true);
        auto* touch = new GxTouch();
        GxSet touches;
        touches.addObject(touch);
        dispatcher->touchesBegan(&touches, nullptr);
        const bool offered = layer->began > 0;
        dispatcher->removeDelegate(layer);
        touch->release();
        layer->release();
        return offered;
    }

    GxTempDir m_temp;
};

}  // namespace gx::test
