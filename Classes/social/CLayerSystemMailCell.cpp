#include "Classes/social/CLayerSystemMailCell.h"

#include <vector>

#include "Classes/data/_ItemInfo.h"
#include "Classes/social/CMail.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/sprites/GxSprite.h"

namespace {

using Parts = SocialWindowParts;

constexpr float kTextSize = 28.0f;
const gx::GxPoint kIconAt(64.0f, 54.0f);

}  // namespace

CLayerSystemMailCell* CLayerSystemMailCell::create(CMail* mail, bool isNew) {
    auto* cell = new CLayerSystemMailCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(mail, isNew));
}

bool CLayerSystemMailCell::init(CMail* mail, bool isNew) {
    if (!mail || !GxLayer::init()) {
        return false;
    }
    m_mail = mail;
    m_isNew = isNew;
    buildView();
    return true;
}

void CLayerSystemMailCell::buildView() {
    gx::GxLayer* content = gx::GxLayer::create();
    content->setPosition(gx::GxPoint(0.0f, 2.0f));
    addChild(content);
    m_content = content;
    Parts::addMailBackground(content, m_isNew, gx::GxPointZero);
    std::vector<_ItemInfo> attachments;
    if (m_mail->getAttachments(attachments) && !attachments.empty()) {
        // An item the table lacks shows the avatar's own placeholder.
        m_icon =
            CItemAvatar::create(attachments.front().itemId, -1, false, false, CItemAvatar::kDefaultPriority);
    } else {
        m_icon = gx::GxSprite::create(kNoticeIcon);
    }
    if (m_icon) {
        m_icon->setPosition(kIconAt);
        content->addChild(m_icon);
    }
    Parts::addMailPlate(content, gx::GxPoint(249.5f, 70.0f));
    Parts::addNameLine(content, m_mail->getTitle(), kTextSize, gx::GxPoint(133.0f, 70.0f));
    Parts::addPreview(content, m_mail->getBody(), gx::GxPoint(130.0f, 30.0f));
}
