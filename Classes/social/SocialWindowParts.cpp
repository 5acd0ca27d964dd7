#include "Classes/social/SocialWindowParts.h"

#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayer.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

const gx::GxSize kCloseSize(70.0f, 70.0f);
constexpr float kRowTextSize = 28.0f;

}  // namespace

gx::GxLabelTTF* SocialWindowParts::addText(gx::GxNode* parent, const std::string& text, const char* font,
                                           float size, const gx::GxSize& box, gx::GxTextAlignment alignment,
                                           const gx::gxColor3B& colour, const gx::GxPoint& position) {
    return DialogParts::addText(parent, text, size, box, alignment, colour, position, 0, font);
}

gx::GxLabelTTF* SocialWindowParts::addShadowed(gx::GxNode* parent, const std::string& text, const char* font,
                                               float size, const gx::GxSize& box,
                                               gx::GxTextAlignment alignment, const gx::gxColor3B& colour,
                                               const gx::GxPoint& position, const gx::GxPoint& shadow) {
    addText(parent, text, font, size, box, alignment, kBlack, shadow);
    return addText(parent, text, font, size, box, alignment, colour, position);
}

gx::GxLabelTTF* SocialWindowParts::addNameLine(gx::GxNode* parent, const std::string& text, float size,
                                               const gx::GxPoint& shadow) {
    gx::GxLabelTTF* label = nullptr;
    for (const auto& [colour, y] : {std::pair{kBlack, shadow.y}, std::pair{kWhite, shadow.y + 2.0f}}) {
        label = gx::GxLabelTTF::create(text.c_str(), kListFont, size);
        label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
        label->setColor(colour);
        label->setPosition(gx::GxPoint(shadow.x, y));
        parent->addChild(label);
    }
    return label;
}

int SocialWindowParts::buttonPriority(int windowPriority) {
    return CommonUtils::priorityBefore(windowPriority, kButtonsBefore);
}

void SocialWindowParts::makeModal(gx::GxLayer* window, int touchPriority) {
    PopupPanel::addDim(window);
    DialogParts::makeModal(window, touchPriority);
}

gx::extension::GxControlButton* SocialWindowParts::addCloseButton(gx::GxNode* parent,
                                                                  const gx::GxPoint& position,
                                                                  int windowPriority, gx::GxObject* target,
                                                                  gx::GxControlSelector action) {
    return DialogParts::addButton(parent, "xin_zhan_dou_guan_bi_an.png", "xin_zhan_dou_guan_bi_an_down.png",
                                  kCloseSize, position, buttonPriority(windowPriority), target, action);
}

gx::GxLabelTTF* SocialWindowParts::addTitleBand(gx::GxNode* parent, const std::string& title,
                                                const gx::GxPoint& centre, float leftFlourishX,
                                                float rightFlourishX, float shadowDrop) {
    CommonUtils::addStretched(parent, "hao_you_lei_hong_chang.png", gx::GxPoint(150.0f, 10.0f),
                              gx::GxSize(697.0f, 57.0f), centre);
    for (const auto& [picture, x] : {std::pair{"hao_you_lei_hua_2.png", leftFlourishX},
                                     std::pair{"hao_you_lei_hua_1.png", rightFlourishX}}) {
        gx::GxSprite* flourish = gx::GxSprite::create(picture);
        flourish->setPosition(gx::GxPoint(x, centre.y));
        parent->addChild(flourish);
    }
    return addShadowed(parent, title, kListFont, 32.0f, gx::GxSize(250.0f, 28.0f), gx::kGxTextAlignmentCenter,
                       kTitleColour, centre, gx::GxPoint(centre.x, centre.y - shadowDrop));
}

void SocialWindowParts::addHead(gx::GxNode* parent, int avatarId, const gx::GxPoint& position) {
    const std::string head = intToString(avatarId) + "_head.png";
    gx::GxFileUtils* files = gx::GxFileUtils::sharedFileUtils();
    // A head the pack lacks leaves the backing bare rather than showing the white stand-in.
    const bool hasHead = gx::GxSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(head.c_str()) ||
                         files->isFileExist(files->fullPathForFilename(head));
    for (const std::string& picture :
         {std::string("hao_you_lei_tou_xiang_1.png"), head, std::string("hao_you_lei_tou_xiang.png")}) {
        if (picture == head && !hasHead) {
            continue;
        }
        gx::GxSprite* sprite = gx::GxSprite::create(picture.c_str());
        sprite->setPosition(position);
        parent->addChild(sprite);
    }
}

