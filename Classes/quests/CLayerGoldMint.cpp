/*
 * Runs a popup that trades gems for copper through the server and redraws itself from DB_User,
 * which holds the counts, gems and level. Opening builds the panel once; refreshCount then rereads
 * the day's figures and rebuilds the parts that depend on them. A button press leads either to a
 * question window, whose confirmation calls back into this class, or straight to send, which takes
 * a touch lock and posts the request. The reply comes back through the notification centre:
 * success stores the new totals, redraws, and starts both the flying gains and the result list,
 * while a refusal shows a toast. The lock count must stay balanced on each of these paths,
 * including the window leaving the stage.
 */
#include "Classes/quests/CLayerGoldMint.h"

#include <algorithm>
#include <cstdint>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CVipLevel.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/net/CWeb.h"
#include "Classes/quests/MintResultWindow.h"
#include "Classes/quests/MintRules.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

namespace {

// Caps the batch in refreshCount and is also the number batchCaption falls back to.
constexpr int kMostInABatch = 10;
// The buttons and the result list share this offset from the window's priority. The window claims
// every touch that reaches it, so its controls have to be asked first.
constexpr int kButtonsBefore = 100;
constexpr float kTextSize = 23.0f;
constexpr float kCaptionSize = 25.0f;
constexpr float kNumberSize = 24.0f;
constexpr float kPanelInset = 22.0f;
constexpr gx::gxColor3B kBlack{0, 0, 0};
constexpr gx::gxColor3B kWhite{255, 255, 255};
constexpr gx::gxColor3B kGold{252, 208, 35};
constexpr gx::gxColor3B kRed{255, 34, 34};
constexpr gx::gxColor3B kSand{254, 211, 123};
constexpr gx::gxColor3B kGemBlue{79, 205, 242};
constexpr gx::gxColor3B kCopper{208, 165, 90};
constexpr gx::gxColor3B kOneMintCaption{255, 204, 17};
// Shadow copies lie this far below their text.
constexpr float kShadowDrop = 2.0f;
// The counts' line.
constexpr float kCountsY = 10.0f;

constexpr const char* kGemIcon = "zhu_jie_mian_yun_zuan_shi.png";
constexpr const char* kCopperIcon = "zhu_jie_mian_tong_zi.png";
constexpr const char* kGainFont = "num_dian_jin.fnt";
// Each gain starts this large and settles at its size.
constexpr float kGainStartScale = 2.3f;

constexpr const char* kExhaustedQuestion = "今日铸币次数已用尽，提升VIP等级可使用更多次数，是否充值";
constexpr const char* kTooFewGemsQuestion = "命石不足，是否充值";

// A label of the dialog font centred in a box width wide.
gx::GxLabelTTF* boxLabel(const std::string& text, float size, float width, gx::gxColor3B colour,
                         gx::GxTextAlignment alignment = gx::kGxTextAlignmentCenter) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), CommonUtils::kDialogFont, size,
                                                   gx::GxSize(width, 40.0f), alignment);
    label->setColor(colour);
    return label;
}

// Sets the scale even when none is given, so a scale set earlier is lost. That is why playRise,
// which sets a start scale, is called after this and not before.
void addAt(gx::GxNode* parent, gx::GxNode* child, const gx::GxPoint& at, int z, float scale = 1.0f) {
    child->setPosition(at);
    child->setScale(scale);
    parent->addChild(child, z);
}

// A black copy of the text kShadowDrop below it, then the text in colour; answers the text and its copy.
std::pair<gx::GxLabelTTF*, gx::GxLabelTTF*> addShadowed(gx::GxNode* parent, const std::string& text,
                                                        float size, float width, gx::gxColor3B colour,
                                                        const gx::GxPoint& at, int z) {
    // Both labels get the same z, so the black one must be added first to lie under the coloured
    // one.
    gx::GxLabelTTF* shadow = boxLabel(text, size, width, kBlack);
    addAt(parent, shadow, gx::GxPoint(at.x, at.y - kShadowDrop), z);
    gx::GxLabelTTF* label = boxLabel(text, size, width, colour);
    addAt(parent, label, at, z);
    // Callers that change the text later need both labels, or the old caption would show through
    // as the shadow.
    return {label, shadow};
}

