/*
 * Plays the short animation after an exchange and then hands control back through a stored close
 * action. Creation stores just the item id and that action; the nodes are built on the first entry
 * to the stage. From there everything is timed by action sequences on the child nodes: the
 * materials and the result clear their own pointers and remove themselves, and the last step of
 * the white glow's sequence calls finish. finish runs the close action, hides the popup and queues
 * its removal.
 */
#include "Classes/cards/CLayerTrainSecExchangeSuccess.h"

#include <algorithm>
#include <vector>

#include "Classes/cards/CDExchangeLayer.h"
#include "Classes/data/ExchangeRecord.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncN.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxSelectors.h"
#include "engine/sprites/GxSprite.h"

namespace {

// The shared meeting point: the materials fly here, and the result node and both glows are centred
// on it.
const gx::GxPoint kResultAt(0.0f, 90.0f);
// The materials' flight ends here, when the glows start.
constexpr float kArrival = 0.36f;

}  // namespace

CLayerTrainSecExchangeSuccess* CLayerTrainSecExchangeSuccess::create(int itemId, gx::GxCallFunc* closeAction,
                                                                     int touchPriority) {
    auto* layer = new CLayerTrainSecExchangeSuccess();
    return gx::gxAutoreleaseIfInit(layer, layer->init(itemId, closeAction, touchPriority));
}

// Covers a popup that never reached the stage; after onExit the pointer is already null.
CLayerTrainSecExchangeSuccess::~CLayerTrainSecExchangeSuccess() {
    gx::gxReleaseNull(m_closeAction);
}

bool CLayerTrainSecExchangeSuccess::init(int itemId, gx::GxCallFunc* closeAction, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_itemId = itemId;
    m_touchPriority = touchPriority;
    gx::gxAssignRetained(m_closeAction, closeAction);
    return true;
}

// m_started keeps a second entry to the stage from building a second set of nodes over the first.
void CLayerTrainSecExchangeSuccess::onEnter() {
    GxLayer::onEnter();
    // Started on stage only: a popup made and dropped unshown holds no running action.
    if (!m_started) {
        m_started = true;
        playAnimation();
    }
}

// Once the popup has left the stage the action is gone for good, so a finish reached after that
// skips it and just removes the popup.
void CLayerTrainSecExchangeSuccess::onExit() {
    gx::gxReleaseNull(m_closeAction);
    GxLayer::onExit();
}

void CLayerTrainSecExchangeSuccess::playAnimation() {
    const ExchangeRecord* recipe = CDExchangeLayer::recipeOf(m_itemId);
    const std::vector<ItemCount> materials = recipe ? recipe->getMaterials() : std::vector<ItemCount>();
    // The clamp keeps the index inside m_materialNodes: a recipe of five materials shows three.
    // Without a recipe the count is 0 and the loop is skipped, while the glows still run and lead
    // to finish.
    m_materialCount = static_cast<int>(std::min(materials.size(), static_cast<size_t>(kMaterialNodes)));
    gx::GxPoint at = CDExchangeLayer::firstMaterialAt(materials.size());
    const float step = CDExchangeLayer::materialStep(materials.size());
    for (int i = 0; i < m_materialCount; ++i) {
        gx::GxNode* node = CDExchangeLayer::addMaterialIcon(this, materials[i].itemId, at);
        at.x += step;
        m_materialNodes[i] = node;
        // 0.08 + 0.08 + 0.2 gives the 0.36 s of kArrival, so a change here must be made there too.
        // forget comes before the removal, so the stored pointer is cleared while the node still
        // exists.
        node->runAction(gx::makeSequence(
            gx::GxScaleTo::create(0.08f, 1.08f), gx::GxScaleTo::create(0.08f, 1.0f),
            gx::GxMoveTo::create(0.2f, kResultAt),
            gx::GxCallFuncN::create(this, gx::gxSelector(&CLayerTrainSecExchangeSuccess::forget)),
            gx::GxRemoveSelf::create(true)));
    }

    m_resultNode = gx::GxNode::create();
    m_resultNode->setPosition(kResultAt);
    // The layers run from the yellow glow at -2 through the result at -1 to the white glow at 2,
    // which therefore covers the result.
    addChild(m_resultNode, -1);
    if (CItemAvatar* icon = CItemAvatar::create(m_itemId, -1, true, false, CItemAvatar::kDefaultPriority)) {
        m_resultNode->addChild(icon);
    }

    m_whiteGlow = gx::GxSprite::create("wu_jiang_xin_bai_guang.png");
    m_whiteGlow->setPosition(kResultAt);
    m_whiteGlow->setOpacity(0);
    m_whiteGlow->setScale(0.5f);
    addChild(m_whiteGlow, 2);
    m_yellowGlow = gx::GxSprite::create("wu_jiang_xin_huang_guang.png");
    m_yellowGlow->setPosition(kResultAt);
    m_yellowGlow->setOpacity(0);
    addChild(m_yellowGlow, -2);

    // This sequence is the popup's clock: 0.36 + 0.08 + 0.2 + 0.12 + 0.1 = 0.86 s until finish.
    m_whiteGlow->runAction(gx::makeSequence(
        gx::GxDelayTime::create(kArrival),
        gx::makeSpawn(gx::GxScaleTo::create(0.08f, 0.7f), gx::GxFadeIn::create(0.08f)),
        gx::GxScaleTo::create(0.2f, 1.4f),
        gx::makeSpawn(gx::GxScaleTo::create(0.12f, 1.7f), gx::GxFadeTo::create(0.12f, 0)),
        gx::GxDelayTime::create(0.1f),
        gx::GxCallFunc::create(this, gx::gxSelector(&CLayerTrainSecExchangeSuccess::finish))));
    m_yellowGlow->runAction(gx::makeSequence(gx::GxDelayTime::create(kArrival), gx::GxFadeIn::create(0.2f),
                                             gx::GxFadeTo::create(0.2f, 0)));
    // The pulse starts at 0.44 s, when the white glow is fully lit, and ends at 0.64 s, so the
    // item vanishes under the glow at scale 1.4, just before it fades.
    m_resultNode->runAction(gx::makeSequence(
        gx::GxDelayTime::create(0.44f), gx::GxScaleTo::create(0.12f, 1.1f),
        gx::GxScaleTo::create(0.08f, 1.0f),
        gx::GxCallFuncN::create(this, gx::gxSelector(&CLayerTrainSecExchangeSuccess::forget)),
        gx::GxRemoveSelf::create(true)));
}

// Serves both kinds of node: the result is not in the array, so for it the replace changes
// nothing.
void CLayerTrainSecExchangeSuccess::forget(gx::GxNode* node) {
    if (node == m_resultNode) {
        m_resultNode = nullptr;
    }
    std::replace(m_materialNodes.begin(), m_materialNodes.end(), node, static_cast<gx::GxNode*>(nullptr));
}

void CLayerTrainSecExchangeSuccess::finish() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (m_closeAction) {
        // Held: the action may take the side menu, and this popup with it, down.
        gx::GxRetainRef action(m_closeAction);
        m_closeAction->execute();
    }
    // The glows, spent, would otherwise stay on the side menu for good.
    setVisible(false);
    // The reference captured by the lambda keeps the popup alive until the deferred removal has
    // run, even if the close action has already detached it.
    gx::GxRetainRef held(this);
    gx::GxDirector::sharedDirector()->performAfterDelay(
        [held] { static_cast<gx::GxNode*>(held.get())->removeFromParentAndCleanup(true); }, 0.0f);
}
