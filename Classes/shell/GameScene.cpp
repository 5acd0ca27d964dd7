/*
 * Holds the current page inside a content node and the pop-ups beside it, so either can be cleared
 * without touching the other. A pop-up with an owner is also listed with its dismiss callback.
 * That list is pruned only when a pop-up is added and when removePopups ends, so in between it may
 * name pop-ups that have already left. The scene is a keypad delegate from onEnter to onExit.
 */
#include "Classes/shell/GameScene.h"

#include <algorithm>

#include "Classes/shell/ResourceManager.h"
#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/input/GxKeypadDispatcher.h"

namespace {

GameScene* s_instance = nullptr;

}  // namespace

GameScene* GameScene::getInstance() {
    if (!s_instance) {
        s_instance = new GameScene();
        s_instance->init();
    }
    return s_instance;
}

void GameScene::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
}

GameScene::~GameScene() {
    if (m_content) {
        m_content->release();
    }
}

bool GameScene::init() {
    if (!GxScene::init()) {
        return false;
    }
    m_content = gx::GxNode::create();
    // The scene's own reference, given back in the destructor; it keeps m_content valid whatever
    // happens to the child list.
    m_content->retain();
    addChild(m_content);
    return true;
}

void GameScene::onEnter() {
    GxScene::onEnter();
    gx::GxDirector::sharedDirector()->getKeypadDispatcher()->addDelegate(this);
}

void GameScene::onExit() {
    // The one scene leaves the stage only as the director ends, before it purges the caches that the
    // preloader's workers use.
    ResourceManager::stopLoading();
    gx::GxDirector::sharedDirector()->getKeypadDispatcher()->removeDelegate(this);
    GxScene::onExit();
}

void GameScene::setContent(gx::GxNode* node) {
    clearContent();
    if (node) {
        m_content->addChild(node);
    }
}

void GameScene::clearContent() {
    m_content->removeAllChildrenWithCleanup(true);
}

void GameScene::addPopup(gx::GxNode* popup, int zOrder, std::function<void()> dismiss) {
    if (!popup) {
        return;
    }
    forgetRemovedPopups();
    addChild(popup, zOrder);
    m_ownedPopups.push_back(OwnedPopup{popup, std::move(dismiss)});
}

void GameScene::removePopups() {
    // Collected first: removals, and what owners do when dismissing, change the children.
    std::vector<gx::GxRetainRef> popups;
    if (gx::GxArray* children = getChildren()) {
        for (gx::GxObject* child : *children) {
            if (child != m_content) {
                popups.emplace_back(child);
            }
        }
    }
    // Each held reference keeps its pop-up alive while dismiss callbacks run, so its parent can
    // still be asked for after an owner has let go of it.
    for (const gx::GxRetainRef& held : popups) {
        auto* popup = static_cast<gx::GxNode*>(held.get());
        // An owner may have taken it down along with its own.
        if (popup->getParent() != this) {
            continue;
        }
        auto owned = std::find_if(m_ownedPopups.begin(), m_ownedPopups.end(),
                                  [popup](const OwnedPopup& entry) { return entry.popup.get() == popup; });
        if (owned != m_ownedPopups.end()) {
            // Moved out and erased before the call: dismiss may add pop-ups or call back into this
            // scene, which would invalidate the iterator.
            const std::function<void()> dismiss = std::move(owned->dismiss);
            m_ownedPopups.erase(owned);
            if (dismiss) {
                dismiss();
            }
        }
        // Covers pop-ups without an owner, those with an empty callback, and those whose owner
        // left them in place.
        if (popup->getParent() == this) {
            removeChild(popup, true);
        }
    }
    forgetRemovedPopups();
}

void GameScene::forgetRemovedPopups() {
    // The list's reference keeps a departed pop-up's memory valid, so reading its parent is sound;
    // erasing the entry drops that reference.
    m_ownedPopups.erase(std::remove_if(m_ownedPopups.begin(), m_ownedPopups.end(),
                                       [this](const OwnedPopup& entry) {
                                           return static_cast<gx::GxNode*>(entry.popup.get())->getParent() !=
                                                  this;
                                       }),
                        m_ownedPopups.end());
}

void GameScene::quitGame() {
    gx::GxDirector::sharedDirector()->end();
}