// The gain's way: settles from kGainStartScale, stands, then rises to riseToY fading out, and goes.
void playRise(gx::GxNode* node, float stand, float rise, float riseToY) {
    // The node must already stand at its place, because its x is read here for the move. With a
    // stand of 0.12 and a rise of 0.44 the whole way takes 0.08 + 0.08 + 0.12 + 0.44 = 0.72 s. The
    // node removes itself at the end, so no pointer to it should be kept.
    node->setScale(kGainStartScale);
    node->runAction(gx::makeSequence(
        gx::GxScaleTo::create(0.08f, 0.9f), gx::GxScaleTo::create(0.08f, 1.0f),
        gx::GxDelayTime::create(stand),
        gx::makeSpawn(gx::GxFadeTo::create(rise, 0),
                      gx::GxMoveTo::create(rise, gx::GxPoint(node->getPositionX(), riseToY))),
        gx::GxRemoveSelf::create(true)));
}

// A nine-slice of the picture cut in thirds, stretched to size.
GxScale9Sprite* stretched(const char* picture, const gx::GxSize& size) {
    GxScale9Sprite* sprite = GxScale9Sprite::create(picture);
    sprite->setContentSize(size);
    return sprite;
}

// A null payload or an object of another type gives an empty text, so the reply handlers need no
// check of their own before parsing.
std::string textOf(gx::GxObject* object) {
    auto* text = dynamic_cast<gx::GxString*>(object);
    return text ? text->getCString() : std::string();
}

}  // namespace

gx::GxLayer* CLayerGoldMint::create(gx::GxObject*, int touchPriority) {
    auto* window = new CLayerGoldMint();
    return gx::gxAutoreleaseIfInit(window, window->init(touchPriority));
}

CLayerGoldMint::~CLayerGoldMint() = default;

// The priority is stored before initUI runs, since the buttons and the result list derive theirs
// from it.
bool CLayerGoldMint::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    CAudio::getInstance()->playEffect("popup_window");
    initUI();
    return true;
}

void CLayerGoldMint::initUI() {
    // The dimming layer hangs on the window and not on the container, so it keeps covering the
    // screen while the panel scales.
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 178}, 960.0f, 640.0f), -2);
    m_container = gx::GxNode::create();
    m_container->setPosition(gx::GxPoint(480.0f, 320.0f));
    addChild(m_container, 0);
    // Holds only what refreshCount rebuilds, so it can be emptied without touching the fixed art.
    // Its z of 10 puts it over the panel's parts and under the gains, which use 20.
    m_infoNode = gx::GxNode::create();
    m_container->addChild(m_infoNode, 10);

    addAt(m_container,
          PopupPanel::insetFrame("wu_jiang_xin_zhong_bei_1.png", kPanelInset, gx::GxSize(554, 370)),
          gx::GxPoint(0.0f, 86.5f), 0);
    addAt(m_container, stretched("xuan_guan_bei_jing_3.png", gx::GxSize(480.0f, 37.0f)),
          gx::GxPoint(0.0f, 247.0f), 1);
    addAt(m_container, stretched("xuan_guan_bei_jing_4.png", gx::GxSize(440.0f, 93.0f)),
          gx::GxPoint(0.0f, 96.0f), 1);
    addAt(m_container, boxLabel("铸币坊", kTextSize, 150.0f, kBlack), gx::GxPoint(0.0f, 245.0f), 2);
    addAt(m_container, boxLabel("铸币坊", kTextSize, 150.0f, kGold), gx::GxPoint(0.0f, 247.0f), 2);
    // The run of spaces leaves room for the blue word, which is a label of its own because one
    // label has one colour.
    addAt(m_container, boxLabel("可使用        换取大量铜币", kTextSize, 300.0f, kSand),
          gx::GxPoint(0.0f, 197.0f), 2);
    addAt(m_container, boxLabel("钻石", kTextSize, 100.0f, kGemBlue), gx::GxPoint(-35.0f, 197.0f), 2);
    addAt(m_container, boxLabel("今日可用", kTextSize, 120.0f, kWhite), gx::GxPoint(-40.0f, kCountsY), 2);

    // Needs the container and the info node, and must come before the batch button's caption,
    // which reads the batch size set here.
    refreshCount();

    addButton("wu_jiang_xin_an_huang_up.png", "wu_jiang_xin_an_huang_down.png", gx::GxSize(162.0f, 61.0f),
              gx::GxPoint(-124.0f, -49.5f), gx::gxSelector(&CLayerGoldMint::onMintOnceButton));
    addShadowed(m_container, "使用", kCaptionSize, 100.0f, kOneMintCaption, gx::GxPoint(-124.0f, -49.5f), 2);
    addButton("wu_jiang_xin_an_niu_up.png", "wu_jiang_xin_an_niu_down.png", gx::GxSize(162.0f, 61.0f),
              gx::GxPoint(124.0f, -49.5f), gx::gxSelector(&CLayerGoldMint::onMintBatchButton));
    // Kept as members so that updateBatchCaption can rewrite both after the counts change.
    std::tie(m_batchLabel, m_batchShadowLabel) =
        addShadowed(m_container, batchCaption(m_batchCount), kCaptionSize, 150.0f, kWhite,
                    gx::GxPoint(124.0f, -49.5f), 2);
    addButton("xin_zhan_dou_guan_bi_an.png", "xin_zhan_dou_guan_bi_an_down.png", gx::GxSize(65.0f, 64.0f),
              gx::GxPoint(255.0f, 250.0f), gx::gxSelector(&CLayerGoldMint::onCloseButton));

    m_resultWindow = MintResultWindow::create();
    m_resultWindow->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, kButtonsBefore));
    m_container->addChild(m_resultWindow, 0);

    m_container->runAction(gx::makeSequence(gx::GxScaleTo::create(0.12f, 1.1f),
                                            gx::GxScaleTo::create(0.08f, 0.95f),
                                            gx::GxScaleTo::create(0.04f, 1.0f)));
}

