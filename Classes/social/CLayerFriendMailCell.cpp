#include "Classes/social/CLayerFriendMailCell.h"

#include "Classes/social/CMail.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/CommonUtils.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = SocialWindowParts;

constexpr float kTextSize = 28.0f;

}  // namespace

CLayerFriendMailCell* CLayerFriendMailCell::create(CMail* mail, bool isNew) {
    auto* cell = new CLayerFriendMailCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(mail, isNew));
}

bool CLayerFriendMailCell::init(CMail* mail, bool isNew) {
    if (!mail || !GxLayer::init()) {
        return false;
    }
    m_mail = mail;
    m_isNew = isNew;
    m_content = gx::GxNode::create();
    m_content->setPosition(gx::GxPoint(0.0f, 2.0f));
    addChild(m_content);

    if (auto* background = CommonUtils::addStretched(
            m_content, isNew ? "you_xiang_bei_jing_1.png" : "xuan_guan_bei_jing.png",
            gx::GxPoint(46.0f, 47.5f), gx::GxSize(692.0f, 108.0f), gx::GxPointZero)) {
        background->setAnchorPoint(gx::GxPointZero);
    }
    // The mailbox lists an invitation once its sender is cached; a record gone missing shows no name.
    const OtherPlayerInfo* sender = COtherPlayer::getInstance()->getPlayerInfo(mail->getSenderId(), 0);
    Parts::addHead(m_content, sender ? sender->getAvatarId() : 0, gx::GxPoint(64.0f, 54.0f));
    CommonUtils::addStretched(m_content, "you_xiang_bei_hong.png", gx::GxPoint(30.0f, 3.0f),
                              gx::GxSize(263.0f, 45.0f), gx::GxPoint(249.5f, 70.0f));
    Parts::addShadowed(m_content, "好友申请", Parts::kListFont, kTextSize, gx::GxSize(320.0f, 40.0f),
                       gx::kGxTextAlignmentLeft, Parts::kWhite, gx::GxPoint(293.0f, 72.0f),
                       gx::GxPoint(293.0f, 70.0f));
    Parts::addText(m_content, (sender ? sender->getName() : std::string()) + "想和你成为好友",
                   Parts::kListFont, kTextSize, gx::GxSize(560.0f, 40.0f), gx::kGxTextAlignmentLeft,
                   Parts::kCaptionColour, gx::GxPoint(410.0f, 30.0f));
    return true;
}
