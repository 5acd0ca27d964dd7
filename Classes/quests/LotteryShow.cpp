/*
 * Plays the result of a draw as a timed show and then offers two buttons. init makes one cell per
 * result and queues the steps that dim the screen, open the chest and finally call showNext. From
 * there showNext and deal call each other through a delay, with m_nextIndex as the shared
 * position, until the results run out and the buttons appear. A new card breaks that chain:
 * m_pausedForCard and m_cardPlaying hold it until a tap or a timeout restarts it through
 * resumeAfterCard. Once m_closing is set, no more results are dealt.
 */
#include "Classes/quests/LotteryShow.h"

#include <climits>

#include "Classes/base/TextUtils.h"
#include "Classes/quests/LotteryShowCell.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ScreenDoors.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/FrameAnimationSprite.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxRotateBy.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/actions/GxTargetedAction.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"

namespace {

// The reveal's steps: each waits its delay after the one before.
constexpr float kStepDelays[] = {0.0f, 0.96f, 0.0f, 0.4f, 1.16f, 0.16f};
// Steps whose delay is not above this get no delay action, so steps 0 and 2 follow directly on
// what precedes them.
constexpr float kNoDelay = 0.01f;
constexpr float kFrameTime = 0.04f;
// Screen points of the 960 x 640 design.
const gx::GxPoint kSingleResult(480.0f, 280.0f);
// Five columns spread over the width of 520 stand 130 apart, from x 220 to 740. The top row lies
// on the upper edge, y 350, and the second row 150 lower, at y 200.
const gx::GxRect kGrid(220.0f, 200.0f, 520.0f, 150.0f);
constexpr size_t kPerRow = 5;
constexpr float kRowStep = 150.0f;
const gx::GxPoint kAgainPosition(275.0f, 80.0f);
const gx::GxPoint kConfirmPosition(685.0f, 80.0f);
constexpr float kButtonScale = 0.864f;
constexpr float kButtonTouchShare = 0.7f;
constexpr float kEffectScale = 2.0f;
constexpr std::uint8_t kDimOpacity = 204;
constexpr float kDimFade = 0.12f;
constexpr float kChestFlashScale = 0.75f;
constexpr float kChestFlashFadeIn = 0.28f;
constexpr float kTurnTime = 5.0f;
// Practically endless: 26 frames of 0.04 s make about one second a loop, so the light outlasts any
// show.
constexpr unsigned int kChestLightLoops = 2147483646;
const gx::GxPoint kTreasurePosition(0.0f, 90.0f);
const gx::GxPoint kLightingPosition(-15.0f, 40.0f);
const gx::GxPoint kChestRaised(0.0f, 190.0f);
constexpr float kChestRaisedScale = 0.75f;
// As long as the delay before the last step, so the first result is dealt when the chest has
// finished rising.
constexpr float kChestRaise = 0.16f;
constexpr float kCloseGrow = 0.08f;
constexpr float kCloseGrowScale = 1.26f;
constexpr float kCloseShrink = 0.01f;
constexpr float kCloseShrinkScale = 0.08f;
constexpr float kCloseFade = 0.08f;
constexpr int kCardZOrder = 2147483646;
// Lets stopCardWait find the timeout among the other actions running on the show, such as the
// opening timeline and the dealing delays.
constexpr int kCardWaitTag = 0x10770;
constexpr const char* kPriceFont = "tan_suo_bao_shi_shu_zhi.fnt";

gx::GxSprite* effect(const char* name, int frames, unsigned int loops, bool removeWhenDone) {
    return createFrameAnimationSprite(name, frames, loops, nullptr, "_", kFrameTime, removeWhenDone);
}

// A missing effect is skipped, and the step that asked for it carries on.
void addIfMade(gx::GxNode* parent, gx::GxNode* child, const gx::GxPoint& position, float scale) {
    if (!child) {
        return;
    }
    child->setPosition(position);
    child->setScale(scale);
    parent->addChild(child);
}

// The wait for a new card's reveal ends: a later reveal gets its own.
void stopCardWait(gx::GxNode* show) {
    if (gx::GxAction* wait = show->getActionByTag(kCardWaitTag)) {
        show->stopAction(wait);
    }
}

gx::GxSprite* picture(const char* name) {
    return gx::GxSprite::create(name);
}

}  // namespace

