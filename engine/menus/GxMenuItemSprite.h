#pragma once

#include "engine/menus/GxMenuItem.h"

namespace gx {

// A menu item shown by up to three images, each a child of the item: the normal one (required), one
// shown while selected and one shown while disabled (both optional). The item takes its size from the
// normal image; its colour and opacity cascade into the images.
class GxMenuItemSprite : public GxMenuItem {
public:
    static GxMenuItemSprite* create(GxNode* normalImage, GxNode* selectedImage, GxNode* disabledImage,
                                    GxObject* listener, GxMenuSelector callback);
    static GxMenuItemSprite* create(GxNode* normalImage, GxNode* selectedImage, GxObject* listener,
                                    GxMenuSelector callback);

    void selected() override;
    void unselected() override;
    // A change shows the images of the new state.
    void setEnabled(bool enabled) override;

    virtual GxNode* getNormalImage() const;
    // The content size becomes the new image's.
    virtual void setNormalImage(GxNode* image);
    virtual GxNode* getSelectedImage() const;
    // The normal image cannot be the selected one too: it is ignored here.
    virtual void setSelectedImage(GxNode* image);
    virtual GxNode* getDisabledImage() const;
    // The normal image cannot be the disabled one too: it is ignored here.
    virtual void setDisabledImage(GxNode* image);
    // Enabled: the normal image. Disabled: the disabled image, or the normal one when there is none.
    virtual void updateImagesVisibility();

    // An image removed by other means leaves its slot empty.
    using GxMenuItem::removeChild;
    void removeChild(GxNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // False without a normal image, or when it cannot become a child of the item (it has a parent). A
    // selected or disabled image that cannot is left out, with addChild's log line.
    bool initWithNormalSprite(GxNode* normalImage, GxNode* selectedImage, GxNode* disabledImage,
                              GxObject* listener, GxMenuSelector callback);

private:
    // Puts image in the slot as a child under tag, removing (with clean-up) what the slot held. False,
    // with the slot unchanged, when the image cannot be added (it has a parent already).
    bool replaceImage(GxNode*& slot, GxNode* image, int tag);
    void forgetImage(GxNode* child);

    GxNode* m_normalImage = nullptr;  // each a child, held through the child list
    GxNode* m_selectedImage = nullptr;
    GxNode* m_disabledImage = nullptr;
};

}  // namespace gx
