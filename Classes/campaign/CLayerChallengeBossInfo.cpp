/*
 * Builds a popup that describes one stage's boss and leads on to the fight. The factory unpacks
 * the stage id and init just stores it with the priorities; the nodes come later, when onEnter
 * first runs and calls build. There ChallengeBoss::find turns the id into an enemy, a general and
 * a stage record, and each group of nodes depends on the record it reads. The fight takes two
 * steps: onFight sets a flag and schedules replaceByLegionChoice, which swaps the windows after
 * the press has returned, provided the popup is still on top.
 */
#include "Classes/campaign/CLayerChallengeBossInfo.h"

#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/campaign/BattleLegionSelectView.h"
#include "Classes/campaign/ChallengeBoss.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/EnemyRecord.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/SuitNations.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/StarLevelNode.h"
#include "engine/GxDirector.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kFont = "TrebuchetMS-Bold";
constexpr const char* kFramePicture = "xuan_guan_wu_jiang_kuang_1.png";
// Sizes the background and also places the close button, at x 504 and y 355 - 28.5 = 326.5, so a
// new size moves both. The other positions in build are plain numbers and have to be adjusted by
// hand.
const gx::GxSize kPanelSize(504.0f, 355.0f);
// Shared by the portrait and its frame, which have to move together.
const gx::GxPoint kPortraitPosition(105.0f, 205.5f);
constexpr gx::gxColor3B kNameColour{252, 208, 35};
constexpr gx::gxColor3B kIntroColour{205, 188, 113};
constexpr gx::gxColor3B kLootColour{197, 155, 87};

gx::GxSprite* addPicture(gx::GxNode* parent, const std::string& name, const gx::GxPoint& position,
                         float scale) {
    gx::GxSprite* sprite = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name.c_str()));
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

gx::GxLabelTTF* addLeftText(gx::GxNode* parent, const std::string& text, float size, const gx::GxSize& box,
                            const gx::gxColor3B& colour, const gx::GxPoint& position) {
    return DialogParts::addText(parent, text, size, box, gx::kGxTextAlignmentLeft, colour, position, 0,
                                kFont);
}

}  // namespace

gx::GxLayer* CLayerChallengeBossInfo::create(gx::GxObject* arg, int touchPriority) {
    auto* stageId = dynamic_cast<gx::GxInteger*>(arg);
    // The cast gives null for a null argument as well as for an object of another type, so both
    // end here before a popup is allocated.
    if (!stageId) {
        return nullptr;
    }
    auto* popup = new CLayerChallengeBossInfo();
    return gx::gxAutoreleaseIfInit(popup, popup->init(stageId->getValue(), touchPriority));
}

// No record is looked up here, so an unknown stage id does not make init fail; it shows later, as
// groups that build leaves out.
bool CLayerChallengeBossInfo::init(int stageId, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_stageId = stageId;
    m_touchPriority = touchPriority;
    // Kept for the loot item that build creates; the step is 1 here against 100 for the two
    // buttons.
    m_itemPriority = CommonUtils::priorityBefore(touchPriority, 1);
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(touchPriority);
    return true;
}

// The lookup answers a pointer to the table's entry, so a type without an entry is recognised by
// null before the name is read. That case and type 0 both end as an empty string, never as null.
const char* CLayerChallengeBossInfo::troopName(int type2) {
    // The troop table's "no type" is no name here.
    const char* const* name = type2 != 0 ? TROOP_TYPE_NAME.find(type2) : nullptr;
    return name ? *name : "";
}

const char* CLayerChallengeBossInfo::nationName(int type3) {
    return SUIT_NATION_NAME[type3];
}

void CLayerChallengeBossInfo::onEnter() {
    GxLayer::onEnter();
    setTouchEnabled(true);
    // A node can enter the scene again after leaving it. The flag keeps a second entry from adding
    // a second set of nodes, while touch has to be switched on at each entry because onExit
    // switches it off.
    if (!m_built) {
        m_built = true;
        build();
    }
}

void CLayerChallengeBossInfo::onExit() {
    setTouchEnabled(false);
    GxLayer::onExit();
}