LotteryShow::LotteryShow(const std::vector<_ItemInfo>& results, int price, QuestType questType,
                         gx::GxObject* drawAgain)
    : m_results(results.begin(), results.begin() + std::min(results.size(), kMostResults)),
      m_questType(questType),
      m_price(price),
      m_drawAgain(drawAgain) {}

LotteryShow* LotteryShow::create(const std::vector<_ItemInfo>& results, int price, QuestType questType,
                                 gx::GxObject* drawAgain) {
    auto* show = new LotteryShow(results, price, questType, drawAgain);
    return gx::gxAutoreleaseIfInit(show, show->init());
}

bool LotteryShow::init() {
    if (!GxLayer::init()) {
        return false;
    }
    m_stage = gx::GxNode::create();
    m_stage->setPosition(DESIGN_CENTER);
    addChild(m_stage);
    // Still returns true, so the caller gets a valid show that removes itself once its actions
    // run. No cells or steps are made for it.
    if (m_results.empty()) {
        runAction(gx::GxRemoveSelf::create(true));
        return true;
    }
    // Each cell is given the address of an entry in m_results. The vector must not grow, shrink or
    // be replaced while the cells live, or those pointers dangle.
    for (const _ItemInfo& result : m_results) {
        m_cells.emplace_back(LotteryShowCell::create(&result, this));
    }
    gx::GxArray* timeline = gx::GxArray::create();
    // The delays add up, so the steps fire at about 0, 0.96, 0.96, 1.36, 2.52 and 2.68 seconds.
    // The step number travels in a GxInteger because the callback takes an object.
    for (size_t step = 0; step < std::size(kStepDelays); ++step) {
        if (kStepDelays[step] > kNoDelay) {
            timeline->addObject(gx::GxDelayTime::create(kStepDelays[step]));
        }
        timeline->addObject(gx::GxCallFuncO::create(this, gx::gxSelector(&LotteryShow::onStep),
                                                    gx::GxInteger::create(static_cast<int>(step))));
    }
    runAction(gx::GxSequence::create(timeline));
    return true;
}

void LotteryShow::addToScene() {
    GameScene::getInstance()->addPopup(this, 0, nullptr);
}

void LotteryShow::onEnter() {
    GxLayer::onEnter();
    // Registered on entering and removed on leaving; m_registered keeps onExit from removing a
    // delegate that was not added.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    m_registered = true;
}

void LotteryShow::onExit() {
    // The reveal hands its close action to us: neither may keep the other alive once we leave.
    m_pendingCardClose = nullptr;
    m_cardAnimation = nullptr;
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

LotteryShowCell* LotteryShow::getCell(size_t index) const {
    return index < m_cells.size() ? static_cast<LotteryShowCell*>(m_cells[index].get()) : nullptr;
}

void LotteryShow::onStep(gx::GxObject* step) {
    auto* number = dynamic_cast<gx::GxInteger*>(step);
    // An argument that is not a GxInteger becomes -1 and falls through to the default, which does
    // nothing.
    switch (number ? number->getValue() : -1) {
        case 0:
            addIfMade(this, effect("treasurelight", 30, 1, true), DESIGN_CENTER, kEffectScale);
            break;
        case 1:
            // Starts fully transparent and fades to 204 of 255, about 80 percent. Its z of -1 puts
            // it behind the stage, so the chest and the results stay bright.
            m_dimLayer =
                gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 0}, DESIGN_SIZE.width, DESIGN_SIZE.height);
            addChild(m_dimLayer, -1);
            m_dimLayer->runAction(gx::GxFadeTo::create(kDimFade, kDimOpacity));
            break;
        case 2:
            openChest();
            // Creates m_chest, which steps 3 and 4 use without a check, so this step must stay
            // ahead of them.
            break;
        case 3:
            addIfMade(m_stage, effect("treasure", 28, 1, true), kTreasurePosition, kEffectScale);
            addIfMade(m_chest, effect("Chest_Lighting", 26, kChestLightLoops, true), kLightingPosition, 1.0f);
            break;
        case 4:
            m_chest->runAction(gx::makeSpawn(gx::GxMoveTo::create(kChestRaise, kChestRaised),
                                             gx::GxScaleTo::create(kChestRaise, kChestRaisedScale)));
            break;
        case 5:
            showNext();
            break;
        default:
            break;
    }
}