// The pressed picture replaces the normal one while the button is held, and zooming is off so the
// separate caption label, which does not scale with the button, still fits.
void CLayerGoldMint::addButton(const char* normal, const char* pressed, const gx::GxSize& size,
                               const gx::GxPoint& at, gx::GxControlSelector action) {
    GxControlButton* button = GxControlButton::create(GxScale9Sprite::create(normal));
    button->setBackgroundSpriteForState(GxScale9Sprite::create(pressed),
                                        gx::extension::GxControlStateHighlighted);
    button->setZoomOnTouchDown(false);
    button->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, kButtonsBefore));
    button->setPreferredSize(size);
    button->addTargetWithActionForControlEvents(this, action, gx::extension::GxControlEventTouchUpInside);
    addAt(m_container, button, at, 0);
}

// Anything outside 1 to 9 reads as ten, including 0 or less when no mint is left; a tap then gets
// the exhausted question, not a batch.
std::string CLayerGoldMint::batchCaption(int count) {
    return "使用" + intToString(count >= 1 && count <= 9 ? count : kMostInABatch) + "次";
}

// With a limit of 25 and 18 used, 7 are left and the batch is 7; with 3 used, 22 are left and the
// batch is 10. A level without a row has limit 0 and so shows the exhausted text. The batch
// caption is not updated here, because the first call comes before its labels exist; later callers
// follow with updateBatchCaption.
void CLayerGoldMint::refreshCount() {
    DB_User* user = DB_User::getInstance();
    m_usedCount = user->getMintCount();
    m_vipLevel = user->getVipLevel();
    const CVipLevel* row = VipLevelTable::getInstance()->find(m_vipLevel);
    m_dailyLimit = row ? row->getBuyCash() : 0;
    m_batchCount = std::min(m_dailyLimit - m_usedCount, kMostInABatch);

    // Null on the first call only; afterwards the old label has to go before its replacement is
    // drawn at the same spot.
    if (m_remainLabel) {
        m_remainLabel->removeFromParentAndCleanup(true);
    }
    m_remainLabel = gx::GxLabelTTF::create(intToString(m_dailyLimit - m_usedCount).c_str(),
                                           CommonUtils::kDialogFont, kTextSize);
    m_remainLabel->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    // Red marks a count below zero, as when the limit is 5 and 6 are used; exactly none left stays
    // gold.
    m_remainLabel->setColor(m_dailyLimit < m_usedCount ? kRed : kGold);
    addAt(m_container, m_remainLabel, gx::GxPoint(16.0f, kCountsY), 2);

    if (m_limitLabel) {
        m_limitLabel->removeFromParentAndCleanup(true);
    }
    m_limitLabel = gx::GxLabelTTF::create(("/ " + intToString(m_dailyLimit)).c_str(),
                                          CommonUtils::kDialogFont, kTextSize);
    m_limitLabel->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    m_limitLabel->setColor(kGold);
    // The count starts at x 16, so its width plus 22 leaves a gap of 6 after it. A count 24 wide
    // ends at 40 and the limit begins at 46.
    addAt(m_container, m_limitLabel, gx::GxPoint(m_remainLabel->getContentSize().width + 22.0f, kCountsY), 2);

    m_infoNode->removeAllChildrenWithCleanup(true);
    // The exhausted branch leaves m_nextCost as it was, so the cost may be used only after
    // checking that a mint is left.
    if (m_usedCount < m_dailyLimit) {
        showNextMint();
    } else {
        showExhausted();
    }
}

