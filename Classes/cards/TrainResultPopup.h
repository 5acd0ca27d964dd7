#pragma once

#include <string>

#include "engine/base/GxInteger.h"
#include "engine/nodes/GxLayer.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/textures/GxTexture2D.h"

class CGeneral;
class CItem;

namespace gx {
class GxLabelTTF;
class GxSprite;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// The frame the training page's modal result popups share: a dim over the page, a panel that pops in at
// 0.08 s, a title with its light and turning flash from 0.28 s (one turn every 8 s, for as long as the
// popup is open) and a close button; the popup's own content goes on the panel. A window of the current
// page (WindowManager::pushWindow, a gx::GxInteger of the general id as the argument); while open it
// takes every touch below it.
//
// The step that opens one holds a touch lock, which it hands over (handOverTouchLock) just before the
// push: the popup made next gives that lock back when it enters, once. A popup made otherwise (rebuilt
// after a page switch, pushed by anyone else) frees nobody's lock. Main thread only.
class TrainResultPopup : public gx::GxLayer {
public:
    // The caller holds one touch lock for the popup made next.
    static void handOverTouchLock();

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    // The close button: the window closes with no result.
    void onClose(gx::GxObject* sender, unsigned int controlEvent);
    void popIn();
    void showTitle();

    int getGeneralId() const { return m_generalId; }
    gx::GxNode* getContent() const { return m_content; }
    gx::GxLayerColor* getDim() const { return m_dim; }
    gx::GxSprite* getTitle() const { return m_title; }
    gx::GxSprite* getLight() const { return m_light; }
    gx::GxSprite* getFlash() const { return m_flash; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }

protected:
    // The window factory's body: null for an argument that is no gx::GxInteger, or a general the tables
    // lack. A lock handed over for it is given back at once when none is made.
    template <class Popup>
    static gx::GxLayer* make(gx::GxObject* args, int touchPriority) {
        const bool lockHandedOver = claimHandedOverLock();
        auto* id = dynamic_cast<gx::GxInteger*>(args);
        gx::GxLayer* made = nullptr;
        if (id) {
            auto* popup = new Popup();
            made = gx::gxAutoreleaseIfInit(popup,
                                           popup->initFrame(id->getValue(), touchPriority, lockHandedOver));
        }
        if (!made) {
            returnLock(lockHandedOver);
        }
        return made;
    }

    // The title picture and its height on the panel.
    virtual const char* titlePicture() const = 0;
    virtual float titleY() const = 0;
    // The popup's own content on the panel's node, for the general and his card.
    virtual void buildContent(gx::GxNode* content, const CGeneral& general, const CItem& card) = 0;

    // The general's icon (framed by his star when useOwnedStar) and name at the top of the content.
    static void addIconAndName(gx::GxNode* content, const CItem& card, bool useOwnedStar);

    // A label of the popup's font in a box of size at the position on parent.
    static gx::GxLabelTTF* addBoxedLabel(gx::GxNode* parent, const std::string& text, float fontSize,
                                         const gx::GxSize& box, const gx::gxColor3B& colour,
                                         const gx::GxPoint& position,
                                         gx::GxTextAlignment alignment = gx::kGxTextAlignmentLeft);

private:
    static bool claimHandedOverLock();
    static void returnLock(bool held);
    bool initFrame(int generalId, int touchPriority, bool lockHandedOver);

    int m_touchPriority = 0;
    int m_generalId = 0;
    gx::GxLayerColor* m_dim = nullptr;
    gx::GxSprite* m_title = nullptr;
    gx::GxSprite* m_light = nullptr;
    gx::GxSprite* m_flash = nullptr;
    gx::GxNode* m_content = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
    bool m_lockHeld = false;
    bool m_started = false;
    bool m_registered = false;
};