void LotteryShow::openChest() {
    m_chest = gx::GxNode::create();
    gx::GxSprite* flash = picture("wu_jiang_flash.png");
    flash->setScale(kChestFlashScale);
    flash->setOpacity(0);
    // Two actions run side by side on the flash: an endless turn of 360 degrees in 5 seconds and a
    // short fade-in. It is added before the chest picture and therefore lies behind it.
    flash->runAction(gx::GxRepeatForever::create(gx::GxRotateBy::create(kTurnTime, 360.0f)));
    flash->runAction(gx::GxFadeIn::create(kChestFlashFadeIn));
    m_chest->addChild(flash);
    // Not removed when done, unlike the other effects, so the chest stays on stage after its 18
    // frames.
    addIfMade(m_chest, effect("treasure_Chest", 18, 1, false), gx::GxPoint(), 1.0f);
    m_stage->addChild(m_chest);
}

// Subtracting the centre turns a screen point into one relative to the stage, which sits at
// DESIGN_CENTER. Index 6 of 10 is column 1 of row 1: x is 220 + 130 = 350 and y is 350 - 150 = 200
// before the subtraction. Apart from the single result, count does not matter, so a part-filled
// row starts at the left and is not centred.
gx::GxPoint LotteryShow::targetOf(size_t index, size_t count) {
    if (count == 1) {
        return kSingleResult - DESIGN_CENTER;
    }
    const float x = kGrid.origin.x + kGrid.size.width / 4.0f * static_cast<float>(index % kPerRow);
    const float y = kGrid.origin.y + kGrid.size.height - kRowStep * static_cast<float>(index / kPerRow);
    return gx::GxPoint(x, y) - DESIGN_CENTER;
}

void LotteryShow::showNext() {
    const size_t count = m_results.size();
    if (m_closing || m_nextIndex > count) {
        return;
    }
    // The step past the last result adds the buttons once. With 10 results, index 10 adds them and
    // moves on to 11, and the check above turns away later calls.
    if (m_nextIndex == count) {
        addButton();
        ++m_nextIndex;
        return;
    }
    LotteryShowCell* cell = getCell(m_nextIndex);
    if (cell->isNewCard()) {
        pauseForCard(m_nextIndex);
        // Checked again because pauseForCard does not always pause: when no reveal could be made,
        // the result is dealt right away.
        if (m_pausedForCard) {
            return;
        }
    }
    deal(m_nextIndex);
}

// The reveal is given a callback to onCardShown, through which it reports that it is done and
// hands over the action that closes it. Until then m_cardPlaying makes taps do nothing.
// m_nextIndex stays on this card during the pause, so resuming deals the same result.
void LotteryShow::pauseForCard(size_t index) {
    const _ItemInfo& result = m_results[index];
    gx::GxObject* handOver =
        gx::GxCallFuncO::create(this, gx::gxSelector(&LotteryShow::onCardShown), nullptr);
    gx::GxLayer* card =
        ScreenDoors::createNewCardReveal(result.itemId, result.firstTime ? 1 : 0, handOver, kCardPriority);
    if (!card) {
        // Nothing to wait for: the card is dealt at once.
        getCell(index)->setNewCard(false);
        return;
    }
    m_cardAnimation = card;
    m_pausedForCard = true;
    m_cardPlaying = true;
    GameScene::getInstance()->addPopup(card, kCardZOrder, nullptr);
    // Guards against a reveal that does not report back: after kCardWait the show takes it down
    // itself and goes on.
    gx::GxAction* wait =
        gx::makeSequence(gx::GxDelayTime::create(kCardWait),
                         gx::GxCallFunc::create(this, gx::gxSelector(&LotteryShow::onCardWaitOver)));
    wait->setTag(kCardWaitTag);
    runAction(wait);
}

