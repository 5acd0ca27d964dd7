/*
 * Plays a conversation in a strip, typing each line out character by character and moving on at a
 * tap. initWithArgs unpacks the arguments, and buildLayout places the fixed pieces and starts the
 * first known line. showLineFrom then sets up a line, and typeNextCharacter schedules itself until
 * that line is full. m_lineComplete tells touchBegan what a tap means: hurry the typing while it
 * is false, go to the next line or close once it is true. Closing pops the window and then runs
 * the completion.
 */
#include "Classes/ui/CDialogueFrame.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/BattleDialogueTable.h"
#include "Classes/data/CItem.h"
#include "Classes/data/DialogueRecord.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"

namespace {

// The player's side speaks the line; any other type is the other side.
constexpr int kPlayerSide = 1;

// On both sides the name sits 7.5 to the left of its plate's position and 10 above it.
const gx::GxPoint kLeftPlate(297.5f, 116.0f);
const gx::GxPoint kLeftName(290.0f, 126.0f);
const gx::GxPoint kRightPlate(667.5f, 116.0f);
const gx::GxPoint kRightName(660.0f, 126.0f);

gx::GxSprite* pictureAt(const std::string& name, const gx::GxPoint& position) {
    gx::GxSprite* sprite = gx::GxSprite::create(name.c_str());
    sprite->setPosition(position);
    return sprite;
}

// A black panel at 60 percent opacity (153 of 255), as high as the strip, for one end of it. It
// stays hidden until showLineFrom decides which side is listening.
gx::GxLayerColor* cover(float x) {
    gx::GxLayerColor* layer = gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 153}, 112.0f, 114.0f);
    layer->setPosition(gx::GxPoint(x, 0.0f));
    layer->setVisible(false);
    return layer;
}

}  // namespace

gx::GxLayer* CDialogueFrame::create(gx::GxObject* args, int touchPriority) {
    auto* frame = new CDialogueFrame();
    return gx::gxAutoreleaseIfInit(frame, frame->initWithArgs(args, touchPriority));
}

CDialogueFrame::~CDialogueFrame() {
    gx::gxReleaseNull(m_completion);
}

bool CDialogueFrame::initWithArgs(gx::GxObject* args, int touchPriority) {
    // The array holds, in order, the comma-separated line ids, the id of the player's speaker and
    // the completion. An entry that is not found leaves its member as it was, but an argument that
    // is no array fails the whole creation.
    auto* array = dynamic_cast<gx::GxArray*>(args);
    if (!array || !GxLayer::init()) {
        return false;
    }
    if (auto* ids = CommonUtils::argumentAt<gx::GxString>(array, 0)) {
        m_dialogueIds = splitToInts(ids->getCString(), ",");
    }
    if (auto* speaker = CommonUtils::argumentAt<gx::GxInteger>(array, 1)) {
        m_playerSpeakerId = speaker->getValue();
    }
    gx::gxAssignRetained(m_completion, CommonUtils::argumentAt<gx::GxCallFunc>(array, 2));
    // A general's card is an item of the same id.
    if (const CItem* card = ItemTable::getInstance()->find(m_playerSpeakerId)) {
        m_playerSpeakerName = card->getName();
    }
    m_touchPriority = touchPriority;
    m_lineComplete = false;
    // Set before buildLayout, which already types the first character and schedules the second
    // with this delay.
    m_typingDelay = kTypingDelay;
    buildLayout();
    return true;
}

