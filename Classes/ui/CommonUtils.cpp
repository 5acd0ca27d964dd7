/*
 * Holds the helpers that screens share: picture lookup, touch locks, window checks, ready-made
 * widgets and text cutting. The touch functions only pass on to TouchLock, which keeps the count.
 * The helpers that add a widget touch the parent only after the widget has been made, so a null
 * result leaves the parent as it was. The two UTF-8 functions measure characters and refuse
 * malformed text in the same way, so a byte length from one fits the pieces of the other.
 */
#include "Classes/ui/CommonUtils.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "Classes/shell/TouchLock.h"
#include "Classes/shell/WindowManager.h"
#include "engine/GxDirector.h"
#include "engine/base/GxAffineTransform.h"
#include "engine/base/GxUtf.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayer.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"

namespace {

// The code point gxUtf8ToCodePoints gives a malformed character (so U+FFFF, a noncharacter, is refused
// too).
constexpr std::uint32_t kMalformedCharacter = 0xFFFF;

// How many bytes the code point takes in UTF-8.
size_t utf8Bytes(std::uint32_t codePoint) {
    // The sum of these sizes is used as an offset into the original text, so each must equal the
    // bytes the character really occupies: "a" takes 1, "é" 2, "重" 3 and U+1F600 4.
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

}  // namespace

gx::GxSpriteFrame* CommonUtils::getSpriteFrame(const char* name) {
    if (gx::GxSpriteFrame* frame = gx::GxSpriteFrameCache::spriteFrameOrTextureByName(name)) {
        return frame;
    }
    // Callers such as CPokerView::show pass the result straight to a sprite without a null check,
    // so this fallback must stay.
    return gx::GxSpriteFrame::createWithTexture(gx::gxWhiteTexture(), gx::GxRect(0.0f, 0.0f, 2.0f, 2.0f));
}

void CommonUtils::lockTouches() {
    TouchLock::lock();
}

void CommonUtils::unlockTouches() {
    TouchLock::unlock();
}

void CommonUtils::keepTouchesOpen() {
    TouchLock::keepOpen();
}

void CommonUtils::stopKeepingTouchesOpen() {
    TouchLock::stopKeepingOpen();
}

int CommonUtils::getTouchLockCount() {
    return TouchLock::count();
}

int CommonUtils::priorityBefore(int priority, int steps) {
    // Subtracts in a wider type because int could overflow: INT_MIN + 50 with 100 steps gives
    // INT_MIN, while -200 gives -300.
    return static_cast<int>(std::max<long long>(INT_MIN, static_cast<long long>(priority) - steps));
}

bool CommonUtils::closeWindowIfTop(gx::GxLayer* window) {
    // popWindow names no window and takes whatever is on top, so the check has to come first.
    if (!isTopWindow(window)) {
        return false;
    }
    WindowManager::getInstance()->popWindow(nullptr);
    return true;
}

bool CommonUtils::isTopWindow(const gx::GxNode* node) {
    WindowManager* windows = WindowManager::getInstance();
    // Only the current page's stack counts; the top window of another page gives false.
    const WindowManager::WindowStack& stack = windows->getWindows(windows->getCurrentPage());
    return node && !stack.empty() && stack.back()->getLayer() == node;
}

gx::GxRect CommonUtils::boxInParent(gx::GxNode* holder, gx::GxNode* inner) {
    // The inner box is already in holder's space, so one transform is enough. With a plain layer
    // at (100, 50), a box at (-10, -5) of 20 by 10 lands at (90, 45), its size unchanged.
    return gx::GxRectApplyAffineTransform(inner->boundingBox(), holder->nodeToParentTransform());
}

gx::GxLabelTTF* CommonUtils::centredLabel(const std::string& text, float size, float width,
                                          gx::gxColor3B colour) {
    // A height of 0 leaves the number of lines open; only the width limits the text.
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), kDialogFont, size, gx::GxSize(width, 0.0f),
                                                   gx::kGxTextAlignmentCenter);
    label->setColor(colour);
    return label;
}

