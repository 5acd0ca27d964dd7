// The battle screen as the playback's controls: the pages, windows, music and sounds it asks for, the
// wave's fade, boss banner and conversation, the new-turn alert, the hand's deals, choices, thrown cards
// and banner, a friend's flash, the strategy gauge and the skill-name banner.
#include <algorithm>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleTurn.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/StrategyButton.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/ScreenDoors.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/BattleDialogue.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/SKAnimationSprite.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncN.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/nodes/GxScene.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr const char* kRetreatText = "退出战斗将无法获得任何奖励和掉落,是否退出?#退出战斗";
// Kinds of place (unitPosition): the standing point a thrown card or a friend's flash goes to.
constexpr int kStandingToo = 5;
// Both halves of the wave change use this length: fadeToBlack takes one second to cover the screen
// and liftFade one second to uncover it.
constexpr float kFadeTime = 1.0f;
constexpr float kFriendFlashTime = 0.4f;
// Animation callbacks report through the battle's clock, never from inside the skeleton's update.
constexpr float kReportDelay = 0.02f;
// The middle of the 960 by 640 area that fadeToBlack covers.
const gx::GxPoint kScreenCentre(480.0f, 320.0f);

}  // namespace

// Pages, windows and sounds.
void NewBattleLayer::showBattlePage() {
    WindowManager::getInstance()->switchTo(GAME_SCENE_BATTLE, nullptr);
}

void NewBattleLayer::showMainPage() {
    WindowManager::getInstance()->switchTo(GAME_SCENE_MAIN, nullptr);
}

// Returns whether the dialog is now on screen, so a caller must not wait for an answer after
// false. The argument array is read by position: text first, then the confirm call, then the
// cancel call.
bool NewBattleLayer::openRetreatDialog() {
    gx::GxArray* args =
        gx::makeArray(gx::GxString::create(kRetreatText),
                      gx::GxCallFunc::create(this, gx::gxSelector(&NewBattleLayer::onExitConfirmed)),
                      gx::GxCallFunc::create(this, gx::gxSelector(&NewBattleLayer::onExitCancelled)));
    auto* dialog = dynamic_cast<CLayerConfirmationDialog*>(
        CLayerConfirmationDialog::create(args, kRetreatDialogPriority));
    // The cast gives null both when nothing was created and when the result is of another type, so
    // this one test covers both.
    if (!dialog) {
        gx::GxLog("battle: the retreat dialog could not be made");
        return false;
    }
    // A plain child of the screen, which takes it down itself.
    dialog->setPopWindowOnClose(false);
    // The tag is the only handle kept on the dialog; closeRetreatDialog finds it by the same tag
    // in the same container, so the two must change together.
    getLayer(kDialogContainer)->addChild(dialog, 0, kRetreatDialogTag);
    return true;
}

void NewBattleLayer::closeRetreatDialog() {
    getLayer(kDialogContainer)->removeChildByTag(kRetreatDialogTag);
}

// Closing the defeat window runs onExitConfirmed, the same handler as a confirmed retreat, so a
// change there affects both ways out of the battle.
void NewBattleLayer::showDefeatWindow() {
    gx::GxCallFunc* close = gx::GxCallFunc::create(this, gx::gxSelector(&NewBattleLayer::onExitConfirmed));
    if (gx::GxLayer* window = BattleOverlays::createDefeat(close)) {
        getLayer(kOverlayContainer)->addChild(window);
    }
}

void NewBattleLayer::playMusic(const char* name) {
    CAudio::getInstance()->playBackgroundMusic(name);
}

void NewBattleLayer::stopMusic() {
    CAudio::getInstance()->stopBackgroundMusic();
}

void NewBattleLayer::playSound(const char* name) {
    CAudio::getInstance()->playEffect(name);
}

void NewBattleLayer::tutorialWave() {
    GameGuideManager::getInstance()->onNewWave();
}

void NewBattleLayer::tutorialTurn() {
    GameGuideManager::getInstance()->onNewRound();
}

// A wave around the field.
void NewBattleLayer::liftFade() {
    // The black layer is looked up by the tag fadeToBlack gave it. With none present, as when no
    // fade came before, only the bonus pool text below is refreshed.
    if (gx::GxNode* fade = getLayer(kOverlayContainer)->getChildByTag(kFadeTag)) {
        // The fade-in may still be running; it is stopped first so that two actions do not drive
        // the opacity in opposite directions. The sequence then removes the layer once it is
        // clear.
        fade->stopAllActions();
        fade->runAction(gx::makeSequence(gx::GxFadeOut::create(kFadeTime), gx::GxRemoveSelf::create(true)));
    }
    // The label is checked as well as the battle kind, because it may not exist even in a score
    // battle.
    if (battle()->isScoreBattle() && m_bonusPoolLabel) {
        m_bonusPoolLabel->setString(intToString(battle()->getBonusPool()).c_str());
    }
}

