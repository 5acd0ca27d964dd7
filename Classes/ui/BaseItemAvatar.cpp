/*
 * Composes an item's picture from layered sprites: a plate, the icon and a frame chosen by type
 * and quality. An avatar looks its item up once and hands itself to the same static helper that
 * other nodes can use. Fragments take a branch of their own, where the icon is first cut to shape
 * in an off-screen texture.
 */
#include "Classes/ui/BaseItemAvatar.h"

#include <cmath>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ItemTable.h"
#include "engine/gl/GxBlendFactors.h"
#include "engine/rendertexture/GxRenderTexture.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr const char* kPlate = "tan_suo_fang_wu_bei_1.png";
constexpr const char* kFragmentPlate = "tan_suo_fang_wu_bei_2.png";
constexpr const char* kFragmentSilhouette = "tan_suo_fang_sui_zi_bai.png";
// General cards' icons are drawn larger than the plate.
constexpr float kGeneralCardIconScale = 0.742857f;

}  // namespace

BaseItemAvatar* BaseItemAvatar::create(int itemId) {
    auto* avatar = new BaseItemAvatar();
    return gx::gxAutoreleaseIfInit(avatar, avatar->initWithItem(itemId));
}

bool BaseItemAvatar::initWithItem(int itemId) {
    if (!GxNodeRGBA::init()) {
        return false;
    }
    m_itemId = itemId;
    const CItem* item = ItemTable::getInstance()->find(itemId);
    addPicture(this, item, qualityOf(item));
    return true;
}

// Type picks the prefix and quality the number: a fragment at quality 3 gives
// "tan_suo_fang_sui_3.png". A null item counts as type -1.
std::string BaseItemAvatar::frameName(const CItem* item, int quality) {
    const int type = item ? item->getType() : -1;
    const char* prefix = type == kItemTypeFragment         ? "tan_suo_fang_sui_"
                         : type == kItemTypeCounsellorCard ? "tan_suo_fang_jun_"
                                                           : "wu_pin_bian_kuang_";
    return prefix + intToString(quality) + ".png";
}

// Null still gives a sprite, so addPicture can scale and add the result without a check.
gx::GxSprite* BaseItemAvatar::createIcon(const CItem* item) {
    return item ? gx::GxSprite::create((item->getImage() + "_icon.png").c_str()) : gx::GxSprite::create();
}

int BaseItemAvatar::qualityOf(const CItem* item) {
    return item ? item->getRarity() : 0;
}

gx::GxSprite* BaseItemAvatar::addPicture(gx::GxNode* node, const CItem* item, int quality) {
    // Made for fragments too, though not added for them: its size becomes the node's whichever
    // plate shows.
    gx::GxSprite* plate = gx::GxSprite::create(kPlate);
    node->setContentSize(plate->getContentSize());
    if (item && item->getType() == kItemTypeFragment) {
        gx::GxSprite* fragmentPlate = gx::GxSprite::create(kFragmentPlate);
        fragmentPlate->setScale(1.2f);
        node->addChild(fragmentPlate);
        node->addChild(buildFragmentIcon(*item));
    } else {
        node->addChild(plate);
        gx::GxSprite* icon = createIcon(item);
        if (item && item->getType() == kItemTypeGeneralCard) {
            icon->setScale(kGeneralCardIconScale);
        }
        node->addChild(icon);
    }
    gx::GxSprite* frame = gx::GxSprite::create(frameName(item, quality).c_str());
    // Above the plate and icon, which are added without a z of their own. The frame's quality is
    // the caller's and need not be the item's rarity.
    node->addChild(frame, 2);
    return frame;
}

gx::GxSprite* BaseItemAvatar::buildFragmentIcon(const CItem& item) {
    gx::GxSprite* silhouette = gx::GxSprite::create(kFragmentSilhouette);
    const gx::GxSize size = silhouette->getContentSize();
    // The canvas takes whole pixels: a silhouette of 100.5 x 90 gives 100 x 90, with both pictures
    // centred at (50, 45).
    const int width = static_cast<int>(std::floor(size.width));
    const int height = static_cast<int>(std::floor(size.height));
    gx::GxSprite* icon = createIcon(&item);
    gx::GxRenderTexture* canvas = gx::GxRenderTexture::create(width, height);
    if (!canvas) {
        // No texture to cut in: the plain icon rather than nothing.
        icon->setScale(0.8f);
        return icon;
    }
    const gx::GxPoint centre(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    silhouette->setPosition(centre);
    silhouette->setRotation(90.0f);
    // The icon keeps only what lies over the silhouette's opaque pixels.
    icon->setPosition(centre);
    // Each icon pixel is multiplied by the alpha already on the canvas, and the old colour under
    // it is dropped: alpha 1 keeps the pixel, 0.5 halves it, 0 clears it.
    icon->setBlendFunc(gx::gxBlendFunc{gx::kGxBlendDstAlpha, gx::kGxBlendZero});
    canvas->begin();
    // Has to be drawn before the icon, whose blending reads the alpha this leaves behind.
    silhouette->visit();
    icon->visit();
    canvas->end();

    gx::GxSprite* cut = gx::GxSprite::createWithTexture(canvas->getTexture());
    // Turns the finished cut as a whole, unlike the 90 degrees above, which turned the silhouette
    // alone. At 0.8, a canvas 100 wide shows 80 wide.
    cut->setRotation(180.0f);
    cut->setScale(0.8f);
    return cut;
}
