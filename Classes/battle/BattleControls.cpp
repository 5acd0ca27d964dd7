// The battle's controls as the playback sees them: the pages, windows, music and sounds it asks for, the
// wave's fade, boss banner and conversation, the new-turn alert, the hand's deals, choices, thrown cards
// and banner, a friend's flash, the strategy gauge and the skill-name banner.
#include "Classes/battle/BattleControls.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattlePlayback.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/StrategyButton.h"
#include "Classes/data/DB_User.h"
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
constexpr float kFadeTime = 1.0f;
constexpr float kFriendFlashTime = 0.4f;
// Animation callbacks report through the battle's clock, never from inside the skeleton's update.
constexpr float kReportDelay = 0.02f;
const gx::GxPoint kScreenCentre(480.0f, 320.0f);

}  // namespace

BattleControls* BattleControls::create() {
    auto* controls = new BattleControls();
    return gx::gxAutoreleaseIfInit(controls, controls->init());
}

// Lets go of the manager's reference but does not stop the calls waiting on the table; dropHand
// does that and has to come first while such calls wait.
BattleControls::~BattleControls() {
    if (m_pokerManager) {
        m_pokerManager->release();
    }
}

// Has to come before the other calls: they use the playback, the containers and the functions of
// m_screen without testing them.
void BattleControls::attach(Screen screen) {
    m_screen = std::move(screen);
}

void BattleControls::onAttackPressed() {
    m_screen.playback->onAttackPressed();
}

void BattleControls::onExitPressed() {
    m_screen.playback->onExitPressed();
}

void BattleControls::onExitConfirmed() {
    m_screen.playback->onExitConfirmed();
}

void BattleControls::onExitCancelled() {
    m_screen.playback->onExitCancelled();
}

// The controls keep no timer of their own; what they delay runs on the playback's clock.
void BattleControls::after(float delay, std::function<void()> fn) {
    m_screen.playback->performAfterDelay(delay, std::move(fn), false);
}

int BattleControls::handLevel() const {
    return m_screen.playback->getHandLevel();
}

void BattleControls::holdTouches() {
    m_screen.holdTouches();
}

void BattleControls::releaseTouches() {
    m_screen.releaseTouches();
}

// Clears what an earlier battle left and starts listening for long presses. leaveStage ends the
// listening, and dropHand gives back the card-details setting.
void BattleControls::enterStage() {
    m_buttonsLocked = false;
    m_skillNameShowing = false;
    m_skillNameHiding = false;
    m_skillNameOwner = 0;
    // These are plain pointers that hold no reference. Cleared, they make the first use in this
    // battle build new nodes.
    m_pokerTypeAnimation = nullptr;
    m_newRoundAlert = nullptr;
    // The first battle's cards are the tutorial's to point at: a long press must not open their details.
    m_cardDetailsHeld = NewBattleData::getInstance()->getStageId() == NewBattleData::kScriptedStage;
    // m_cardDetailsHeld remembers that this battle switched the setting off, so dropHand switches
    // it on again only then.
    if (m_cardDetailsHeld) {
        DB_User::getInstance()->setPokerLongTouchEnabled(false);
    }
    gx::GxNotificationCenter* centre = gx::GxNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, gx::gxSelector(&BattleControls::onPokerLongTouchIn), NOTICE_POKER_LONG_TOUCH_IN,
                        nullptr);
    centre->addObserver(this, gx::gxSelector(&BattleControls::onPokerLongTouchOut),
                        NOTICE_POKER_LONG_TOUCH_OUT, nullptr);
}

// Undoes enterStage's listening and forgets the nodes and calls of the battle. The nodes
// themselves are not removed here; only the pointers to them are dropped, so a later use builds
// them anew.
void BattleControls::leaveStage() {
    gx::GxNotificationCenter::sharedNotificationCenter()->removeObserver(this, NOTICE_POKER_LONG_TOUCH_IN);
    gx::GxNotificationCenter::sharedNotificationCenter()->removeObserver(this, NOTICE_POKER_LONG_TOUCH_OUT);
    forgetInterface();
    m_skillNameBanner = nullptr;
    m_skillNameLabel = nullptr;
    m_pokerTypeAnimation = nullptr;
    m_newRoundAlert = nullptr;
    // A banner or flash may still end after this. With the stored calls gone, their handlers find
    // nothing to run and the playback is not called back for a battle it has left.
    m_handBannerEnded = nullptr;
    m_flashesDone.clear();
}