gx::GxNode* SocialWindowParts::makePlayerRow(const OtherPlayerInfo& player, RowLayout layout) {
    gx::GxNode* row = gx::GxNode::create();
    row->setContentSize(gx::GxSize(kRowWidth, kRowHeight));
    if (auto* background = CommonUtils::addStretched(row, "xuan_guan_bei_jing.png", gx::GxPoint(46.0f, 47.5f),
                                                     gx::GxSize(692.0f, 108.0f), gx::GxPoint(0.0f, 2.0f))) {
        background->setAnchorPoint(gx::GxPointZero);
    }
    addHead(row, player.getAvatarId(), gx::GxPoint(64.0f, 54.0f));
    const bool stranger = layout == kStrangerRow;
    CommonUtils::addStretched(row, "ji_ce_pei_zhi_huang_qu.png", gx::GxPoint(30.0f, 10.0f),
                              gx::GxSize(stranger ? 283.0f : 273.0f, 46.0f),
                              gx::GxPoint(stranger ? 291.5f : 286.5f, 72.0f));
    if (gx::GxSprite* badge = gx::GxSprite::create("hao_you_lei_deng_ji.png")) {
        badge->setPosition(gx::GxPoint(157.0f, 72.0f));
        row->addChild(badge);
    }
    const gx::GxSize shortBox(85.0f, 40.0f);
    addText(row, "战力：", kListFont, kRowTextSize, shortBox, gx::kGxTextAlignmentCenter, kCaptionColour,
            gx::GxPoint(170.0f, 30.0f));
    if (stranger) {
        addNameLine(row, player.getName(), kRowTextSize, gx::GxPoint(193.0f, 71.0f));
    } else {
        addShadowed(row, player.getName(), kListFont, kRowTextSize, gx::GxSize(220.0f, 40.0f),
                    gx::kGxTextAlignmentLeft, kWhite, gx::GxPoint(303.0f, 72.0f), gx::GxPoint(303.0f, 70.0f));
    }
    addText(row, intToString(player.getLevel()), kListFont, kRowTextSize, shortBox,
            gx::kGxTextAlignmentCenter, kWhite, gx::GxPoint(157.0f, 72.0f));
    addText(row, intToString(player.getBattlePower()), kListFont, kRowTextSize, gx::GxSize(150.0f, 40.0f),
            gx::kGxTextAlignmentLeft, kValueColour, gx::GxPoint(280.0f, 30.0f));
    addText(row, "上次登陆" + player.getLastOnlineText(), kListFont, kRowTextSize, gx::GxSize(230.0f, 40.0f),
            gx::kGxTextAlignmentRight, kLastLoginColour, gx::GxPoint(560.0f, 30.0f));
    return row;
}

void SocialWindowParts::addMailBackground(gx::GxNode* parent, bool isNew, const gx::GxPoint& position) {
    if (auto* background =
            CommonUtils::addStretched(parent, isNew ? "you_xiang_bei_jing_1.png" : "xuan_guan_bei_jing.png",
                                      gx::GxPoint(46.0f, 47.5f), gx::GxSize(692.0f, 108.0f), position)) {
        background->setAnchorPoint(gx::GxPointZero);
    }
}

void SocialWindowParts::addMailPlate(gx::GxNode* parent, const gx::GxPoint& position) {
    CommonUtils::addStretched(parent, "you_xiang_bei_hong.png", gx::GxPoint(30.0f, 3.0f),
                              gx::GxSize(263.0f, 45.0f), position);
}

std::string SocialWindowParts::previewOf(const std::string& body) {
    std::vector<std::string> characters;
    str_to_char_utf8(body.c_str(), characters, 0);
    if (characters.size() <= static_cast<size_t>(kPreviewCharacters)) {
        return characters.empty() ? std::string() : body;
    }
    std::string preview;
    for (size_t i = 0; i < static_cast<size_t>(kPreviewCharacters); ++i) {
        preview += characters[i];
    }
    return preview + "...";
}

gx::GxLabelTTF* SocialWindowParts::addPreview(gx::GxNode* parent, const std::string& body,
                                              const gx::GxPoint& position) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(previewOf(body).c_str(), kListFont, kRowTextSize);
    label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    label->setColor(kCaptionColour);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}
