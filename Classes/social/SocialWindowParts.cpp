/*
 * Supplies the pieces that the social windows and their rows share: texts, shadows, heads, mail
 * backgrounds, previews, the title band and the close button. The add methods create nodes under a
 * parent, while the show methods update what a row already has, so that it can be reused for
 * another entry. addHead finishes through showHead, which showSender also uses after looking the
 * sender up in the player cache; the text previews all come from previewInto. What changes between
 * calls is kept in the caller's nodes, strings and MailBackground.
 */
#include "Classes/social/SocialWindowParts.h"

#include <cstdio>

#include "Classes/social/COtherPlayer.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayer.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

const gx::GxSize kCloseSize(70.0f, 70.0f);
// Below the z of every other part of a row.
constexpr int kBackgroundZ = -1;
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
                                               const gx::GxPoint& position, const gx::GxPoint& shadow,
                                               gx::GxLabelTTF** shadowLabel) {
    // The black copy is added first so that the coloured one, returned below, is drawn over it.
    gx::GxLabelTTF* black = addText(parent, text, font, size, box, alignment, kBlack, shadow);
    // A caller that will change the text later needs this pointer too, since the two labels are
    // independent. For fixed text, such as the title band's, it can be left null.
    if (shadowLabel) {
        *shadowLabel = black;
    }
    return addText(parent, text, font, size, box, alignment, colour, position);
}

gx::GxLabelTTF* SocialWindowParts::addNameLine(gx::GxNode* parent, const std::string& text, float size,
                                               const gx::GxPoint& shadow, gx::GxLabelTTF** shadowLabel) {
    gx::GxLabelTTF* label = nullptr;
    // The first pass makes the black label at the shadow's height, the second the white one 2
    // points higher: a shadow at y 71 gives a name at y 73.
    for (const auto& [colour, y] : {std::pair{kBlack, shadow.y}, std::pair{kWhite, shadow.y + 2.0f}}) {
        // On the second pass label still points to the black one, so it is handed out here, before
        // the white one replaces it.
        if (label && shadowLabel) {
            *shadowLabel = label;
        }
        label = gx::GxLabelTTF::create(text.c_str(), kListFont, size);
        // Anchored at the middle of its left edge and given no box, the line grows rightwards from
        // shadow.x as the name gets longer.
        label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
        label->setColor(colour);
        label->setPosition(gx::GxPoint(shadow.x, y));
        parent->addChild(label);
    }
    return label;
}

int SocialWindowParts::buttonPriority(int windowPriority) {
    // Buttons take a priority ahead of their window's, because a modal layer that claims every
    // touch would otherwise get theirs first.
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
    // Callers pass the window's own priority. The step to the button's priority is made here, so a
    // value already converted would be shifted twice.
    return DialogParts::addButton(parent, "xin_zhan_dou_guan_bi_an.png", "xin_zhan_dou_guan_bi_an_down.png",
                                  kCloseSize, position, buttonPriority(windowPriority), target, action);
}

gx::GxLabelTTF* SocialWindowParts::addTitleBand(gx::GxNode* parent, const std::string& title,
                                                const gx::GxPoint& centre, float leftFlourishX,
                                                float rightFlourishX, float shadowDrop) {
    CommonUtils::addStretched(parent, "hao_you_lei_hong_chang.png", gx::GxPoint(150.0f, 10.0f),
                              gx::GxSize(697.0f, 57.0f), centre);
    // Both x values are positions in the parent's space, not offsets from the centre; only the
    // height is taken from the band.
    for (const auto& [picture, x] : {std::pair{"hao_you_lei_hua_2.png", leftFlourishX},
                                     std::pair{"hao_you_lei_hua_1.png", rightFlourishX}}) {
        gx::GxSprite* flourish = gx::GxSprite::create(picture);
        flourish->setPosition(gx::GxPoint(x, centre.y));
        parent->addChild(flourish);
    }
    // The shadow lies straight below the title: with centre.y 600 and a drop of 2 it is at y 598.
    return addShadowed(parent, title, kListFont, 32.0f, gx::GxSize(250.0f, 28.0f), gx::kGxTextAlignmentCenter,
                       kTitleColour, centre, gx::GxPoint(centre.x, centre.y - shadowDrop));
}

gx::GxSprite* SocialWindowParts::addHead(gx::GxNode* parent, int avatarId, const gx::GxPoint& position) {
    gx::GxSprite* head = nullptr;
    // The order of creation is the drawing order: the sprite made without a picture lies between
    // the backing and the piece in front. That middle sprite is the one returned, and the one
    // showHead later changes.
    for (const char* picture : {"hao_you_lei_tou_xiang_1.png", "", "hao_you_lei_tou_xiang.png"}) {
        gx::GxSprite* sprite = *picture ? gx::GxSprite::create(picture) : gx::GxSprite::create();
        sprite->setPosition(position);
        parent->addChild(sprite);
        if (!*picture) {
            head = sprite;
        }
    }
    showHead(head, avatarId);
    return head;
}

