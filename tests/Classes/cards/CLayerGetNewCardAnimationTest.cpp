/*
 * Checks the card reveal against a clock stepped by hand. Once shown, the layer locks touches,
 * spins in a white frame and puts the card over it; then it gives the lock back and runs the
 * caller's completion. Through that completion it hands out its own close action, which the caller
 * may run much later to fade the card and remove the layer. Receiver plays the caller and keeps
 * the action in between. Most checks sit just before and just after a step of the timeline, so
 * changing one delay moves what the later ones see.
 */
#include "Classes/cards/CLayerGetNewCardAnimation.h"

#include <gtest/gtest.h>

#include "Classes/shell/GameScene.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/GeneralImageBig.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/sprites/GxSprite.h"
#include "tests/support/GxDesignSnapshot.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

constexpr int kGeneral = 110001;
constexpr int kRevealPriority = -2147473645;

// Keeps the close action the reveal hands over.
class Receiver : public GxObject {
public:
    void onCardShown(GxObject* closer) {
        ++runs;
        // An object of another class casts to null, so a closer that is set proves its kind as
        // well as its arrival.
        this->closer = dynamic_cast<GxCallFunc*>(closer);
    }
    int runs = 0;
    // Holds a reference of its own, because the action is run long after the handover: more than
    // ten seconds later in one test.
    GxRetainRef closer;
};

class CLayerGetNewCardAnimationTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        m_receiver = new Receiver();
    }
    void TearDown() override {
        // The scene is cleared while the receiver still exists, so that no reveal left on it can
        // call a deleted object.
        GameScene::getInstance()->removePopups();
        m_receiver->release();
        PopupFixture::TearDown();
    }

    GxObject* completion() {
        return GxCallFuncO::create(m_receiver, gxSelector(&Receiver::onCardShown), nullptr);
    }
    // On the running scene as the callers put it; the clock starts with the next step.
    CLayerGetNewCardAnimation* show(int flag, GxObject* completion) {
        CLayerGetNewCardAnimation* card = CLayerGetNewCardAnimation::create(
            CLayerGetNewCardAnimation::makeArgs(kGeneral, flag, completion), kRevealPriority);
        if (card) {
            GameScene::getInstance()->addChild(card, GameScene::kPopupZOrder);
            // Spends the step that starts the clock on zero seconds, so that run(0.35f) afterwards
            // means 0.35 s into the timeline and not a frame less.
            director()->getScheduler()->update(0.0f);
        }
        return card;
    }
    // Scheduler time in frames of 1/100 s.
    void run(float seconds) {
        // The slack of 1e-4 absorbs rounding in the running sum. For 0.06 s, six additions of 0.01
        // may end a hair below 0.06, and without the slack a seventh frame would run.
        for (float done = 0.0f; done < seconds - 1e-4f; done += 0.01f) {
            director()->getScheduler()->update(0.01f);
        }
    }
    static bool onScene(GxNode* node) { return node->getParent() == GameScene::getInstance(); }
    // Needs a completed reveal: before the handover there is no action to execute.
    void runCloser() { static_cast<GxCallFunc*>(m_receiver->closer.get())->execute(); }

    Receiver* m_receiver = nullptr;
};

TEST_F(CLayerGetNewCardAnimationTest, ArgumentsWithoutAGeneralMakeNoReveal) {
    // Refused are a missing argument, an id that is not wrapped in an array, and an array without
    // an id. The id at index 0 is the one required element.
    EXPECT_EQ(CLayerGetNewCardAnimation::create(nullptr, 0), nullptr);
    EXPECT_EQ(CLayerGetNewCardAnimation::create(GxInteger::create(kGeneral), 0), nullptr);
    EXPECT_EQ(CLayerGetNewCardAnimation::create(GxArray::create(), 0), nullptr);
    CLayerGetNewCardAnimation* card =
        CLayerGetNewCardAnimation::create(makeArray(GxInteger::create(kGeneral)), kRevealPriority);
    ASSERT_NE(card, nullptr) << "flag and completion may be missing";
    EXPECT_EQ(card->getPriority(), kRevealPriority);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "nothing is locked before the reveal is shown";
}