// The layer starts fully transparent and the fade-in darkens it. It then stays in the overlay
// container until liftFade removes it.
void NewBattleLayer::fadeToBlack() {
    gx::GxLayerColor* black = gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 0}, 960.0f, 640.0f);
    black->runAction(gx::GxFadeIn::create(kFadeTime));
    getLayer(kOverlayContainer)->addChild(black, 0, kFadeTag);
}

void NewBattleLayer::showBossBanner(int unitId, std::function<void()> done) {
    // The call is stored before the banner is created, because creation can run onBossBannerDone
    // before it returns. Stored afterwards, it would be missed and the playback would never go on.
    m_bossBannerDone = std::move(done);
    // Without a banner the call has run already.
    if (gx::GxLayer* banner = BattleOverlays::createBossBanner(
            unitId, gx::GxCallFunc::create(this, gx::gxSelector(&NewBattleLayer::onBossBannerDone)))) {
        getLayer(kOverlayContainer)->addChild(banner);
    }
}

void NewBattleLayer::onBossBannerDone() {
    // The banner calls back from its own timeline; the screen may have left the stage meanwhile.
    const std::function<void()> done = std::move(m_bossBannerDone);
    // The member is emptied before the call runs, since the call may itself ask for another banner
    // and store a new one here; clearing afterwards would wipe that. If the screen is off the
    // stage the call is dropped, not kept for later.
    m_bossBannerDone = nullptr;
    if (done && isRunning()) {
        done();
    }
}

void NewBattleLayer::showWaveDialogue(int wave, std::function<void()> done) {
    // Stored before the conversation is asked for, so that onWaveDialogueDone finds it however
    // early it is called.
    m_waveDialogueDone = std::move(done);
    BattleDialogue::getInstance()->showForWave(
        wave, gx::GxCallFunc::create(this, gx::gxSelector(&NewBattleLayer::onWaveDialogueDone)));
}

void NewBattleLayer::onWaveDialogueDone() {
    // The conversation may close after the screen has left the stage.
    const std::function<void()> done = std::move(m_waveDialogueDone);
    // Cleared before the call runs, as in onBossBannerDone, so that a conversation started from
    // inside the call keeps its own continuation.
    m_waveDialogueDone = nullptr;
    if (done && isRunning()) {
        done();
    }
}

// This hides the whole container, and with it the new-turn alert and the skill-name banner, which
// are children of it.
void NewBattleLayer::showInterface(bool shown) {
    getLayer(kInterfaceContainer)->setVisible(shown);
}

// The turn and the hand.
bool NewBattleLayer::playNewRoundAlert(std::function<void()> ended) {
    // The alert is made on first use and kept for later turns. If creation fails the pointer stays
    // null and the next turn tries again.
    if (!m_newRoundAlert) {
        m_newRoundAlert = SKAnimationSprite::create("ni_de_hui_hui_zi", "SKAnimationAtlas");
        if (m_newRoundAlert) {
            m_newRoundAlert->setPosition(kScreenCentre);
            getLayer(kInterfaceContainer)->addChild(m_newRoundAlert, kNewRoundAlertZ);
        }
    }
    // False means no animation started and ended will not be called, so the caller has to carry on
    // by itself.
    if (!m_newRoundAlert || !m_newRoundAlert->playAnimationNumber(1, false)) {
        return false;
    }
    // Registered anew for each play because the lambda owns that play's ended call. playHandBanner
    // instead registers once and reads a member.
    m_newRoundAlert->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd, [ended = std::move(ended)](NewSKBaseSprite*) { ended(); }, false);
    return true;
}

// Hiding always goes through, but showing is refused while the buttons are locked, so a late
// request cannot bring the way out back during a lock.
void NewBattleLayer::showRetreat(bool shown) {
    if (shown && m_buttonsLocked) {
        return;
    }
    for (CommonUtils::ButtonNode* button : {m_exitButton, m_menuArrowButton}) {
        if (button) {
            button->setVisible(shown);
        }
    }
}

void NewBattleLayer::dimAttackButton() {
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(NOTICE_ATTACK_BUTTON_DIM);
}

void NewBattleLayer::dealOpeningHand(const std::string& hand) {
    getPokerManager()->dealHand(hand);
}

// The chosen cards leave the hand before the new ones come in; addCards is the variant that adds
// without discarding anything.
void NewBattleLayer::dealDrawnCards(const std::vector<std::string>& cards) {
    CPokerManager* hand = getPokerManager();
    hand->discardSelected();
    hand->addNewCards(cards, static_cast<int>(cards.size()));
}

