/*
 * Builds one mail row and refills it on demand: init lays out the parts that stay the same and
 * keeps the background, head and text line, and setMail changes those three for another mail. A
 * reused row thus needs no new layout.
 */
#include "Classes/social/CLayerFriendMailCell.h"

#include "Classes/social/CMail.h"
#include "engine/labels/GxLabelTTF.h"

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
    m_content = gx::GxNode::create();
    m_content->setPosition(gx::GxPoint(0.0f, 2.0f));
    addChild(m_content);

    Parts::showMailBackground(m_content, m_background, isNew, gx::GxPointZero);
    m_head = Parts::addHead(m_content, 0, gx::GxPoint(64.0f, 54.0f));
    Parts::addMailPlate(m_content, gx::GxPoint(249.5f, 70.0f));
    Parts::addShadowed(m_content, "好友申请", Parts::kListFont, kTextSize, gx::GxSize(320.0f, 40.0f),
                       gx::kGxTextAlignmentLeft, Parts::kWhite, gx::GxPoint(293.0f, 72.0f),
                       gx::GxPoint(293.0f, 70.0f));
    m_line = Parts::addText(m_content, "", Parts::kListFont, kTextSize, gx::GxSize(560.0f, 40.0f),
                            gx::kGxTextAlignmentLeft, Parts::kCaptionColour, gx::GxPoint(410.0f, 30.0f));
    // Comes last because setMail writes to m_head and m_line, which must exist by then.
    setMail(mail, isNew);
    return true;
}

void CLayerFriendMailCell::setMail(CMail* mail, bool isNew) {
    if (!mail) {
        return;
    }
    // Kept as a plain pointer, so the mail has to outlive its use through getMail.
    m_mail = mail;
    m_isNew = isNew;
    Parts::showMailBackground(m_content, m_background, isNew, gx::GxPointZero);
    // The mailbox lists an invitation once the cache has answered for its sender, who may be unknown, and
    // has asked for those it lacks: showing the row asks nothing.
    Parts::showSender(m_head, mail->getSenderId(), m_lineText);
    // showSender has left the sender's name in m_lineText, and the fixed words go after it: "Li"
    // gives "Li想和你成为好友".
    m_lineText += "想和你成为好友";
    m_line->setString(m_lineText.c_str());
}