void CLayerGoldMint::showNextMint() {
    // Mints are numbered from 1 within the day: after 3 used, the next is number 4. Price and
    // yield both depend on that number, the yield also on the player's level.
    const int k = m_usedCount + 1;
    m_nextCost = mintCost(k);
    addAt(m_infoNode, gx::GxSprite::create("dian_jin_bao_ji_6.png"), gx::GxPoint(0.0f, 90.0f), 0);
    addAt(m_infoNode, gx::GxSprite::create(kGemIcon), gx::GxPoint(-94.0f, 90.0f), 0, 0.8f);
    addAt(m_infoNode,
          boxLabel(intToString(m_nextCost), kNumberSize, 60.0f, kGemBlue, gx::kGxTextAlignmentLeft),
          gx::GxPoint(-40.0f, 90.0f), 0);
    addAt(m_infoNode, gx::GxSprite::create(kCopperIcon), gx::GxPoint(50.0f, 90.0f), 0, 0.9f);
    gx::GxLabelTTF* copper = boxLabel(intToString(mintCopper(k, DB_User::getInstance()->getLevel())),
                                      kNumberSize, 300.0f, kCopper, gx::kGxTextAlignmentLeft);
    copper->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    addAt(m_infoNode, copper, gx::GxPoint(75.0f, 90.0f), 0);
}

// The gap in the second line is filled by the picture placed over it.
void CLayerGoldMint::showExhausted() {
    addShadowed(m_infoNode, "今日次数已用尽", kTextSize, 300.0f, kWhite, gx::GxPoint(0.0f, 110.0f), 0);
    addShadowed(m_infoNode, "提升      等级可使用更多", kCaptionSize, 300.0f, kSand, gx::GxPoint(0.0f, 80.0f),
                0);
    addAt(m_infoNode, gx::GxSprite::create("VIP_zi_1.png"), gx::GxPoint(-63.0f, 80.0f), 0);
}

// Valid only once initUI has created both labels.
void CLayerGoldMint::updateBatchCaption() {
    const std::string caption = batchCaption(m_batchCount);
    m_batchLabel->setString(caption.c_str());
    m_batchShadowLabel->setString(caption.c_str());
}

// Registering with swallowing on, together with touchBegan answering true, keeps touches from
// reaching what lies behind the window.
void CLayerGoldMint::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
    gx::GxNotificationCenter* centre = gx::GxNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, gxSelector(&CLayerGoldMint::onMintSuccess), kMintSucceeded, nullptr);
    centre->addObserver(this, gxSelector(&CLayerGoldMint::onMintError), kMintRefused, nullptr);
    centre->addObserver(this, gxSelector(&CLayerGoldMint::onRechargeSuccess), kRechargeSucceeded, nullptr);
}

// After the observers are removed no reply reaches this window, so a lock still held has to be
// released here or touches would stay blocked. The flag keeps the delegate from being removed
// twice.
void CLayerGoldMint::onExit() {
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    // A reply that comes after the window has gone finds no one to give the lock back.
    giveLockBack();
    GxLayer::onExit();
}

bool CLayerGoldMint::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerGoldMint::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void CLayerGoldMint::touchEnded(gx::GxTouch*, gx::GxEvent*) {}

// Control events pass a sender and an event number; this and the next two handlers drop them, so
// the actions themselves can be called without arguments.
void CLayerGoldMint::onMintOnceButton(gx::GxObject*, unsigned int) {
    onMintOnce();
}

void CLayerGoldMint::onMintBatchButton(gx::GxObject*, unsigned int) {
    onMintBatch();
}

void CLayerGoldMint::onCloseButton(gx::GxObject*, unsigned int) {
    onClose();
}