void CDialogueFrame::buildLayout() {
    m_strip = gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 255}, 960.0f, 114.0f);
    m_strip->setPosition(gx::GxPoint(0.0f, 0.0f));
    addChild(m_strip);
    gx::GxSprite* frame = pictureAt("dui_hua_kuang_bei.png", gx::GxPoint(480.0f, 60.0f));
    m_strip->addChild(frame);
    m_namePlate = pictureAt("dui_hua_kuang_bei_2.png", kLeftPlate);
    m_strip->addChild(m_namePlate);
    m_nameLabel = gx::GxLabelTTF::create("", CommonUtils::kDialogFont, 30.0f, gx::GxSize(200.0f, 40.0f),
                                         gx::kGxTextAlignmentCenter);
    m_nameLabel->setColor(gx::gxColor3B{0, 0, 0});
    m_nameLabel->setPosition(kLeftName);
    m_strip->addChild(m_nameLabel);
    frame->addChild(pictureAt("dui_hua_kuang_bei_3.png", gx::GxPoint(694.0f, 44.0f)));
    m_strip->addChild(pictureAt(intToString(m_playerSpeakerId) + "_icon.png", gx::GxPoint(56.0f, 58.0f)));
    m_leftCover = cover(0.0f);
    m_strip->addChild(m_leftCover, 10);
    // 848 plus the cover's width of 112 reaches the strip's right edge at 960. Order 10 keeps both
    // covers above the portraits, including the right one that showLineFrom adds anew for each
    // line.
    m_rightCover = cover(848.0f);
    m_strip->addChild(m_rightCover, 10);

    m_currentLine = 0;
    // The slots must exist before the first line starts, because typeNextCharacter writes its
    // labels into them by index.
    m_characterLabels.assign(kMaxCharacters, nullptr);
    if (!showLineFrom(0)) {
        // Nothing to say: the first tap closes the window.
        m_currentLine = static_cast<int>(m_dialogueIds.size());
        m_lineComplete = true;
    }
}

bool CDialogueFrame::showLineFrom(size_t index) {
    const DialogueRecord* line = nullptr;
    // Ids missing from the table are skipped: with three ids of which only the last is known, a
    // start at 0 ends at 2. When none is left, the function returns before changing anything on
    // screen.
    while (index < m_dialogueIds.size() && !line) {
        line = BattleDialogueTable::getInstance()->findDialogue(m_dialogueIds[index]);
        if (!line) {
            ++index;
        }
    }
    if (!line) {
        return false;
    }
    m_currentLine = static_cast<int>(index);
    m_lineComplete = false;

    if (m_rightPortrait) {
        m_rightPortrait->removeFromParentAndCleanup(true);
    }
    // A line of the player's side often names no picture: the right end stays empty rather than asking
    // for a file that cannot exist.
    const std::string& picture = line->getSpeakerPic();
    m_rightPortrait =
        picture.empty() ? gx::GxSprite::create() : gx::GxSprite::create((picture + "_icon.png").c_str());
    m_rightPortrait->setPosition(gx::GxPoint(904.0f, 58.0f));
    m_strip->addChild(m_rightPortrait);
    const bool ours = line->getSpeakerType() == kPlayerSide;
    // The side that listens is dimmed.
    m_leftCover->setVisible(!ours);
    m_rightCover->setVisible(ours);
    m_namePlate->setPosition(ours ? kLeftPlate : kRightPlate);
    m_nameLabel->setPosition(ours ? kLeftName : kRightName);
    // The player's lines carry the name of the card found in initWithArgs, not the speaker name in
    // the line's record.
    m_nameLabel->setString(ours ? m_playerSpeakerName.c_str() : line->getSpeakerName().c_str());

    for (gx::GxLabelTTF*& label : m_characterLabels) {
        if (label) {
            label->removeFromParentAndCleanup(true);
            label = nullptr;
        }
    }
    m_characters.clear();
    str_to_char_utf8(line->getContent().c_str(), m_characters, 0);
    // The count is in characters, not bytes, and whatever lies beyond kMaxCharacters is not shown.
    m_charactersToShow = std::min(static_cast<int>(m_characters.size()), kMaxCharacters);
    m_nextCharacter = 0;
    // A typing call still waiting from an earlier line would otherwise add characters to this one
    // out of turn.
    stopAllActions();
    // A line without text is complete at once, so the next tap moves on instead of waiting for
    // typing that never starts.
    if (m_charactersToShow == 0) {
        m_lineComplete = true;
        m_typingDelay = kTypingDelay;
    } else {
        typeNextCharacter();
    }
    return true;
}