// Flag 0 and flag 1 give the same timeline.
TEST_F(CLayerGetNewCardAnimationTest, TheCardShowsAt042AndTouchesComeBackAt059) {
    for (const int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        // Both passes share one receiver, so its count has to start again from zero.
        m_receiver->runs = 0;
        // Called for its side effect: reading the sounds also empties the record, so the next read
        // holds this pass's sound alone.
        sounds();
        CLayerGetNewCardAnimation* card = show(flag, completion());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getFlag(), flag == 1);
        EXPECT_EQ(sounds(), std::vector<std::string>{"get_s"});
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
        EXPECT_EQ(card->getWhiteFrame()->getParent(), card);
        EXPECT_TRUE(card->getWhiteFrame()->getPosition().equals(GxPoint(480.0f, 360.0f)));
        EXPECT_EQ(card->getWhiteFrame()->getScale(), 0.5f);

        // The runs add up to 0.35, 0.41, 0.43, 0.58 and 0.60 s, which puts a check one hundredth
        // before and one after both the card at 0.42 s and the unlocking at 0.59 s.
        run(0.35f);
        EXPECT_FLOAT_EQ(card->getWhiteFrame()->getScale(), 1.0f) << "spun in by 0.32 s";
        run(0.06f);
        EXPECT_EQ(card->getCardImage(), nullptr) << "0.41 s";
        EXPECT_EQ(card->getFlash(), nullptr);
        run(0.02f);
        ASSERT_NE(card->getCardImage(), nullptr) << "0.43 s";
        EXPECT_EQ(card->getCardImage()->getParent(), card->getWhiteFrame());
        EXPECT_TRUE(card->getCardImage()->getPosition().equals(GxPoint(169.0f, 227.0f)));
        EXPECT_EQ(card->getCardImage()->getGeneralId(), kGeneral);
        EXPECT_EQ(card->getFlash()->getParent(), card);
        EXPECT_EQ(card->getFlash()->getZOrder(), -1);
        EXPECT_EQ(card->getFlash()->getScale(), 1.6f);

        run(0.15f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "0.58 s";
        EXPECT_EQ(m_receiver->runs, 0);
        EXPECT_FALSE(card->isRevealed());
        run(0.02f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "0.60 s";
        EXPECT_EQ(m_receiver->runs, 1);
        EXPECT_NE(m_receiver->closer.get(), nullptr) << "the close action is a GxCallFunc";
        EXPECT_TRUE(card->isRevealed());
        EXPECT_EQ(card->getWhiteFrame()->getOpacity(), 0) << "faded behind the card";
        EXPECT_EQ(card->getFlash()->getOpacity(), 255);
        // The closed layer leaves after 0.22 s, so 0.3 s clears the scene before the second flag
        // is tried.
        runCloser();
        run(0.3f);
        EXPECT_FALSE(onScene(card));
    }
}

TEST_F(CLayerGetNewCardAnimationTest, ClosedLongAfterTheRevealTheCardFadesAndTheLayerGoes) {
    CLayerGetNewCardAnimation* card = show(1, completion());
    run(10.0f);
    ASSERT_TRUE(onScene(card)) << "kept until the caller closes it";
    const float turned = card->getFlash()->getRotation();
    run(1.0f);
    EXPECT_NE(card->getFlash()->getRotation(), turned) << "the flash keeps turning";
    ASSERT_NE(m_receiver->closer.get(), nullptr);

    GeneralImageBig* image = card->getCardImage();
    ASSERT_NE(image, nullptr);
    // The layer drops the image when its fade ends; this reference keeps it alive so that its
    // parent can still be asked.
    image->retain();
    runCloser();
    // Running the same action twice must do no harm: the times below are those of a single close.
    runCloser();
    // 0.21 s falls between the removal of the card at 0.2 s and that of the layer at 0.22 s; the
    // run of 0.02 s further down passes the second.
    run(0.21f);
    EXPECT_EQ(image->getParent(), nullptr) << "faded and removed after 0.2 s";
    image->release();
    EXPECT_EQ(card->getFlash()->getOpacity(), 0);
    EXPECT_TRUE(onScene(card));
    run(0.02f);
    EXPECT_FALSE(onScene(card)) << "removed 0.22 s after the close";
}

TEST_F(CLayerGetNewCardAnimationTest, LeavingBeforeTheRevealGivesTheLockBackAndRunsNothing) {
    CLayerGetNewCardAnimation* card = show(1, completion());
    run(0.3f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    // At 0.3 s the timeline has not yet reached its own unlocking, so it is the removal that must
    // give the lock back.
    card->removeFromParent();
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    // Runs past 0.59 s, where unlocking and completion would have come. A count still at zero
    // shows that the lock is not given back twice.
    run(1.0f);
    EXPECT_EQ(m_receiver->runs, 0);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(CLayerGetNewCardAnimationTest, WithoutACompletionTheCardStaysUntilItsParentRemovesIt) {
    CLayerGetNewCardAnimation* card = show(0, GxInteger::create(3));
    ASSERT_NE(card, nullptr) << "a third element of another class is no completion";
    run(0.6f);
    EXPECT_TRUE(card->isRevealed());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    run(5.0f);
    EXPECT_TRUE(onScene(card));
    EXPECT_NE(card->getCardImage(), nullptr);
}

TEST_F(CLayerGetNewCardAnimationTest, TheWhiteFrameGivesWayToTheCard) {
    CLayerGetNewCardAnimation* card = show(1, nullptr);
    run(0.35f);
    // A point of the frame beside the card: white while the frame shows, then the card's border, the
    // flash or the dark behind.
    const GxPoint beside(480.0f + 160.0f, 360.0f - 100.0f);
    const gxColor4B white{250, 250, 250, 255};
    {
        GxDesignSnapshot frame(card);
        // Both points must first be seen white; otherwise the two checks at the end would also
        // pass for a frame that was never drawn.
        EXPECT_TRUE(frame.near(beside.x, beside.y, white));
        EXPECT_TRUE(frame.near(480.0f, 360.0f, white)) << "the frame's middle, before the card";
    }
    // Brings the time to 0.75 s, when the card is up and the frame behind it has faded.
    run(0.4f);
    GxDesignSnapshot revealed(card);
    EXPECT_FALSE(revealed.near(beside.x, beside.y, white));
    EXPECT_FALSE(revealed.near(480.0f, 360.0f, white)) << "the card lies over the frame's middle";
}

}  // namespace
}  // namespace gx::test