// The count is tested before the gems because m_nextCost is current only while a mint is left. A
// single mint is sent without a confirmation.
void CLayerGoldMint::onMintOnce() {
    if (m_usedCount >= m_dailyLimit) {
        ask(kExhaustedQuestion, &CLayerGoldMint::onRecharge);
    } else if (DB_User::getInstance()->getGem() < m_nextCost) {
        ask(kTooFewGemsQuestion, &CLayerGoldMint::onRecharge);
    } else {
        send(1);
    }
}

// Sixty-four bits leave room for the sum: ten mints of 300,000,000 copper make 3,000,000,000, more
// than a 32-bit int holds.
struct CLayerGoldMint::BatchTotals {
    int64_t gems = 0;
    int64_t copper = 0;
};

// Sums mint by mint, since price and yield depend on the mint's number. With 18 used and a batch
// of 7 it covers mints 19 to 25; a batch below 1 gives zeros.
CLayerGoldMint::BatchTotals CLayerGoldMint::batchTotals() const {
    BatchTotals totals;
    const int level = DB_User::getInstance()->getLevel();
    for (int k = m_usedCount + 1; k <= m_usedCount + m_batchCount; ++k) {
        totals.gems += mintCost(k);
        totals.copper += mintCopper(k, level);
    }
    return totals;
}

// Only the question is raised here. Whether the gems suffice is tested on confirmation, so a
// player short of gems still sees the batch's price first.
void CLayerGoldMint::onMintBatch() {
    if (m_usedCount >= m_dailyLimit) {
        ask(kExhaustedQuestion, &CLayerGoldMint::onRecharge);
        return;
    }
    const BatchTotals totals = batchTotals();
    ask("使用 " + int64ToString(totals.gems) + "命石 " + "换取 " + int64ToString(totals.copper) +
            "金钱,是否确认",
        &CLayerGoldMint::onConfirmBatch);
}

// The counts may have been refreshed while the question was open, so the batch size and its price
// are taken anew and not from the question's text.
void CLayerGoldMint::onConfirmBatch() {
    if (m_batchCount < 1) {
        return;
    }
    if (DB_User::getInstance()->getGem() < batchTotals().gems) {
        ask(kTooFewGemsQuestion, &CLayerGoldMint::onRecharge);
    } else {
        send(m_batchCount);
    }
}

void CLayerGoldMint::onRecharge() {
    WindowManager::getInstance()->showToast("充值功能暂未开放");
}

// Packs the text first and the callback second as the dialog's arguments. The callback is bound to
// this window and takes no parameters.
void CLayerGoldMint::ask(const std::string& text, void (CLayerGoldMint::*action)()) {
    WindowManager::getInstance()->pushWindow(
        &CLayerConfirmationDialog::create,
        gx::makeArray(gx::GxString::create(text), gx::GxCallFunc::create(this, gx::gxSelector(action))));
}

// The count is remembered before the request goes out, because the reply's records are cut to it.
// The lock is also taken first, so the reply finds it held.
void CLayerGoldMint::send(int count) {
    m_askedCount = count;
    takeLock();
    CWeb::getInstance()->turnGoldToCash(intToString(count));
}

// Counts this window's own share of the shared touch lock, so that it releases no more than it
// took.
void CLayerGoldMint::takeLock() {
    ++m_heldLocks;
    CommonUtils::lockTouches();
}

// Does nothing when no lock is held, so it can be called again on exit after a reply has already
// released it.
void CLayerGoldMint::giveLockBack() {
    for (; m_heldLocks > 0; --m_heldLocks) {
        CommonUtils::unlockTouches();
    }
}

// For "98000#450#7#2000,20,1" the player's copper becomes 98000, the gems 450 and today's mints 7,
// and one gain of 2000 plays. The totals replace the stored ones and are not added to them.
void CLayerGoldMint::onMintSuccess(gx::GxObject* payload) {
    const std::vector<std::string> fields = splitString(textOf(payload), "#");
    int copper = 0;
    int gems = 0;
    int mints = 0;
    // All three totals are parsed before any is stored, so a malformed reply cannot leave the
    // player's data half updated.
    if (fields.size() < 4 || !parseWholeInt(fields[0], copper) || !parseWholeInt(fields[1], gems) ||
        !parseWholeInt(fields[2], mints)) {
        gx::GxLog("CLayerGoldMint: a mint's reply without the totals and the records; nothing changes");
        giveLockBack();
        return;
    }
    DB_User* user = DB_User::getInstance();
    user->setMoney(copper);
    user->setGem(gems);
    user->setMintCount(mints);
    // Reads back the mint count just stored, so it has to follow the setters; the caption in turn
    // needs the new batch size.
    refreshCount();
    updateBatchCaption();

    m_gainQueue = MintResultWindow::recordsOf(fields[3], m_askedCount);
    m_gainIndex = 0;
    // Drops a pending playNextGain left from an earlier reply; otherwise two chains would advance
    // the same index. Gains already in flight run on their own nodes and finish undisturbed.
    stopAllActions();
    playNextGain();
    // The list gives the lock back after its last line.
    const bool handOver = m_heldLocks > 0;
    // Ownership of one lock passes to the result list. The count is lowered here so that onExit
    // does not release that lock a second time.
    if (handOver) {
        --m_heldLocks;
    }
    m_resultWindow->show(fields[3], handOver, m_askedCount);
}

