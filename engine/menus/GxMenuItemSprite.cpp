/*
 * A menu item drawn by up to three child nodes, of which the visible one follows the selected and
 * enabled state. The setters pass through replaceImage, which swaps the child, and then
 * updateImagesVisibility, which picks the one to show. The slots are plain pointers to children,
 * so the removal overrides empty them before the children go.
 */
#include "engine/menus/GxMenuItemSprite.h"

#include "engine/base/GxLog.h"

namespace gx {

namespace {

// Child tags given to the images when they are added, one for each slot.
enum : int {
    kNormalTag = 1,
    kSelectedTag = 2,
    kDisabledTag = 3,
};

// Accepts null because the selected and disabled images are optional.
void show(GxNode* image, bool visible) {
    if (image) {
        image->setVisible(visible);
    }
}

}  // namespace

GxMenuItemSprite* GxMenuItemSprite::create(GxNode* normalImage, GxNode* selectedImage, GxNode* disabledImage,
                                           GxObject* listener, GxMenuSelector callback) {
    auto* item = new GxMenuItemSprite();
    return gxAutoreleaseIfInit(
        item, item->initWithNormalSprite(normalImage, selectedImage, disabledImage, listener, callback));
}

GxMenuItemSprite* GxMenuItemSprite::create(GxNode* normalImage, GxNode* selectedImage, GxObject* listener,
                                           GxMenuSelector callback) {
    return create(normalImage, selectedImage, nullptr, listener, callback);
}

bool GxMenuItemSprite::initWithNormalSprite(GxNode* normalImage, GxNode* selectedImage, GxNode* disabledImage,
                                            GxObject* listener, GxMenuSelector callback) {
    // The item's size comes from its normal image: without one it would have nothing to be touched on.
    if (!normalImage) {
        GxLog("GxMenuItemSprite: an item needs a normal image");
        return false;
    }
    if (!initWithTarget(listener, callback)) {
        return false;
    }
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    // The setter returns nothing, so a normal image that could not be added shows up only as a
    // slot that was not filled.
    if (m_normalImage != normalImage) {
        return false;
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void GxMenuItemSprite::selected() {
    GxMenuItem::selected();
    // The flag above is still updated when the normal image has been removed; just the drawing is
    // skipped.
    if (!m_normalImage) {
        return;
    }
    show(m_disabledImage, false);
    if (m_selectedImage) {
        m_normalImage->setVisible(false);
        m_selectedImage->setVisible(true);
    } else {
        // With no selected image the normal one stays, so the item does not vanish under the
        // finger.
        m_normalImage->setVisible(true);
    }
}

void GxMenuItemSprite::unselected() {
    GxMenuItem::unselected();
    if (!m_normalImage) {
        return;
    }
    m_normalImage->setVisible(true);
    show(m_selectedImage, false);
    show(m_disabledImage, false);
}

void GxMenuItemSprite::setEnabled(bool enabled) {
    if (enabled == isEnabled()) {
        return;
    }
    // The flag has to change first, because updateImagesVisibility reads it back through
    // isEnabled.
    GxMenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

GxNode* GxMenuItemSprite::getNormalImage() const {
    return m_normalImage;
}

void GxMenuItemSprite::setNormalImage(GxNode* image) {
    if (!image) {
        GxLog("GxMenuItemSprite::setNormalImage: an item needs a normal image");
        return;
    }
    if (image == m_normalImage) {
        return;
    }
    if (replaceImage(m_normalImage, image, kNormalTag)) {
        // The normal image alone sets the size, and with it the area a menu tests for touches; the
        // other two images leave it as it is.
        setContentSize(image->getContentSize());
        updateImagesVisibility();
    }
}

GxNode* GxMenuItemSprite::getSelectedImage() const {
    return m_selectedImage;
}

void GxMenuItemSprite::setSelectedImage(GxNode* image) {
    // One node cannot serve both slots: showing one state hides the other's image, which would be
    // the same node.
    if (image == m_normalImage) {
        return;
    }
    if (replaceImage(m_selectedImage, image, kSelectedTag)) {
        updateImagesVisibility();
    }
}

GxNode* GxMenuItemSprite::getDisabledImage() const {
    return m_disabledImage;
}

void GxMenuItemSprite::setDisabledImage(GxNode* image) {
    if (image == m_normalImage) {
        return;
    }
    if (replaceImage(m_disabledImage, image, kDisabledTag)) {
        updateImagesVisibility();
    }
}

// Chooses by the enabled flag alone and hides the selected image in every branch, so an image
// replaced during a press shows the unpressed look until selected() runs again.
void GxMenuItemSprite::updateImagesVisibility() {
    if (isEnabled()) {
        show(m_normalImage, true);
        show(m_selectedImage, false);
        show(m_disabledImage, false);
    } else if (m_disabledImage) {
        show(m_normalImage, false);
        show(m_selectedImage, false);
        m_disabledImage->setVisible(true);
    } else {
        // A disabled item without a disabled image keeps showing its normal one.
        show(m_normalImage, true);
        show(m_selectedImage, false);
    }
}

void GxMenuItemSprite::removeChild(GxNode* child, bool cleanup) {
    // Done before the base call, which may free the child and leave the slot dangling.
    forgetImage(child);
    GxMenuItem::removeChild(child, cleanup);
}

void GxMenuItemSprite::removeAllChildrenWithCleanup(bool cleanup) {
    m_normalImage = m_selectedImage = m_disabledImage = nullptr;
    GxMenuItem::removeAllChildrenWithCleanup(cleanup);
}

// Answers true only when the slot changed, which tells the setters whether to refresh. The new
// image is attached before the old one is removed, so a failed addChild leaves the old image in
// place.
bool GxMenuItemSprite::replaceImage(GxNode*& slot, GxNode* image, int tag) {
    // Setting the image the slot already holds keeps it where it is.
    if (image == slot) {
        return false;
    }
    if (image) {
        addChild(image, 0, tag);
        // The parent shows whether addChild took the image.
        if (image->getParent() != this) {
            return false;
        }
        // Puts the image's lower left corner on the item's origin, so that the normal image covers
        // the content box exactly.
        image->setAnchorPoint(GxPointZero);
    }
    // The local copy is needed because removeChild calls forgetImage, which nulls this same slot;
    // the new image is stored only after that.
    if (GxNode* old = slot) {
        removeChild(old, true);
    }
    slot = image;
    return true;
}

void GxMenuItemSprite::forgetImage(GxNode* child) {
    // Goes over pointers to the members so that the slots themselves can be cleared. A child that
    // is no image matches none of them.
    for (GxNode** slot : {&m_normalImage, &m_selectedImage, &m_disabledImage}) {
        if (*slot == child) {
            *slot = nullptr;
        }
    }
}

}  // namespace gx