// The touch is claimed without reading its position, so touches beside the panel count as the
// popup's too.
bool CLayerChallengeBossInfo::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerChallengeBossInfo::build() {
    // Black at 204 of 255, 80 percent opaque; z -2 keeps it under the root, which is added at the
    // default order.
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 204}, 960.0f, 640.0f), -2);
    gx::GxNode* root = gx::GxNode::create();
    // The height is taken from the visible size so that the panel keeps its distance from the top
    // edge: at 640 the root stands at 640 - 505 = 135 and the 355 high panel ends at 490, 150
    // below the top.
    root->setPosition(
        gx::GxPoint(228.5f, gx::GxDirector::sharedDirector()->getVisibleSize().height - 505.0f));
    addChild(root);
    m_background = CommonUtils::addStretched(root, "wu_jiang_xin_zhong_bei_1.png", gx::GxPoint(22.0f, 22.0f),
                                             kPanelSize, gx::GxPoint());
    // With the anchor in its lower left corner the background covers 0 to 504 by 0 to 355 in the
    // root's coordinates, the system in which the other positions are given.
    if (m_background) {
        m_background->setAnchorPoint(gx::GxPoint());
    }
    // The three records are tested separately below, so one that is missing removes its own nodes
    // and leaves the others in place. The matching getters then keep answering null.
    const ChallengeBoss boss = ChallengeBoss::find(m_stageId);
    const gx::GxPoint namePosition(252.0f, 320.0f);
    CommonUtils::addStretched(root, "xuan_guan_bei_jing_3.png", gx::GxPoint(30.0f, 8.0f),
                              gx::GxSize(390.0f, 46.0f), namePosition);
    if (boss.enemy) {
        m_enemyName =
            DialogParts::addText(root, "敌将: " + boss.enemy->getName(), 28.0f, gx::GxSize(300.0f, 35.0f),
                                 gx::kGxTextAlignmentCenter, kNameColour, namePosition, 0, kFont);
    }
    // Troop type and nation are read from the general, while the name above comes from the enemy,
    // so either part can appear without the other.
    if (boss.general) {
        const int troop = boss.general->getType2();
        const int nation = boss.general->getType3();
        m_troopIcon = addPicture(root, boss.troopIcon(), gx::GxPoint(203.0f, 239.0f), 0.77f);
        m_troopName = addLeftText(root, troopName(troop), 24.0f, gx::GxSize(90.0f, 35.0f),
                                  DialogParts::kWhite, gx::GxPoint(275.0f, 239.0f));
        m_nationIcon =
            addPicture(root, "color_type_" + intToString(nation) + ".png", gx::GxPoint(358.0f, 239.0f), 0.8f);
        m_nationName = addLeftText(root, nationName(nation), 24.0f, gx::GxSize(60.0f, 35.0f),
                                   DialogParts::kWhite, gx::GxPoint(418.0f, 239.0f));
    }
    if (boss.stage) {
        addLeftText(root, boss.stage->getIntro(), 24.0f, gx::GxSize(270.0f, 70.0f), kIntroColour,
                    gx::GxPoint(311.0f, 174.0f));
    }
    if (boss.enemy) {
        addPicture(root, boss.picture("_icon.png"), kPortraitPosition, 1.0f);
    }
    // Added after the portrait at the same point, and without a condition: a missing enemy leaves
    // an empty frame.
    CommonUtils::addStretched(root, kFramePicture, gx::GxPoint(40.0f, 40.0f), gx::GxSize(109.0f, 108.0f),
                              kPortraitPosition);
    if (boss.stage) {
        m_stars = CommonControls::StarLevelNode::create(boss.stage->getBattlePower(), 20);
        m_stars->setScale(0.8f);
        m_stars->setPosition(gx::GxPoint(64.0f, 162.5f));
        root->addChild(m_stars);
    }
    addLeftText(root, "通关可得", 26.0f, gx::GxSize(110.0f, 35.0f), kLootColour, gx::GxPoint(113.0f, 57.0f));
    // A missing stage is turned into an empty list, so the one test below covers both no stage and
    // no loot. The caption above stays in either case.
    const std::vector<ItemCount> loot = boss.stage ? boss.stage->getLoot1() : std::vector<ItemCount>();
    if (!loot.empty()) {
        m_lootItem =
            CItemAvatar::create(loot.front().itemId, loot.front().count, true, false, m_itemPriority);
        if (m_lootItem) {
            m_lootItem->setScale(0.8f);
            m_lootItem->setPosition(gx::GxPoint(208.0f, 48.0f));
            root->addChild(m_lootItem);
        }
    }
    const int buttonPriority = CommonUtils::priorityBefore(m_touchPriority, 100);
    // The fight needs a stage to pass on, so without the record there is neither button nor title,
    // and m_fightButton stays null.
    if (boss.stage) {
        const gx::GxPoint fightPosition(378.0f, 59.0f);
        m_fightButton = DialogParts::addButton(root, "jun_tan_bian_huang_an_niu_up.png",
                                               "jun_tan_bian_huang_an_niu_down.png",
                                               gx::GxSize(160.0f, 62.0f), fightPosition, buttonPriority, this,
                                               gx::gxSelector(&CLayerChallengeBossInfo::onFight));
        DialogParts::addShadowed(root, "战斗", 28.0f, gx::GxSize(120.0f, 35.0f), gx::kGxTextAlignmentCenter,
                                 DialogParts::kButtonTitleColour, fightPosition, 2.0f);
    }
    m_closeButton = DialogParts::addButton(
        root, "xin_zhan_dou_guan_bi_an.png", "xin_zhan_dou_guan_bi_an_down.png", gx::GxSize(63.0f, 62.1f),
        gx::GxPoint(kPanelSize.width, kPanelSize.height - 28.5f), buttonPriority, this,
        gx::gxSelector(&CLayerChallengeBossInfo::onClose));
}

void CLayerChallengeBossInfo::onFight(gx::GxObject*, unsigned int) {
    if (m_fightPending) {
        return;
    }
    // Set before scheduling, so a second press that arrives before the callback runs cannot
    // schedule another swap.
    m_fightPending = true;
    // The button that is pressed belongs to this popup, which the legion choice takes down.
    scheduleOnce(gx::gxSelector(&CLayerChallengeBossInfo::replaceByLegionChoice), 0.0f);
}

void CLayerChallengeBossInfo::replaceByLegionChoice(float) {
    // Other windows may have opened between the press and this call. The swap acts on whatever
    // window is on top, so without the test it could take down one that is not this popup.
    if (CommonUtils::isTopWindow(this)) {
        WindowManager::getInstance()->replaceTopWindow(&BattleLegionSelectView::create,
                                                       gx::GxInteger::create(m_stageId));
    }
}

void CLayerChallengeBossInfo::onClose(gx::GxObject*, unsigned int) {
    CommonUtils::closeWindowIfTop(this);
}