void NewBattleLayer::addCards(const std::vector<std::string>& cards) {
    getPokerManager()->addNewCards(cards, static_cast<int>(cards.size()));
}

void NewBattleLayer::offerTurnCards() {
    // Cards chosen before the kind-3 ones rise are the last turn's, which its reply left in the hand.
    getPokerManager()->announceChoice();
    getPokerManager()->selectCardsOfKind3();
}

void NewBattleLayer::chooseCards(const std::string& indices) {
    CPokerManager* hand = getPokerManager();
    // Earlier choices are cleared first, so the selection ends up as the given indices and not as
    // a mix with what was chosen before.
    hand->unselectAll();
    hand->selectByIndexList(indices);
}

std::string NewBattleLayer::chosenCardText() {
    return getPokerManager()->getSelectedIndexText();
}

int NewBattleLayer::chosenCardCount() {
    return static_cast<int>(getPokerManager()->getSelectedList().size());
}

int NewBattleLayer::handType() {
    return getPokerManager()->getTypeId();
}

void NewBattleLayer::hideUnusedCards() {
    getPokerManager()->hideUnusedCards();
}

void NewBattleLayer::turnRead(const BattleTurn& turn) {
    // A turn in which no hand was played leaves the manager's hand type and unused cards as they
    // were.
    if (!turn.handPlayed) {
        return;
    }
    CPokerManager* cards = getPokerManager();
    cards->setTypeId(turn.handType);
    cards->collectUnusedCards(turn.playedCards);
}

// Every card in the hand is written, not just the listed ones, so marks from an earlier call are
// cleared. With bonus 3 and indices 0 and 2, cards of index 0, 1 and 2 get kinds 3, 0 and 3; an
// empty list sets them all to 0.
void NewBattleLayer::markCardBonus(int bonus, const std::vector<int>& indices) {
    for (CPoker* card : getPokerManager()->getHandList()) {
        const bool listed = std::find(indices.begin(), indices.end(), card->getIndex()) != indices.end();
        card->setKind(listed ? bonus : 0);
    }
}

bool NewBattleLayer::throwCard(int position, int handLevel, int cardId, int number,
                               std::function<void()> landed) {
    return getPokerManager()->sendCard(0.0f, unitPosition(position, kStandingToo, gx::GxPoint()), handLevel,
                                       cardId, number, std::move(landed));
}

bool NewBattleLayer::playFriendFlash(int position, std::function<void()> done) {
    // The flash is added to the running scene, not to this layer. Without a scene or a sprite the
    // result is false and done is never called.
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    // The flash loops until it has shrunk and gone.
    gx::GxSprite* flash = scene ? createFrameAnimation("xiaoq", 10, 1000, nullptr, "_") : nullptr;
    if (!flash) {
        return false;
    }
    flash->setVisible(false);
    flash->setPosition(unitPosition(position, kStandingToo, gx::GxPoint()));
    scene->addChild(flash, kTopZ);
    // Calls are kept by sprite, so several flashes can run at once and each finds its own.
    m_flashesDone[flash] = std::move(done);
    // The order matters: the callback looks the sprite up by its address and drops the entry while
    // the sprite still exists. Removing it first could leave an entry under an address that a
    // later sprite reuses.
    flash->runAction(
        gx::makeSequence(gx::GxScaleTo::create(kFriendFlashTime, 0.5f),
                         gx::GxCallFuncN::create(this, gx::gxSelector(&NewBattleLayer::onFriendFlashDone)),
                         gx::GxRemoveSelf::create(true)));
    return true;
}

void NewBattleLayer::onFriendFlashDone(gx::GxNode* flash) {
    const auto done = m_flashesDone.find(flash);
    if (done == m_flashesDone.end()) {
        return;
    }
    // The call is moved out and its entry erased before it runs, because it may start another
    // flash and so change the map.
    const std::function<void()> fn = std::move(done->second);
    m_flashesDone.erase(done);
    fn();
}

