/*
 * Builds a mail row once and then refills it for other mails as the list scrolls. Construction
 * makes the background, an icon holder and empty labels; setMail, which also does the first fill,
 * changes their contents. Icons are kept in the holder, tagged by item id, and hidden or shown, so
 * returning to a recent item creates nothing.
 */
#include "Classes/social/CLayerSystemMailCell.h"

#include "Classes/social/CMail.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/base/GxArray.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"

namespace {

using Parts = SocialWindowParts;

constexpr float kTextSize = 28.0f;
const gx::GxPoint kIconAt(64.0f, 54.0f);
// The tag of the notice icon among the item icons, tagged by their item.
constexpr int kNoticeTag = 0;

}  // namespace

CLayerSystemMailCell* CLayerSystemMailCell::create(CMail* mail, bool isNew) {
    auto* cell = new CLayerSystemMailCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(mail, isNew));
}

bool CLayerSystemMailCell::init(CMail* mail, bool isNew) {
    if (!mail || !GxLayer::init()) {
        return false;
    }
    // Set before buildView, which picks the first background by it.
    m_isNew = isNew;
    buildView();
    setMail(mail, isNew);
    return true;
}

void CLayerSystemMailCell::buildView() {
    gx::GxLayer* content = gx::GxLayer::create();
    content->setPosition(gx::GxPoint(0.0f, 2.0f));
    addChild(content);
    m_content = content;
    // Added before the icons, plate and texts, so it lies beneath them.
    Parts::showMailBackground(content, m_background, m_isNew, gx::GxPointZero);
    m_icons = gx::GxNode::create();
    m_icons->setPosition(kIconAt);
    content->addChild(m_icons);
    Parts::addMailPlate(content, gx::GxPoint(249.5f, 70.0f));
    m_title = Parts::addNameLine(content, "", kTextSize, gx::GxPoint(133.0f, 70.0f), &m_titleShadow);
    m_previewLabel = Parts::addPreview(content, "", gx::GxPoint(130.0f, 30.0f));
}

void CLayerSystemMailCell::setMail(CMail* mail, bool isNew) {
    if (!mail) {
        return;
    }
    m_mail = mail;
    m_isNew = isNew;
    Parts::showMailBackground(m_content, m_background, isNew, gx::GxPointZero);
    const auto& attachments = mail->getAttachmentItems();
    // An item the table lacks shows the avatar's own placeholder.
    m_icon = iconFor(attachments.empty() ? kNoticeTag : attachments.front().itemId);
    // Exactly the icon chosen above stays visible. If none could be made, m_icon is null and the
    // whole holder is hidden, so the previous mail's icon does not linger.
    for (gx::GxNode* icon : gx::GxArrayOf<gx::GxNode>(m_icons->getChildren())) {
        icon->setVisible(icon == m_icon);
    }
    // The shadow is a separate label, so both need the new title.
    Parts::showText(m_titleShadow, mail->getTitle());
    Parts::showText(m_title, mail->getTitle());
    Parts::previewInto(mail->getBody(), m_preview);
    Parts::showText(m_previewLabel, m_preview);
}

gx::GxNode* CLayerSystemMailCell::iconFor(int itemId) {
    if (gx::GxNode* kept = m_icons->getChildByTag(itemId)) {
        return kept;
    }
    gx::GxNode* icon = nullptr;
    if (itemId == kNoticeTag) {
        icon = gx::GxSprite::create(kNoticeIcon);
    } else {
        // The oldest hidden item icon makes room: a mailbox of many rewards costs a few icons a row.
        if (m_icons->getChildrenCount() >= kKeptIcons) {
            for (gx::GxNode* kept : gx::GxArrayOf<gx::GxNode>(m_icons->getChildren())) {
                // The notice icon is spared because many mails share it. m_icon still points to
                // the previous mail's icon here, as setMail assigns it after this method returns,
                // so that one is spared too.
                if (kept->getTag() != kNoticeTag && kept != m_icon) {
                    m_icons->removeChild(kept, true);
                    // Removal changes the list being walked, so the loop must end here. One icon
                    // out makes room for the one added below.
                    break;
                }
            }
        }
        icon = CItemAvatar::create(itemId, -1, false, false, CItemAvatar::kDefaultPriority);
    }
    // An icon that could not be made is not stored, so the next mail with that item tries again.
    if (icon) {
        m_icons->addChild(icon, 0, itemId);
    }
    return icon;
}
