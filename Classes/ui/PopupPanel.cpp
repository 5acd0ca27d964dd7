/*
 * Draws the common parts of a popup into a parent node that the caller supplies. The methods keep
 * no state and only make or add children, so the order of calls is the drawing order: addDim has
 * to come before addPanel, or the dim would cover the panel. addPanel stretches its frame through
 * insetFrame, sets the header pictures and the title on one line, fits the message in the room
 * below and hands both labels back.
 */
#include "Classes/ui/PopupPanel.h"

#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

// Alpha 204 of 255 is 80 per cent, so a fifth of the picture behind still shows.
constexpr gx::gxColor4B kDim{0, 0, 0, 204};
constexpr float kDesignWidth = 960.0f;
constexpr float kDesignHeight = 640.0f;

constexpr const char* kFrame = "wu_jiang_xin_zhong_bei_1.png";
constexpr float kFrameWidth = 510.0f;
constexpr float kFrameHeight = 300.0f;
constexpr float kFrameCorner = 22.0f;
// Measured from the visible area's top down to the frame's centre: at 300 high the frame spans 147
// to 447 below the top.
constexpr float kFrameBelowTop = 297.0f;

constexpr const char* kHeader = "wu_jiang_xin_zhong_bei_2.png";
constexpr const char* kLeftFlourish = "wu_jiang_xin_xiao_hua_wen.png";
constexpr const char* kRightFlourish = "wu_jiang_xin_xiao_hua_wen_1.png";
// The panel's texts are centred on this x, a little right of the middle, as its pictures are.
constexpr float kTextX = 485.5f;
constexpr float kHeaderBelowTop = 202.5f;
constexpr float kLeftFlourishX = 375.5f;
// The flourishes stand 110 to either side of kTextX (485.5 - 110 = 375.5, 485.5 + 110 = 595.5), so
// the three values have to move together.
constexpr float kRightFlourishX = 595.5f;
constexpr float kMessageBelowTop = 282.5f;
// The message's height at most: centred where it is, it then stays below the header band's lower edge
// (230.5 below the top) and above the buttons' row.
constexpr float kMessageRoom = 104.0f;

constexpr float kTitleSize = 30.0f;
constexpr float kTitleWidth = 150.0f;
constexpr gx::gxColor3B kTitleColour{252, 208, 35};
constexpr float kMessageSize = 28.0f;
constexpr float kMessageMargin = 50.0f;
constexpr gx::gxColor3B kMessageColour{252, 195, 132};

void addPicture(gx::GxNode* parent, const char* name, float x, float y) {
    gx::GxSprite* picture = gx::GxSprite::create(name);
    picture->setPosition(gx::GxPoint(x, y));
    parent->addChild(picture);
}

}  // namespace

// The cap insets are the middle part that stretches, measured in the picture's own size, which is
// why the original size is read before the new one is set. With an inset of 22, a 60 x 60 picture
// has a middle of 60 - 44 = 16 each way. The picture must be larger than twice the inset in both
// directions, or no middle is left.
gx::extension::GxScale9Sprite* PopupPanel::insetFrame(const char* picture, float inset,
                                                      const gx::GxSize& size) {
    gx::extension::GxScale9Sprite* frame = gx::extension::GxScale9Sprite::create(picture);
    const gx::GxSize original = frame->getOriginalSize();
    frame->setCapInsets(
        gx::GxRect(inset, inset, original.width - 2.0f * inset, original.height - 2.0f * inset));
    frame->setContentSize(size);
    return frame;
}

void PopupPanel::addDim(gx::GxNode* parent) {
    parent->addChild(gx::GxLayerColor::create(kDim, kDesignWidth, kDesignHeight));
}

PopupPanel::Labels PopupPanel::addPanel(gx::GxNode* parent, const std::string& title,
                                        const std::string& message) {
    const gx::GxSize visible = gx::GxDirector::sharedDirector()->getVisibleSize();
    gx::extension::GxScale9Sprite* frame =
        insetFrame(kFrame, kFrameCorner, gx::GxSize(kFrameWidth, kFrameHeight));
    // y grows upwards, so distances below the top are subtracted: at a visible height of 640 the
    // frame's centre is at 343.
    frame->setPosition(gx::GxPoint(visible.width / 2.0f, visible.height - kFrameBelowTop));
    parent->addChild(frame);

    const float headerY = visible.height - kHeaderBelowTop;
    addPicture(parent, kHeader, kTextX, headerY);
    addPicture(parent, kLeftFlourish, kLeftFlourishX, headerY);
    addPicture(parent, kRightFlourish, kRightFlourishX, headerY);

    Labels labels{
        CommonUtils::centredLabel(title, kTitleSize, kTitleWidth, kTitleColour),
        CommonUtils::centredLabel(message, kMessageSize, kFrameWidth - kMessageMargin, kMessageColour)};
    labels.title->setPosition(gx::GxPoint(kTextX, headerY));
    parent->addChild(labels.title);
    labels.message->setPosition(gx::GxPoint(kTextX, visible.height - kMessageBelowTop));
    // A long message (a failed request's address, say) is made smaller rather than drawn over the title
    // and the buttons.
    const float height = labels.message->getContentSize().height;
    // A message 130 high gets 104 / 130 = 0.8, in width as well as height; one that fits keeps its
    // full size.
    if (height > kMessageRoom) {
        labels.message->setScale(kMessageRoom / height);
    }
    parent->addChild(labels.message);
    return labels;
}