// May be called again without harm: the manager is null and the flag false after the first time.
void BattleControls::dropHand() {
    if (m_pokerManager) {
        // The calls waiting on the table hold its manager: stopped, they let it go.
        m_pokerManager->resetTable();
        m_pokerManager->release();
        m_pokerManager = nullptr;
    }
    if (m_cardDetailsHeld) {
        DB_User::getInstance()->setPokerLongTouchEnabled(true);
        m_cardDetailsHeld = false;
    }
}

// Makes the manager on first use, so the callers below need no null test. The reference from new
// belongs to the controls until dropHand or the destructor releases it. A call after dropHand
// starts a new, separate manager.
CPokerManager* BattleControls::getPokerManager() {
    if (!m_pokerManager) {
        m_pokerManager = new CPokerManager();
    }
    return m_pokerManager;
}

// Pages, windows and sounds.
void BattleControls::showBattlePage() {
    WindowManager::getInstance()->switchTo(GAME_SCENE_BATTLE, nullptr);
}

void BattleControls::showMainPage() {
    WindowManager::getInstance()->switchTo(GAME_SCENE_MAIN, nullptr);
}

bool BattleControls::openRetreatDialog() {
    // The two calls lead back to onExitConfirmed and onExitCancelled, which pass the answer on to
    // the playback.
    gx::GxArray* args =
        gx::makeArray(gx::GxString::create(kRetreatText),
                      gx::GxCallFunc::create(this, gx::gxSelector(&BattleControls::onExitConfirmed)),
                      gx::GxCallFunc::create(this, gx::gxSelector(&BattleControls::onExitCancelled)));
    auto* dialog = dynamic_cast<CLayerConfirmationDialog*>(
        CLayerConfirmationDialog::create(args, kRetreatDialogPriority));
    if (!dialog) {
        gx::GxLog("battle: the retreat dialog could not be made");
        // The caller learns that no question is on screen, so neither answer will come.
        return false;
    }
    // A plain child of the screen, which takes it down itself.
    dialog->setPopWindowOnClose(false);
    // The tag is how closeRetreatDialog finds the dialog again; no pointer to it is kept.
    m_screen.dialogs->addChild(dialog, 0, kRetreatDialogTag);
    return true;
}

void BattleControls::closeRetreatDialog() {
    m_screen.dialogs->removeChildByTag(kRetreatDialogTag);
}

void BattleControls::showDefeatWindow() {
    // Closing the defeat window leaves the battle by the same way as a confirmed retreat.
    gx::GxCallFunc* close = gx::GxCallFunc::create(this, gx::gxSelector(&BattleControls::onExitConfirmed));
    if (gx::GxLayer* window = BattleOverlays::createDefeat(close)) {
        m_screen.overlays->addChild(window);
    }
}

void BattleControls::playMusic(const char* name) {
    CAudio::getInstance()->playBackgroundMusic(name);
}

void BattleControls::stopMusic() {
    CAudio::getInstance()->stopBackgroundMusic();
}

void BattleControls::playSound(const char* name) {
    CAudio::getInstance()->playEffect(name);
}

void BattleControls::tutorialWave() {
    GameGuideManager::getInstance()->onNewWave();
}

void BattleControls::tutorialTurn() {
    GameGuideManager::getInstance()->onNewRound();
}

// A wave around the field.
void BattleControls::liftFade() {
    // There is a fade only after fadeToBlack; on a wave without one this step is passed over.
    if (gx::GxNode* fade = m_screen.overlays->getChildByTag(kFadeTag)) {
        // A fade-in still running would work against the fade-out on the same opacity.
        fade->stopAllActions();
        fade->runAction(gx::makeSequence(gx::GxFadeOut::create(kFadeTime), gx::GxRemoveSelf::create(true)));
    }
    // Besides the fade, the new wave refreshes the pool's number in a score battle, when its label
    // has been made.
    if (NewBattleData::getInstance()->isScoreBattle() && m_bonusPoolLabel) {
        m_bonusPoolLabel->setString(intToString(NewBattleData::getInstance()->getBonusPool()).c_str());
    }
}

