/*
 * Builds a layer with a transparent background behind a node that holds the cards. The two are
 * separate children, so fading the background leaves the cards alone.
 */
#include "Classes/battle/CLayerPokerTable.h"

#include "Classes/battle/CPoker.h"
#include "engine/base/GxObject.h"
#include "engine/sprites/GxSprite.h"

CLayerPokerTable* CLayerPokerTable::create() {
    auto* table = new CLayerPokerTable();
    return gx::gxAutoreleaseIfInit(table, table->init());
}

bool CLayerPokerTable::init() {
    if (!GxLayer::init()) {
        return false;
    }
    m_background = gx::GxSprite::create("xin_zhan_dou_zhong_bei_jing.png");
    m_background->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    m_background->setOpacity(0);
    addChild(m_background, -1);
    m_cardHolder = gx::GxNode::create();
    m_cardHolder->setPosition(gx::GxPoint(7.0f, 4.0f));
    addChild(m_cardHolder, 0);
    return true;
}

// The cards become children of the holder, so their slot positions are measured from its origin
// and not from the layer's.
void CLayerPokerTable::addCards(const std::vector<CPoker*>& cards) {
    for (CPoker* card : cards) {
        m_cardHolder->addChild(card);
    }
}
