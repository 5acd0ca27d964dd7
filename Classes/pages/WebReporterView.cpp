/*
 * Turns the server link's calls into what the player sees: the loading overlay, retry popups and
 * toasts. A retry offer moves into an OfferButtons object that the popup's actions hold, and a
 * pressed button removes the popup by its request id before running the offer's action. That id is
 * also the popup's tag, which lets offerRetry recognise a request already on screen.
 */
#include "Classes/pages/WebReporterView.h"

#include <utility>

#include "Classes/net/NewWeb.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerLoading.h"
#include "Classes/ui/CLayerRetry.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxSelectors.h"
#include "engine/base/GxString.h"

namespace {

// The buttons of one retry popup; its actions hold it, so it goes with the popup.
class OfferButtons : public gx::GxObject {
public:
    explicit OfferButtons(WebReporter::RetryOffer offer) : m_offer(std::move(offer)) {}

    const WebReporter::RetryOffer& offer() const { return m_offer; }
    void onRetry() { press(m_offer.retry); }
    void onWayOut() { press(m_offer.wayOut); }

private:
    // The popup goes first, then the action runs: what it shows comes after.
    void press(const std::function<void()>& action) {
        // Taking the popup down lets its actions go, and this with them.
        const gx::GxRetainRef held(this);
        const std::function<void()> run = action;
        if (gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene()) {
            // Has to come before the action: a retry that fails again offers the same id, and
            // offerRetry refuses while the old popup still carries it.
            scene->removeChildByTag(m_offer.requestId, true);
        }
        // An offer may leave an action empty, and calling an empty std::function throws.
        if (run) {
            run();
        }
    }

    WebReporter::RetryOffer m_offer;
};

}  // namespace

WebReporterView* WebReporterView::shared() {
    static WebReporterView view;
    return &view;
}

void WebReporterView::busy() {
    CLayerLoading::getInstance()->show();
}

void WebReporterView::idle() {
    CLayerLoading::getInstance()->hide();
}

// Returns true only when the popup was handed over for showing; false means that this request
// already has one or that it could not be made.
bool WebReporterView::offerRetry(RetryOffer offer) {
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (scene && scene->getChildByTag(offer.requestId)) {
        return false;
    }
    auto* buttons = new OfferButtons(std::move(offer));
    buttons->autorelease();
    // The parameter has been moved from, so the offer is read through the buttons object from here
    // on.
    const RetryOffer& kept = buttons->offer();
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxString::create(kept.text));
    args->addObject(gx::GxCallFunc::create(buttons, gxSelector(&OfferButtons::onRetry)));
    CLayerRetry* popup = CLayerRetry::create(args, NewWeb::kPopupTouchPriority);
    if (!popup) {
        return false;
    }
    // Without this action the popup gets no second button.
    if (kept.wayOut) {
        popup->addWayOut(gx::GxCallFunc::create(buttons, gxSelector(&OfferButtons::onWayOut)),
                         kept.wayOutTitle);
    }
    popup->setTag(kept.requestId);
    WindowManager::getInstance()->showPopup(popup, kept.dismissed);
    return true;
}

void WebReporterView::clientTooOld(const std::string& text, const std::string& button) {
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxString::create(text));
    args->addObject(gx::GxCallFunc::create(GameScene::getInstance(), gxSelector(&GameScene::quitGame)));
    args->addObject(gx::GxString::create(button));
    WindowManager::getInstance()->showPopup(GameWindow::Retry, args, NewWeb::kPopupTouchPriority, nullptr);
}

void WebReporterView::tell(const std::string& text) {
    WindowManager::getInstance()->showToast(text);
}

void WebReporterView::giveBackTouchLock() {
    CommonUtils::unlockTouches();
}