// Sends a cell from the chest to its place and schedules the next one after the same 0.2 seconds,
// so a cell leaves as the previous one lands. The index moves on here, before that delayed
// showNext reads it.
void LotteryShow::deal(size_t index) {
    m_pausedForCard = false;
    LotteryShowCell* cell = getCell(index);
    cell->setPosition(m_chest ? m_chest->getPosition() : gx::GxPoint());
    cell->flyTo(targetOf(index, m_results.size()), kDealInterval);
    runAction(gx::makeSequence(gx::GxDelayTime::create(kDealInterval),
                               gx::GxCallFunc::create(this, gx::gxSelector(&LotteryShow::showNext))));
    // The z of -1 puts the cell behind the chest, so it seems to come out of it.
    m_stage->addChild(cell, -1);
    ++m_nextIndex;
}

// Leaves m_pausedForCard set: the dealing now waits for a tap without a time limit. An argument of
// another type leaves no close action, and resuming then merely drops the reference to the reveal.
void LotteryShow::onCardShown(gx::GxObject* closeAction) {
    m_pendingCardClose = dynamic_cast<gx::GxCallFunc*>(closeAction);
    m_cardPlaying = false;
    stopCardWait(this);
}

void LotteryShow::onCardWaitOver() {
    if (!m_cardPlaying) {
        return;
    }
    // The reveal never handed over: it goes, and the dealing goes on.
    if (auto* card = getCardAnimation()) {
        card->removeFromParent();
    }
    m_cardPlaying = false;
    resumeAfterCard();
}

bool LotteryShow::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // A tap counts only between the end of a reveal and the dealing of its card. The index check
    // protects resumeAfterCard, which uses the cell at m_nextIndex unchecked.
    if (m_pausedForCard && !m_cardPlaying && m_nextIndex < m_results.size()) {
        resumeAfterCard();
    }
    return true;
}

void LotteryShow::resumeAfterCard() {
    if (auto* closeCard = static_cast<gx::GxCallFunc*>(m_pendingCardClose.get())) {
        // Held locally so that the member can be emptied before the action runs; the action is
        // then neither run a second time nor destroyed midway.
        gx::GxRetainRef held(closeCard);
        m_pendingCardClose = nullptr;
        closeCard->execute();
    }
    m_cardAnimation = nullptr;
    // Must come before showNext, which would otherwise see the same card as new and pause for it
    // again.
    getCell(m_nextIndex)->setNewCard(false);
    showNext();
}

// Stacks the normal picture over the pressed one, so hiding the normal one is enough to show the
// button pressed. The callbacks capture bare pointers: the picture is a child of the button, and
// the button belongs to the show's stage.
gx::GxNode* LotteryShow::makeButton(gx::GxRetainRef& normal, gx::GxRetainRef& pressed,
                                    const gx::GxPoint& position, bool drawAgain) {
    auto* normalPicture = static_cast<gx::GxNode*>(normal.get());
    auto* pressedPicture = static_cast<gx::GxNode*>(pressed.get());
    CommonUtils::ButtonNode* button =
        CommonUtils::ButtonNode::create(normalPicture->getContentSize() * kButtonTouchShare);
    button->setPosition(position - DESIGN_CENTER);
    button->setScale(kButtonScale);
    button->setSwallowTouches(true);
    button->setTouchPriority(kButtonPriority);
    button->addChild(pressedPicture);
    button->addChild(normalPicture);
    button->setBeganCallback([normalPicture](bool) { normalPicture->setVisible(false); });
    button->setMovedCallback([normalPicture](bool inside) { normalPicture->setVisible(!inside); });
    button->setCancelledCallback([normalPicture](bool) { normalPicture->setVisible(true); });
    button->setEndedCallback([this, normalPicture, drawAgain](bool inside) {
        normalPicture->setVisible(true);
        // Letting go outside the button restores the picture and does nothing else.
        if (!inside) {
            return;
        }
        close(drawAgain);
        if (!drawAgain) {
            GameGuideManager::getInstance()->trigger("select");
        }
    });
    m_stage->addChild(button);
    return button;
}

