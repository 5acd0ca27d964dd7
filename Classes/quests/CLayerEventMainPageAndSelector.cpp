/*
 * Builds the page's fixed frame once in init and does the rest on each entry to the stage. init
 * lays the background, panel, back button and banner and places the scroll layer among them;
 * onEnter starts the tutorial if needed, makes the page modal and sends three requests, whose
 * replies are not handled here. The scroll layer receives the page's priority unchanged, while the
 * back button is registered 100 steps ahead of it.
 */
#include "Classes/quests/CLayerEventMainPageAndSelector.h"

#include "Classes/net/CWeb.h"
#include "Classes/quests/CLayerEventMainPageScrollView.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"

using gx::GxPoint;
using gx::GxSize;

namespace {

// The back button is asked before the card's controls.
constexpr int kBackButtonBefore = 100;

void addSprite(gx::GxNode* parent, const char* picture, const GxPoint& position, int z = 0) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
}

}  // namespace

gx::GxLayer* CLayerEventMainPageAndSelector::create(gx::GxObject* args, int touchPriority) {
    auto* page = new CLayerEventMainPageAndSelector();
    return gx::gxAutoreleaseIfInit(page, page->init(args, touchPriority));
}

bool CLayerEventMainPageAndSelector::init(gx::GxObject*, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    // Stored before initPage, which derives the back button's priority from it and hands it to the
    // scroll layer.
    m_touchPriority = touchPriority;
    initPage();
    return true;
}

void CLayerEventMainPageAndSelector::initPage() {
    gx::GxSprite* background = gx::GxSprite::create("zhu_jie_mian_bei_jing.png");
    background->setAnchorPoint(GxPoint(0.0f, 0.0f));
    background->setPosition(GxPoint(0.0f, 0.0f));
    // The negative order keeps this picture behind the children added at 0 and above.
    addChild(background, -2);
    CommonUtils::addStretched(this, "xuan_guan_bei_jing_7.png", GxPoint(410.0f, 27.0f),
                              GxSize(828.0f, 538.0f), GxPoint(480.0f, 280.0f));
    m_backButton = DialogParts::addButton(
        this, "zhu_jie_mian_fan_hui_an.png", "zhu_jie_mian_fan_hui_an_down.png", GxSize(74.0f, 74.0f),
        GxPoint(82.0f, 592.0f), CommonUtils::priorityBefore(m_touchPriority, kBackButtonBefore), this,
        gx::gxSelector(&CLayerEventMainPageAndSelector::onBackButton));
    addSprite(this, "jun_tan_bian_bei_jing_5.png", GxPoint(492.5f, 592.5f));
    addSprite(this, "huo_d_zhu_fang_wen_zi.png", GxPoint(492.5f, 593.5f), 2);
    m_scrollLayer = CLayerEventMainPageScrollView::create(m_touchPriority);
    // Without a scroll layer the page still opens, with its frame and its back button.
    if (m_scrollLayer) {
        m_scrollLayer->setPosition(GxPoint(96.0f, 31.0f));
        addChild(m_scrollLayer);
    }
}

void CLayerEventMainPageAndSelector::onEnter() {
    GxLayer::onEnter();
    GameGuideManager* guide = GameGuideManager::getInstance();
    // A finished group is not started again on later entries.
    if (!guide->isGuideDone(kGuideGroup)) {
        guide->startGroup(kGuideGroup);
    }
    DialogParts::makeModal(this, m_touchPriority);
    requestEventData();
}

bool CLayerEventMainPageAndSelector::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

// Adapts the control's callback signature to onBack, which needs neither the sender nor the event.
void CLayerEventMainPageAndSelector::onBackButton(gx::GxObject*, unsigned int) {
    onBack();
}

void CLayerEventMainPageAndSelector::onBack() {
    CAudio::getInstance()->playEffect("click_normal");
    CommonUtils::closeWindowIfTop(this);
}

void CLayerEventMainPageAndSelector::requestEventData() {
    CWeb* web = CWeb::getInstance();
    web->getCurEventInfo();
    web->getCurEventMyRank();
    web->getCurEventRankList();
}
