#pragma once

#include <string>

#include "engine/nodes/GxNodeRGBA.h"

class CItem;

namespace gx {
class GxSprite;
}

// An item's icon as every screen draws it, untouchable: the background plate, the icon and the frame whose
// artwork tells the quality, centred on the node's origin. Fragments of a general show the icon cut to the
// fragment silhouette on their own plate and frame, counsellor cards their own frame. An id the item table
// lacks shows the plate and the frame of quality 0 around an empty icon. The picture rules live here for
// the other item avatars too. Main thread only.
class BaseItemAvatar : public gx::GxNodeRGBA {
public:
    static BaseItemAvatar* create(int itemId);
    bool initWithItem(int itemId);

    int getItemId() const { return m_itemId; }

    // The item's quality frame picture at that quality ("wu_pin_bian_kuang_<q>.png", or the fragment's and
    // counsellor card's own).
    static std::string frameName(const CItem* item, int quality);
    // The item's icon picture; an empty sprite for null.
    static gx::GxSprite* createIcon(const CItem* item);
    // The item's quality: its rarity (equipment answers its own); 0 for null.
    static int qualityOf(const CItem* item);
    // Adds the plate, the icon and the frame of that quality to the node (whose content size becomes the
    // plate's), in this order, the frame at z 2; answers the frame.
    static gx::GxSprite* addPicture(gx::GxNode* node, const CItem* item, int quality);
    // The icon cut to the fragment silhouette, turned and scaled as the fragment plate shows it.
    static gx::GxSprite* buildFragmentIcon(const CItem& item);

private:
    int m_itemId = 0;
};