void CDialogueFrame::typeNextCharacter() {
    const int i = m_nextCharacter;
    gx::GxLabelTTF* label =
        gx::GxLabelTTF::create(m_characters[static_cast<size_t>(i)].c_str(), CommonUtils::kDialogFont, 28.0f,
                               gx::GxSize(30.0f, 40.0f), gx::kGxTextAlignmentCenter);
    // Characters stand 28 apart from x 170, and each row is 30 below the one before, from y 65.
    // Index 0 is at (170, 65), and index kRowLength, the first of the second row, at (170, 35).
    label->setPosition(gx::GxPoint(static_cast<float>((i % kRowLength) * 28 + 170),
                                   static_cast<float>(65 - (i / kRowLength) * 30)));
    m_strip->addChild(label);
    m_characterLabels[static_cast<size_t>(i)] = label;
    m_nextCharacter = i + 1;
    if (m_nextCharacter < m_charactersToShow) {
        // Each call schedules just the one after it, so at most one is waiting. The delay counts
        // hundredths of a second: 5 would wait 0.05 seconds.
        gx::GxCallFunc* next =
            gx::GxCallFunc::create(this, gx::gxSelector(&CDialogueFrame::typeNextCharacter));
        // Without a delay the call alone comes at the next frame.
        runAction(
            m_typingDelay < 1
                ? static_cast<gx::GxAction*>(next)
                : gx::makeSequence(gx::GxDelayTime::create(static_cast<float>(m_typingDelay) * 0.01f), next));
    } else {
        m_lineComplete = true;
        // Restored here so that a tap that hurried this line does not hurry the next one too.
        m_typingDelay = kTypingDelay;
    }
}

bool CDialogueFrame::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // After closing, a tap is still claimed but does nothing, so the window stack is not popped a
    // second time.
    if (m_closed) {
        return true;
    }
    if (!m_lineComplete) {
        // The call already waiting keeps its old delay, and the ones after it follow without any.
        // The line is complete only when its last character is placed, so it takes a later tap to
        // move on.
        m_typingDelay = 0;
        return true;
    }
    if (!showLineFrom(static_cast<size_t>(m_currentLine) + 1)) {
        close();
    }
    return true;
}

void CDialogueFrame::close() {
    m_closed = true;
    // Held: popping lets the window go.
    gx::GxRetainRef self(this);
    // Popped before the completion runs: a window opened by the completion would otherwise be the
    // one on top and be popped in this one's place.
    WindowManager::getInstance()->popWindow(nullptr);
    if (m_completion) {
        gx::GxCallFunc* completion = m_completion;
        // Emptied before the call, so the destructor cannot release the action again. The
        // reference taken in initWithArgs is given back after it has run.
        m_completion = nullptr;
        completion->execute();
        completion->release();
    }
}

void CDialogueFrame::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void CDialogueFrame::touchEnded(gx::GxTouch*, gx::GxEvent*) {}

void CDialogueFrame::onEnter() {
    GxLayer::onEnter();
    // Registered as swallowing: touches claimed here do not reach handlers of later priority, such
    // as those of a screen behind the window.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
}

void CDialogueFrame::onExit() {
    // Pairs each removal with a registration made in onEnter.
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

// Slots not yet typed are left out, so during typing the result holds the characters shown so far,
// in reading order. The labels belong to the strip and are removed when the next line starts, so
// the pointers should not be kept.
std::vector<gx::GxLabelTTF*> CDialogueFrame::getCharacterLabels() const {
    std::vector<gx::GxLabelTTF*> shown;
    for (gx::GxLabelTTF* label : m_characterLabels) {
        if (label) {
            shown.push_back(label);
        }
    }
    return shown;
}
