/*
 * Pushes the popup that announces a general's new rarity and reads the sprites, labels and icons
 * under its content. What it shows comes from a login string or, for a general not owned, from his
 * card, so the login has to run before the popup is pushed. One test covers the stars, the name,
 * the text placed after it and the icon; the other compares the gain texts with what the general
 * table's entry computes. Both pop the window before the next case pushes its own.
 */
#include "Classes/cards/CLayerTrainSecRarityUpSuccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/ui/CItemAvatar.h"
#include "tests/Classes/cards/CardTablesFixture.h"

namespace gx::test {
namespace {

class CLayerTrainSecRarityUpSuccessTest : public CardTablesFixture {
protected:
    // The cast answers null when the pushed window is of another type, so callers assert the
    // result before they use it.
    static CLayerTrainSecRarityUpSuccess* popupOf(int generalId) {
        return dynamic_cast<CLayerTrainSecRarityUpSuccess*>(WindowManager::getInstance()->pushWindow(
            &CLayerTrainSecRarityUpSuccess::create, GxInteger::create(generalId)));
    }

    // The lit places of the six.
    static int litStars(TrainResultPopup* popup) {
        // Lit and unlit places are told apart by their image alone, and sprites with other images
        // are skipped. A general of rarity 2 gives two lit places out of six.
        int lit = 0;
        int places = 0;
        for (GxSprite* sprite : childrenOf<GxSprite>(popup->getContent())) {
            if (shows(sprite, "wu_jiang_xin_xing_xing.png")) {
                ++lit;
                ++places;
            } else if (shows(sprite, "wu_jiang_xin_xing_xing_di.png")) {
                ++places;
            }
        }
        EXPECT_EQ(places, 6);
        return lit;
    }
};

TEST_F(CLayerTrainSecRarityUpSuccessTest, TheStarsTheNameAndWhereItsReachedStands) {
    struct Case {
        const char* name;
        int generalId;
        // The owned general's rarity; -1: not owned.
        int rarity;
        int lit;
        const char* shownName;
        // The x of the "已升至" label: 100 after the six-byte name "关羽", 140 after the twelve-byte
        // "诸葛孔明".
        float reachedX;
    };
    const Case cases[] = {
        {"the top rarity", kGeneral, 6, 6, "关羽", 100.0f},
        {"an owned one at 3", kGeneral, 3, 3, "关羽", 100.0f},
        // His card's rarity, 2; a name of twelve bytes.
        {"not owned", 110003, -1, 2, "诸葛孔明", 140.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rarity >= 0) {
            // The twelfth number is the rarity; the eleven before it are those of kDetails.
            login("110001,10,0,1,0,1,0,0,11,12,13," + intToString(c.rarity));
        } else {
            // Neither the details nor the bag names 110003, so his stars have to come from his
            // card.
            login(kDetails, "5001,1");
        }
        TrainResultPopup* popup = popupOf(c.generalId);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(litStars(popup), c.lit);
        GxLabelTTF* name = labelShowing(popup->getContent(), c.shownName);
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->getPosition().equals(GxPoint(30.0f, 107.0f)));
        GxLabelTTF* reached = labelShowing(popup->getContent(), "已升至");
        ASSERT_NE(reached, nullptr);
        EXPECT_TRUE(reached->getPosition().equals(GxPoint(c.reachedX, 107.0f)));
        const std::vector<CItemAvatar*> icons = childrenOf<CItemAvatar>(popup->getContent());
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0]->getItemId(), c.generalId);
        WindowManager::getInstance()->popWindow(nullptr);
    }
}

TEST_F(CLayerTrainSecRarityUpSuccessTest, EachRowShowsTheValueBeforeNowAndTheGain) {
    for (const int rarity : {1, 4}) {
        SCOPED_TRACE(rarity);
        login("110001,10,0,1,0,1,0,0,11,12,13," + intToString(rarity));
        const CGeneral* general = GeneralTable::getInstance()->find(kGeneral);
        ASSERT_NE(general, nullptr);
        TrainResultPopup* popup = popupOf(kGeneral);
        ASSERT_NE(popup, nullptr);
        GxNode* content = popup->getContent();
        // The expected gains come from the general's own getters, not from fixed numbers, so the
        // test holds as long as the popup and the table agree.
        const int gain = general->getAtk() - general->getPrevRarityAtk();
        if (rarity == 1) {
            EXPECT_EQ(gain, 0) << "nothing below the first rarity";
        }
        GxLabelTTF* gainLabel = labelShowing(content, "(攻击+" + intToString(gain) + ")");
        ASSERT_NE(gainLabel, nullptr);
        EXPECT_TRUE(gainLabel->getPosition().equals(GxPoint(140.0f, -23.5f)));
        GxLabelTTF* life = labelShowing(
            content, "(生命+" + intToString(general->getHp() - general->getPrevRarityHp()) + ")");
        ASSERT_NE(life, nullptr);
        // The life row stands 75 below the attack row.
        EXPECT_FLOAT_EQ(life->getPositionY(), -98.5f);
        EXPECT_NE(labelShowing(content,
                               "(防御+" + intToString(general->getDef() - general->getPrevRarityDef()) + ")"),
                  nullptr);
        int captions = 0;
        for (GxLabelTTF* label : labelsUnder(content)) {
            captions += std::string(label->getString()) == "攻击成长:" ? 1 : 0;
        }
        EXPECT_EQ(captions, 2) << "a shadow and the face";
        WindowManager::getInstance()->popWindow(nullptr);
    }
}

}  // namespace
}  // namespace gx::test