// The general message stands both for codes other than 1 and 2 and for a payload that is no
// number. The lock is released in every case.
void CLayerGoldMint::onMintError(gx::GxObject* payload) {
    int code = 0;
    const char* message = "铸币失败";
    if (parseWholeInt(textOf(payload), code)) {
        message = code == 2 ? "铸币次数已经用完" : code == 1 ? "命石不足不能铸币" : message;
    }
    WindowManager::getInstance()->showToast(message);
    giveLockBack();
}

void CLayerGoldMint::onRechargeSuccess(gx::GxObject*) {
    refreshCount();
    updateBatchCaption();
}

// Called directly for the first gain and then by its own delayed action, until the index reaches
// the end of the queue. Ten gains start from 0 to 9 × 0.28 = 2.52 s, and as each lasts longer than
// the delay, neighbours overlap on screen.
void CLayerGoldMint::playNextGain() {
    if (m_gainIndex >= m_gainQueue.size()) {
        return;
    }
    std::vector<int> numbers = splitToInts(m_gainQueue[m_gainIndex], ",");
    // Pads a short record with zeros so that the reads of fields 0 and 2 below stay in range; a
    // lone "1200" becomes 1200, 0, 0.
    numbers.resize(std::max<size_t>(numbers.size(), 3), 0);
    ++m_gainIndex;

    gx::GxSprite* word = gx::GxSprite::create("dian_jin_huo_de_jin.png");
    addAt(m_container, word, gx::GxPoint(-50.0f, 30.0f), 20);
    playRise(word, 0.12f, 0.44f, 185.0f);
    // If the number's font label cannot be made, the word rises alone and the chain still goes on.
    if (gx::GxLabelBMFont* amount = gx::GxLabelBMFont::create(intToString(numbers[0]).c_str(), kGainFont)) {
        amount->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
        addAt(m_container, amount, gx::GxPoint(50.0f, 30.0f), 20);
        playRise(amount, 0.12f, 0.44f, 185.0f);
    }
    // No picture for the multiplier means no critical bonus to show. Otherwise the badge and its
    // factor rise together and stay longer than the amount: 0.16 + 0.2 + 0.56 = 0.92 s.
    if (const char* multiplier = MintResultWindow::criticalMultiplierImage(numbers[2])) {
        gx::GxSprite* badge = gx::GxSprite::create(MintResultWindow::kCriticalBadge);
        addAt(m_container, badge, gx::GxPoint(-20.0f, 90.0f), 20);
        playRise(badge, 0.2f, 0.56f, 200.0f);
        gx::GxSprite* times = gx::GxSprite::create(multiplier);
        addAt(m_container, times, gx::GxPoint(50.0f, 90.0f), 20);
        playRise(times, 0.2f, 0.56f, 200.0f);
    }
    // Runs on the window itself, not on the container, which is what lets stopAllActions in
    // onMintSuccess cancel it without stopping the panel's scaling.
    runAction(gx::makeSequence(gx::GxDelayTime::create(kGainDelay),
                               gx::GxCallFunc::create(this, gx::gxSelector(&CLayerGoldMint::playNextGain))));
}

// The window stays on stage and keeps observing replies during the 0.16 s shrink; closing it at
// once would cut the animation off.
void CLayerGoldMint::onClose() {
    m_container->runAction(
        gx::makeSequence(gx::GxScaleTo::create(0.16f, 0.5f),
                         gx::GxCallFunc::create(this, gx::gxSelector(&CLayerGoldMint::closeNow))));
}

void CLayerGoldMint::closeNow() {
    CommonUtils::closeWindowIfTop(this);
}