void BattleControls::fadeToBlack() {
    // Starts fully transparent, covers the 960 by 640 screen and stays black after the fade-in
    // until liftFade finds it by its tag.
    gx::GxLayerColor* black = gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 0}, 960.0f, 640.0f);
    black->runAction(gx::GxFadeIn::create(kFadeTime));
    m_screen.overlays->addChild(black, 0, kFadeTag);
}

void BattleControls::showBossBanner(int unitId, std::function<void()> done) {
    // Stored before the banner is made, because onBossBannerDone may run during the making and
    // would find nothing otherwise.
    m_bossBannerDone = std::move(done);
    // Without a banner the call has run already.
    if (gx::GxLayer* banner = BattleOverlays::createBossBanner(
            unitId, gx::GxCallFunc::create(this, gx::gxSelector(&BattleControls::onBossBannerDone)))) {
        m_screen.overlays->addChild(banner);
    }
}

void BattleControls::onBossBannerDone() {
    // The banner calls back from its own timeline; the screen may have left the stage meanwhile.
    const std::function<void()> done = std::move(m_bossBannerDone);
    // Emptied before the call runs, so that done may show another banner and store its own call
    // without losing it. A second report finds an empty function and does nothing.
    m_bossBannerDone = nullptr;
    if (done && isRunning()) {
        done();
    }
}

void BattleControls::showWaveDialogue(int wave, std::function<void()> done) {
    // Stored first, since onWaveDialogueDone reads it when the conversation reports, however soon
    // that is.
    m_waveDialogueDone = std::move(done);
    BattleDialogue::getInstance()->showForWave(
        wave, gx::GxCallFunc::create(this, gx::gxSelector(&BattleControls::onWaveDialogueDone)));
}

void BattleControls::onWaveDialogueDone() {
    // The conversation may close after the screen has left the stage.
    const std::function<void()> done = std::move(m_waveDialogueDone);
    // Cleared before done runs, as for the boss banner, so a conversation started from within it
    // keeps its own call.
    m_waveDialogueDone = nullptr;
    if (done && isRunning()) {
        done();
    }
}

void BattleControls::showInterface(bool shown) {
    // The new-turn alert and the skill-name banner are children of this node and go with it; the
    // hand banner hangs in the reactions container and does not.
    setVisible(shown);
}

// The turn and the hand.
bool BattleControls::playNewRoundAlert(std::function<void()> ended) {
    // Built once and played again on later turns. If it could not be made the pointer stays null,
    // and the next turn tries again.
    if (!m_newRoundAlert) {
        m_newRoundAlert = SKAnimationSprite::create("ni_de_hui_hui_zi", "SKAnimationAtlas");
        if (m_newRoundAlert) {
            m_newRoundAlert->setPosition(kScreenCentre);
            addChild(m_newRoundAlert, kNewRoundAlertZ);
        }
    }
    // On false the ended call has been dropped and will not run, so the caller has to go on by
    // itself.
    if (!m_newRoundAlert || !m_newRoundAlert->playAnimationNumber(1, false)) {
        return false;
    }
    // Added only once the animation plays, so a failed start leaves no call behind that a later
    // turn's alert would set off.
    m_newRoundAlert->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd, [ended = std::move(ended)](NewSKBaseSprite*) { ended(); }, false);
    return true;
}

void BattleControls::showRetreat(bool shown) {
    // The lock holds back only showing; hiding works whether or not the buttons are locked.
    if (shown && m_buttonsLocked) {
        return;
    }
    for (CommonUtils::ButtonNode* button : {m_exitButton, m_menuArrowButton}) {
        if (button) {
            button->setVisible(shown);
        }
    }
}

void BattleControls::dimAttackButton() {
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(NOTICE_ATTACK_BUTTON_DIM);
}

void BattleControls::dealOpeningHand(const std::string& hand) {
    getPokerManager()->dealHand(hand);
}