// Banners and the strategy gauge.
bool NewBattleLayer::playHandBanner(const std::string& name, std::function<void()> ended) {
    // The end callback below is registered only once, when the animation is made, and reads this
    // member; replacing it here is what gives each play its own continuation.
    m_handBannerEnded = std::move(ended);
    if (!m_pokerTypeAnimation) {
        m_pokerTypeAnimation = SKAnimationSprite::create("pokerTypeAnimation", "pokerTypeAnimation");
        if (m_pokerTypeAnimation) {
            m_pokerTypeAnimation->setPosition(kScreenCentre);
            getLayer(kReactionContainer)->addChild(m_pokerTypeAnimation, kTopZ);
            // This event comes part-way through the banner and starts the burst; the end event is
            // what lets the playback go on.
            m_pokerTypeAnimation->addAnimationEventCallback(
                NewSKBaseSprite::kEventGongji, [this](NewSKBaseSprite*) { playHandBurst(); }, true);
            m_pokerTypeAnimation->addAnimationEventCallback(
                NewSKBaseSprite::kEventEnd,
                [this](NewSKBaseSprite*) {
                    if (m_handBannerEnded) {
                        m_handBannerEnded();
                    }
                },
                true);
        }
    }
    return m_pokerTypeAnimation && m_pokerTypeAnimation->playAnimation(name, false);
}

void NewBattleLayer::showStrategyPoints(bool gained) {
    if (m_strategyButton) {
        gained ? m_strategyButton->refreshWithHighlight() : m_strategyButton->playConsume();
    }
}

void NewBattleLayer::addSkillName(const std::string& name, int attackKey) {
    // The banner and its label are built before the name is looked at, so a call with an empty
    // name prepares them without showing anything.
    if (!m_skillNameBanner) {
        m_skillNameBanner = SKAnimationSprite::create("chu_shu_zi_ha", "SKAnimationAtlas");
        if (!m_skillNameBanner) {
            gx::GxLog("battle: the skill-name banner could not be made");
            return;
        }
        // It stays on its last frame with the name until the attack takes it away.
        m_skillNameBanner->setHideOnEnd(false);
        m_skillNameBanner->setResetOnEnd(false);
        m_skillNameBanner->setPosition(gx::GxPoint(480.0f, 320.0f));
        getLayer(kInterfaceContainer)->addChild(m_skillNameBanner, kTopZ);
        m_skillNameLabel = gx::GxLabelTTF::create("", "Arial", 30.0f);
        m_skillNameLabel->setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
        m_skillNameLabel->setPosition(gx::GxPoint(0.0f, 265.0f));
        m_skillNameLabel->setColor(gx::gxColor3B{0, 0, 0});
        m_skillNameBanner->addChild(m_skillNameLabel);
    }
    if (name.empty()) {
        return;
    }
    m_skillNameBanner->setFacing(2);
    const bool shown = m_skillNameBanner->playAnimationNumber(1, false);
    // The text is blank while the banner opens and is filled in by the end callback, so an earlier
    // skill's name does not show during the opening.
    m_skillNameLabel->setString("");
    // The latest attack to show a name owns the banner; removeSkillName ignores other keys.
    m_skillNameOwner = attackKey;
    m_skillNameHiding = false;
    // If the animation did not start, the flag must be false, or a later removal would wait for an
    // end event that never comes.
    m_skillNameShowing = shown;
    if (!shown) {
        return;
    }
    // The name is captured by value because the callback runs after this method has returned, when
    // the caller's string may be gone.
    m_skillNameBanner->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd,
        [this, name](NewSKBaseSprite*) {
            m_skillNameLabel->setString(name.c_str());
            m_skillNameShowing = false;
        },
        false);
}

// Only the owning attack can take the banner down. If attack 7 shows a name and attack 8 then
// shows another, removing 7 does nothing and removing 8 closes it. A second request during the
// closing animation is ignored too.
void NewBattleLayer::removeSkillName(int attackKey) {
    if (!m_skillNameBanner || !m_skillNameBanner->isVisible() || m_skillNameHiding ||
        attackKey != m_skillNameOwner) {
        return;
    }
    // A removal that comes while the banner is still opening waits for the end of that animation.
    // It then calls this method again after a short delay, by which time the flag is cleared, and
    // all the checks are repeated in case another attack has taken the banner over.
    if (m_skillNameShowing) {
        m_skillNameBanner->addAnimationEventCallback(
            NewSKBaseSprite::kEventEnd,
            [this, attackKey](NewSKBaseSprite*) {
                performAfterDelay(
                    kReportDelay, [this, attackKey] { removeSkillName(attackKey); }, false);
            },
            false);
        return;
    }
    m_skillNameLabel->setString("");
    // The flag takes the result of starting the closing animation. If that fails there is no end
    // event to wait for, so the banner is hidden at once.
    m_skillNameHiding = m_skillNameBanner->playAnimationNumber(2, false);
    if (!m_skillNameHiding) {
        m_skillNameBanner->setVisible(false);
        return;
    }
    m_skillNameBanner->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd,
        [this](NewSKBaseSprite* banner) {
            // Visibility goes only when the closing animation ends, since the banner was set up
            // not to hide by itself.
            m_skillNameHiding = false;
            banner->setVisible(false);
        },
        false);
}