gx::extension::GxScale9Sprite* CommonUtils::addStretched(gx::GxNode* parent, const char* picture,
                                                         const gx::GxPoint& corner, const gx::GxSize& size,
                                                         const gx::GxPoint& position) {
    auto* sprite = gx::extension::GxScale9Sprite::create(picture);
    if (!sprite) {
        // A frame of a loaded sheet.
        gx::GxSpriteFrame* frame = gx::GxSpriteFrameCache::spriteFrameOrTextureByName(picture);
        sprite = frame ? gx::extension::GxScale9Sprite::createWithSpriteFrame(frame) : nullptr;
    }
    if (!sprite) {
        return nullptr;
    }
    // The insets describe the middle part that stretches. A 60 by 40 picture with corner (10, 8)
    // gives the rectangle (10, 8, 40, 24). The corner must stay under half the picture each way,
    // or no middle is left.
    const gx::GxSize original = sprite->getOriginalSize();
    sprite->setCapInsets(
        gx::GxRect(corner.x, corner.y, original.width - 2.0f * corner.x, original.height - 2.0f * corner.y));
    sprite->setPreferredSize(size);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

gx::extension::GxTableView* CommonUtils::addHorizontalTable(gx::GxNode* parent,
                                                            gx::extension::GxTableViewDataSource* source,
                                                            gx::extension::GxTableViewDelegate* delegate,
                                                            const gx::GxSize& size) {
    auto* table =
        gx::extension::GxTableView::create(source, size, gx::extension::kGxScrollViewDirectionHorizontal);
    if (!table) {
        return nullptr;
    }
    table->setPosition(gx::GxPoint(0.0f, 0.0f));
    table->setVerticalFillOrder(gx::extension::kGxTableViewFillBottomUp);
    table->setDelegate(delegate);
    parent->addChild(table);
    return table;
}

gx::GxProgressTimer* CommonUtils::addLeftToRightBar(gx::GxNode* parent, const char* picture,
                                                    const gx::GxPoint& position, int z) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture);
    gx::GxProgressTimer* bar = sprite ? gx::GxProgressTimer::create(sprite) : nullptr;
    if (!bar) {
        return nullptr;
    }
    bar->setType(gx::kGxProgressTimerTypeBar);
    // The midpoint's x of 0 fixes the left edge, and the change rate of (1, 0) lets only the width
    // follow the percentage: at 25 the left quarter shows at full height.
    bar->setMidpoint(gx::GxPoint(0.0f, 0.0f));
    bar->setBarChangeRate(gx::GxPoint(1.0f, 0.0f));
    bar->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    bar->setPosition(position);
    bar->setPercentage(100.0f);
    parent->addChild(bar, z);
    return bar;
}

float CommonUtils::fillPercentage(int count, int needed) {
    // Also keeps the division below from meeting zero.
    if (needed <= 0) {
        return 100.0f;
    }
    // Doubles hold both ints exactly. 3 of 4 gives 75, 5 of 4 gives 125 and is cut to 100, and a
    // negative count becomes 0.
    const double ratio = static_cast<double>(count) / static_cast<double>(needed) * 100.0;
    return static_cast<float>(std::clamp(ratio, 0.0, 100.0));
}

void CommonUtils::splitMessageAndTitle(const std::string& text, std::string& message, std::string& title) {
    const size_t hash = text.find('#');
    // Without "#" the position is npos, and substr then takes the whole text. The message is
    // written before the title is read, so text must not be the same string as message.
    message = text.substr(0, hash);
    // "Lost#Sorry#x" has its marks at 4 and 10, so 5 characters are taken: "Sorry". With no second
    // mark the length comes out huge and substr stops at the end of the text. "Lost#" gives an
    // empty title.
    title =
        hash == std::string::npos ? "测试使用" : text.substr(hash + 1, text.find('#', hash + 1) - hash - 1);
}

void str_to_char_utf8(const char* text, std::vector<std::string>& out, int mode) {
    if (!text) {
        return;
    }
    const std::vector<std::uint32_t> codePoints = gx::gxUtf8ToCodePoints(text, -1);
    // The whole text is checked before anything is appended, so a bad character near the end
    // leaves no partial result in out.
    for (std::uint32_t codePoint : codePoints) {
        if (codePoint == kMalformedCharacter) {
            return;
        }
    }
    size_t start = 0;
    for (std::uint32_t codePoint : codePoints) {
        // Offsets count bytes, not characters. "a重" has ends at 1 and 4: mode 1 appends "a" and
        // "a重", other modes "a" and "重".
        const size_t end = start + utf8Bytes(codePoint);
        out.push_back(mode == 1 ? std::string(text, end) : std::string(text + start, end - start));
        start = end;
    }
}

bool utf8Prefix(const char* text, size_t characters, size_t& bytes, size_t& count) {
    if (!text) {
        return false;
    }
    // Kept between calls so that its capacity is reused; each thread has its own.
    thread_local std::vector<std::uint32_t> codePoints;
    gx::gxUtf8ToCodePoints(text, -1, codePoints);
    // The results are written only after this check, which leaves the caller's values alone on
    // failure.
    if (std::find(codePoints.begin(), codePoints.end(), kMalformedCharacter) != codePoints.end()) {
        return false;
    }
    bytes = 0;
    // Asking for more characters than there are gives the length of the whole text. For "a重b" and
    // 2 characters, bytes is 4 and count is 3.
    for (size_t i = 0; i < characters && i < codePoints.size(); ++i) {
        bytes += utf8Bytes(codePoints[i]);
    }
    // Counts the full text, not the prefix, so a caller can tell that something was cut when count
    // exceeds characters.
    count = codePoints.size();
    return true;
}
