/*
 * Fills one mailbox row from a letter. init() makes the nodes with empty texts and hands over to
 * setMail(), which the mailbox also calls to refill a row it reuses, so a new row and a reused one
 * get their contents by the same path. A refill keeps the nodes and changes just the background,
 * the head and the texts.
 */
#include "Classes/social/CLayerMailCell.h"

#include "Classes/social/CMail.h"
#include "engine/labels/GxLabelTTF.h"

namespace {

using Parts = SocialWindowParts;

constexpr float kTextSize = 28.0f;
const gx::GxPoint kBackgroundAt(0.0f, 2.0f);

}  // namespace

CLayerMailCell* CLayerMailCell::create(CMail* mail, bool isNew) {
    auto* cell = new CLayerMailCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(mail, isNew));
}

bool CLayerMailCell::init(CMail* mail, bool isNew) {
    // A null mail must fail here: setMail() would merely return and leave a row without texts.
    if (!mail || !GxLayer::init()) {
        return false;
    }
    m_isNew = isNew;
    buildView();
    setMail(mail, isNew);
    return true;
}

void CLayerMailCell::buildView() {
    Parts::showMailBackground(this, m_background, m_isNew, kBackgroundAt);
    m_head = Parts::addHead(this, 0, gx::GxPoint(64.0f, 56.0f));
    Parts::addMailPlate(this, gx::GxPoint(249.5f, 72.0f));
    m_headlineLabel = Parts::addShadowed(this, "", Parts::kListFont, kTextSize, gx::GxSize(320.0f, 40.0f),
                                         gx::kGxTextAlignmentLeft, Parts::kWhite, gx::GxPoint(293.0f, 74.0f),
                                         gx::GxPoint(293.0f, 72.0f), &m_headlineShadow);
    m_previewLabel = Parts::addPreview(this, "", gx::GxPoint(133.0f, 32.0f));
}

void CLayerMailCell::setMail(CMail* mail, bool isNew) {
    if (!mail) {
        return;
    }
    m_mail = mail;
    m_isNew = isNew;
    Parts::showMailBackground(this, m_background, isNew, kBackgroundAt);
    // The mailbox lists a letter once the cache has answered for its sender, who may be unknown.
    Parts::showSender(m_head, mail->getSenderId(), m_headline);
    // Appended to the name showSender() has just put in m_headline, so the two must stay in this
    // order.
    m_headline += "的信件";
    m_headlineShadow->setString(m_headline.c_str());
    m_headlineLabel->setString(m_headline.c_str());
    Parts::previewInto(mail->getBody(), m_preview);
    Parts::showText(m_previewLabel, m_preview);
}