void BattleControls::dealDrawnCards(const std::vector<std::string>& cards) {
    CPokerManager* hand = getPokerManager();
    // The chosen cards leave before the new ones come, so the drawn cards join only what the
    // player kept. addCards skips this step and leaves the choice alone.
    hand->discardSelected();
    hand->addNewCards(cards, static_cast<int>(cards.size()));
}

void BattleControls::addCards(const std::vector<std::string>& cards) {
    getPokerManager()->addNewCards(cards, static_cast<int>(cards.size()));
}

void BattleControls::offerTurnCards() {
    // Cards chosen before the kind-3 ones rise are the last turn's, which its reply left in the hand.
    getPokerManager()->announceChoice();
    getPokerManager()->selectCardsOfKind3();
}

void BattleControls::chooseCards(const std::string& indices) {
    CPokerManager* hand = getPokerManager();
    // Without this the list would add to the cards already chosen instead of replacing them.
    hand->unselectAll();
    hand->selectByIndexList(indices);
}

std::string BattleControls::chosenCardText() {
    return getPokerManager()->getSelectedIndexText();
}

int BattleControls::chosenCardCount() {
    return static_cast<int>(getPokerManager()->getSelectedList().size());
}

int BattleControls::handType() {
    return getPokerManager()->getTypeId();
}

void BattleControls::hideUnusedCards() {
    getPokerManager()->hideUnusedCards();
}

void BattleControls::markCardBonus(int bonus, const std::vector<int>& indices) {
    for (CPoker* card : getPokerManager()->getHandList()) {
        // The list is matched against each card's own index, not its place in the hand. Cards
        // outside it go back to kind 0, so marks from an earlier call vanish: bonus 2 with indices
        // 0 and 3 leaves those two at 2 and the rest at 0.
        const bool listed = std::find(indices.begin(), indices.end(), card->getIndex()) != indices.end();
        card->setKind(listed ? bonus : 0);
    }
}

bool BattleControls::throwCard(int position, int handLevel, int cardId, int number,
                               std::function<void()> landed) {
    // The position on the field becomes a screen point here; the manager sees only the point.
    return getPokerManager()->sendCard(0.0f, m_screen.standingPoint(position), handLevel, cardId, number,
                                       std::move(landed));
}

bool BattleControls::playFriendFlash(int position, std::function<void()> done) {
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    // The flash loops until it has shrunk and gone.
    gx::GxSprite* flash = scene ? createFrameAnimation("xiaoq", 10, 1000, nullptr, "_") : nullptr;
    // Without a running scene or the animation nothing is kept, and done will not run: the caller
    // has to act on the false.
    if (!flash) {
        return false;
    }
    flash->setVisible(false);
    flash->setPosition(m_screen.standingPoint(position));
    // The flash hangs in the running scene, not in this node, so hiding the interface does not
    // touch it.
    scene->addChild(flash, kTopZ);
    // Keyed by the sprite, so that several flashes can run at once and each finds its own call.
    m_flashesDone[flash] = std::move(done);
    // The call comes before the removal in the sequence, while the sprite is still there to serve
    // as the key.
    flash->runAction(
        gx::makeSequence(gx::GxScaleTo::create(kFriendFlashTime, 0.5f),
                         gx::GxCallFuncN::create(this, gx::gxSelector(&BattleControls::onFriendFlashDone)),
                         gx::GxRemoveSelf::create(true)));
    return true;
}

void BattleControls::onFriendFlashDone(gx::GxNode* flash) {
    const auto done = m_flashesDone.find(flash);
    // leaveStage empties the map, so a flash that outlasts the stage ends here without calling
    // anyone.
    if (done == m_flashesDone.end()) {
        return;
    }
    const std::function<void()> fn = std::move(done->second);
    // The entry is taken out before fn runs, because fn may start another flash and change the map
    // under the iterator.
    m_flashesDone.erase(done);
    fn();
}