void SocialWindowParts::showHead(gx::GxSprite* head, int avatarId) {
    // An id of 12 gives "12_head.png". The longest int takes 11 characters, so with the 9 of the
    // suffix and the terminator the name needs at most 21 bytes.
    char picture[32];
    std::snprintf(picture, sizeof picture, "%d_head.png", avatarId);
    // Avatars are generals' ids: no picture is looked for without one. The cache answers a picture asked
    // for before, or found missing, without a search, so a reused row allocates nothing for it. A head
    // the pack lacks leaves the backing bare rather than showing the white stand-in.
    gx::GxSpriteFrame* frame = avatarId > 0 ? gx::GxSpriteFrameCache::pictureFrameByName(picture) : nullptr;
    if (frame) {
        head->setDisplayFrame(frame);
    }
    // Visibility is set in both cases, so a reused head that was hidden for one player comes back
    // for the next. When no frame is found, the previous picture stays in the sprite but is not
    // seen.
    head->setVisible(frame != nullptr);
}

void SocialWindowParts::showSender(gx::GxSprite* head, int senderId, std::string& name) {
    const OtherPlayerInfo* sender = COtherPlayer::getInstance()->findPlayer(senderId);
    // A sender who is not in the cache is given avatar id 0, which hides the head, and the
    // fallback name is set below.
    showHead(head, sender ? sender->getAvatarId() : 0);
    // Assigned apart: one expression of both would make a string of either, and a reused row allocate.
    if (sender) {
        name.assign(sender->getName());
    } else {
        name.assign(kUnknownName);
    }
}

void SocialWindowParts::showMailBackground(gx::GxNode* parent, MailBackground& background, bool isNew,
                                           const gx::GxPoint& position) {
    // A reference to the caller's own pointer, so the background made below is stored in the
    // MailBackground and found again at the next call. A row creates each of the two pictures only
    // when it first needs it. The position counts only at that creation; later calls don't move
    // the picture.
    gx::GxNode*& shown = isNew ? background.fresh : background.read;
    if (!shown) {
        shown =
            CommonUtils::addStretched(parent, isNew ? "you_xiang_bei_jing_1.png" : "xuan_guan_bei_jing.png",
                                      gx::GxPoint(46.0f, 47.5f), gx::GxSize(692.0f, 108.0f), position);
        // If creation fails the pointer stays null, and the next call for that kind of mail tries
        // again.
        if (shown) {
            shown->setAnchorPoint(gx::GxPointZero);
            // Behind what the row holds, whenever it is made.
            parent->reorderChild(shown, kBackgroundZ);
        }
    }
    // Leaves just the requested picture visible. Should it be missing, the other one is hidden as
    // well, so a read mail never appears with the background of a new one.
    for (gx::GxNode* picture : {background.fresh, background.read}) {
        if (picture) {
            picture->setVisible(picture == shown);
        }
    }
}

void SocialWindowParts::addMailPlate(gx::GxNode* parent, const gx::GxPoint& position) {
    CommonUtils::addStretched(parent, "you_xiang_bei_hong.png", gx::GxPoint(30.0f, 3.0f),
                              gx::GxSize(263.0f, 45.0f), position);
}

std::string SocialWindowParts::previewOf(const std::string& body) {
    std::string preview;
    previewInto(body, preview);
    return preview;
}

void SocialWindowParts::previewInto(const std::string& body, std::string& out) {
    size_t bytes = 0;
    size_t characters = 0;
    // The cut is made at a byte length that matches whole characters, so a multi-byte character is
    // not split: three Chinese characters of 3 bytes each are kept as 9 bytes. When no prefix can
    // be given, out is emptied, so a reused row doesn't keep the previous mail's preview.
    if (!utf8Prefix(body.c_str(), kPreviewCharacters, bytes, characters)) {
        out.clear();
        return;
    }
    out.assign(body, 0, bytes);
    // The count goes past the limit when the body has more characters than were kept, and only
    // then are dots added. A body of exactly kPreviewCharacters is shown whole, without them.
    if (characters > static_cast<size_t>(kPreviewCharacters)) {
        out += "...";
    }
}

void SocialWindowParts::showText(gx::GxLabelTTF* label, const std::string& text) {
    // An empty text only hides the label and leaves its old string in it. That is harmless to the
    // next call, because a text that isn't empty is set before the label is shown again.
    if (!text.empty()) {
        label->setString(text.c_str());
    }
    label->setVisible(!text.empty());
}

gx::GxLabelTTF* SocialWindowParts::addPreview(gx::GxNode* parent, const std::string& body,
                                              const gx::GxPoint& position) {
    // Made without a box, so the preview's length is bounded only by the character limit of
    // previewInto; the anchor below makes position the middle of its left edge.
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(previewOf(body).c_str(), kListFont, kRowTextSize);
    label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    label->setColor(kCaptionColour);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}
