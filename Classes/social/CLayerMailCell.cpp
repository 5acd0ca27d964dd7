#include "Classes/social/CLayerMailCell.h"

#include "Classes/social/CMail.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/social/SocialWindowParts.h"

namespace {

using Parts = SocialWindowParts;

constexpr float kTextSize = 28.0f;

}  // namespace

CLayerMailCell* CLayerMailCell::create(CMail* mail, bool isNew) {
    auto* cell = new CLayerMailCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(mail, isNew));
}

bool CLayerMailCell::init(CMail* mail, bool isNew) {
    if (!mail || !GxLayer::init()) {
        return false;
    }
    m_mail = mail;
    m_isNew = isNew;
    buildView();
    return true;
}

void CLayerMailCell::buildView() {
    Parts::addMailBackground(this, m_isNew, gx::GxPoint(0.0f, 2.0f));
    // The mailbox lists a letter once the cache has answered for its sender, who may be unknown.
    const OtherPlayerInfo* sender = COtherPlayer::getInstance()->findPlayer(m_mail->getSenderId());
    Parts::addHead(this, sender ? sender->getAvatarId() : 0, gx::GxPoint(64.0f, 56.0f));
    Parts::addMailPlate(this, gx::GxPoint(249.5f, 72.0f));
    m_headline = (sender ? sender->getName() : std::string(Parts::kUnknownName)) + "的信件";
    Parts::addShadowed(this, m_headline, Parts::kListFont, kTextSize, gx::GxSize(320.0f, 40.0f),
                       gx::kGxTextAlignmentLeft, Parts::kWhite, gx::GxPoint(293.0f, 74.0f),
                       gx::GxPoint(293.0f, 72.0f));
    Parts::addPreview(this, m_mail->getBody(), gx::GxPoint(133.0f, 32.0f));
}