// Banners and the strategy gauge.
bool BattleControls::playHandBanner(const std::string& name, std::function<void()> ended) {
    // The handlers below are added once, when the animation is made, and read this member.
    // Replacing it is what points the end at the present banner's caller.
    m_handBannerEnded = std::move(ended);
    if (!m_pokerTypeAnimation) {
        m_pokerTypeAnimation = SKAnimationSprite::create("pokerTypeAnimation", "pokerTypeAnimation");
        if (m_pokerTypeAnimation) {
            m_pokerTypeAnimation->setPosition(kScreenCentre);
            m_screen.reactions->addChild(m_pokerTypeAnimation, kTopZ);
            m_pokerTypeAnimation->addAnimationEventCallback(
                NewSKBaseSprite::kEventGongji, [this](NewSKBaseSprite*) { playHandBurst(); }, true);
            m_pokerTypeAnimation->addAnimationEventCallback(
                NewSKBaseSprite::kEventEnd,
                [this](NewSKBaseSprite*) {
                    // Empty after leaveStage, so a banner that ends later calls nothing.
                    if (m_handBannerEnded) {
                        m_handBannerEnded();
                    }
                },
                true);
        }
    }
    // False means that the animation is missing or has nothing to play under that name, so no end
    // will be reported for it.
    return m_pokerTypeAnimation && m_pokerTypeAnimation->playAnimation(name, false);
}

void BattleControls::showStrategyPoints(bool gained) {
    if (m_strategyButton) {
        gained ? m_strategyButton->refreshWithHighlight() : m_strategyButton->playConsume();
    }
}

void BattleControls::addSkillName(const std::string& name, int attackKey) {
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
        addChild(m_skillNameBanner, kTopZ);
        m_skillNameLabel = gx::GxLabelTTF::create("", "Arial", 30.0f);
        m_skillNameLabel->setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
        m_skillNameLabel->setPosition(gx::GxPoint(0.0f, 265.0f));
        m_skillNameLabel->setColor(gx::gxColor3B{0, 0, 0});
        m_skillNameBanner->addChild(m_skillNameLabel);
    }
    // The banner has been built by now, but an attack without a skill name neither plays it nor
    // takes it over from its present owner.
    if (name.empty()) {
        return;
    }
    m_skillNameBanner->setFacing(2);
    const bool shown = m_skillNameBanner->playAnimationNumber(1, false);
    m_skillNameLabel->setString("");
    // The latest attack owns the banner. If attack 7 shows a name and attack 8 then shows another,
    // removeSkillName(7) does nothing and the name of 8 stays.
    m_skillNameOwner = attackKey;
    m_skillNameHiding = false;
    // True only while the opening animation runs. A failed start has no end event to clear it, so
    // it takes the result of the play.
    m_skillNameShowing = shown;
    if (!shown) {
        return;
    }
    m_skillNameBanner->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd,
        [this, name](NewSKBaseSprite*) {
            // The name appears only when the opening has ended; until then the label is empty, so
            // an earlier name does not show through.
            m_skillNameLabel->setString(name.c_str());
            m_skillNameShowing = false;
        },
        false);
}

void BattleControls::removeSkillName(int attackKey) {
    // Nothing to do when the banner was not made, is hidden, is already closing or belongs to a
    // later attack.
    if (!m_skillNameBanner || !m_skillNameBanner->isVisible() || m_skillNameHiding ||
        attackKey != m_skillNameOwner) {
        return;
    }
    // An attack may end before its name has fully appeared. The removal then waits for the
    // opening's end and kReportDelay, by which time the flag is down, and checks the owner again.
    if (m_skillNameShowing) {
        m_skillNameBanner->addAnimationEventCallback(
            NewSKBaseSprite::kEventEnd,
            [this, attackKey](NewSKBaseSprite*) {
                after(kReportDelay, [this, attackKey] { removeSkillName(attackKey); });
            },
            false);
        return;
    }
    m_skillNameLabel->setString("");
    m_skillNameHiding = m_skillNameBanner->playAnimationNumber(2, false);
    // With no closing animation to wait for, the banner is hidden at once.
    if (!m_skillNameHiding) {
        m_skillNameBanner->setVisible(false);
        return;
    }
    m_skillNameBanner->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd,
        [this](NewSKBaseSprite* banner) {
            m_skillNameHiding = false;
            // The banner was set not to hide itself at an animation's end, so the closing has to
            // do it here.
            banner->setVisible(false);
        },
        false);
}