void LotteryShow::addButton() {
    m_confirmNormal = picture("tan_suo_que_ren_an_niu.png");
    m_confirmPressed = picture("tan_suo_que_ren_an_niu_down.png");
    m_confirmText = picture("tan_suo_que_ren_zi.png");
    // Written in full: the price is what the player pays.
    gx::GxLabelBMFont* price = gx::GxLabelBMFont::create(
        intToString(m_price).c_str(), kPriceFont, gx::kGxLabelAutomaticWidth, gx::kGxTextAlignmentCenter);
    m_priceLabel = price;
    m_currencyIcon = picture(m_questType == kQuestItemCopper ? "zhu_jie_mian_tong_zi.png"
                                                             : "zhu_jie_mian_yun_zuan_shi.png");
    // Just a single result takes the first set of pictures; any larger count takes the second.
    const bool one = m_results.size() == 1;
    m_againNormal = picture(one ? "tan_suo_yi_ci_an_niu.png" : "tan_suo_shi_ci_an_niu.png");
    m_againPressed = picture(one ? "tan_suo_yi_ci_an_niu_down.png" : "tan_suo_shi_ci_an_niu_down.png");
    m_againText = picture(one ? "tan_suo_yi_ci_wen_zi.png" : "tan_suo_shi_ci_wen_zi.png");

    m_againButton = makeButton(m_againNormal, m_againPressed, kAgainPosition, true);
    auto* text = static_cast<gx::GxNode*>(m_againText.get());
    text->setPosition(gx::GxPoint(-57.0f, 2.0f));
    text->setScale(0.95f);
    m_againButton->addChild(text);
    auto* icon = static_cast<gx::GxNode*>(m_currencyIcon.get());
    icon->setPositionX(31.0f);
    m_againButton->addChild(icon);
    // Without a price label the button is still complete and usable.
    if (price) {
        price->setPositionX(93.0f);
        m_againButton->addChild(price);
    }
    GameGuideManager::getInstance()->trigger("select");
    m_confirmButton = makeButton(m_confirmNormal, m_confirmPressed, kConfirmPosition, false);
    m_confirmButton->addChild(static_cast<gx::GxNode*>(m_confirmText.get()));
}

void LotteryShow::close(bool drawAgain) {
    if (m_closing) {
        return;
    }
    // Set before the animation starts, so a second tap on either button is ignored and a dealing
    // delay still running ends in showNext without effect.
    m_closing = true;
    stopCardWait(this);
    // Closing before step 1 finds no dim layer, so there is nothing to fade.
    gx::GxFiniteTimeAction* fade =
        m_dimLayer ? gx::GxTargetedAction::create(m_dimLayer, gx::GxFadeTo::create(kCloseFade, 0)) : nullptr;
    // The show runs the sequence and targets the stage: 0.08 s growing to 1.26, then the quick
    // shrink beside the 0.08 s fade. The final callback thus comes after about 0.16 s, when the
    // dimming has gone.
    runAction(gx::makeSequence(
        gx::GxTargetedAction::create(m_stage, gx::GxScaleTo::create(kCloseGrow, kCloseGrowScale)),
        gx::makeSpawn(
            gx::GxTargetedAction::create(m_stage, gx::GxScaleTo::create(kCloseShrink, kCloseShrinkScale)),
            fade),
        gx::GxCallFunc::create(this, drawAgain ? gx::gxSelector(&LotteryShow::finishCloseAndDrawAgain)
                                               : gx::gxSelector(&LotteryShow::finishClose))));
}

void LotteryShow::finishClose() {
    // Held: the removal lets the show go while this runs.
    gx::GxRetainRef self(this);
    removeFromParent();
}

void LotteryShow::finishCloseAndDrawAgain() {
    // Both held until the repeat action has run: the removal lets the show, and with it the action, go.
    gx::GxRetainRef self(this);
    gx::GxRetainRef again(m_drawAgain);
    removeFromParent();
    // Runs after the removal, so the old show has left the scene before the next draw starts.
    // Without a GxCallFunc the show simply closes.
    if (auto* action = dynamic_cast<gx::GxCallFunc*>(again.get())) {
        action->execute();
    }
}
