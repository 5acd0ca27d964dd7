/*
 * Takes a new account name, checks it locally, has it confirmed in a second window and sends it
 * off. The edit box fills m_newName when editing ends; onConfirm tests it with nameProblem and
 * pushes the confirm window with sendRename as the callback. sendRename makes the request and
 * locks touches until the answer, which arrives as one of two notices. Success updates DB_User and
 * replaces the dialog with an alert; an error shows a toast and leaves the dialog open for another
 * try.
 */
#include "Classes/ui/CLayerChangeName.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerNewNameAlert.h"
#include "Classes/ui/CLayerNewNameConfirm.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/base/GxUtf.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/editbox/GxEditBox.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

// Notices are matched by this text, so a letter changed here and not at the sender would keep the
// answer from arriving.
constexpr const char* kSuccessNotice = "SetNameSucess";
constexpr const char* kErrorNotice = "SetNameError";

// Both limits are allowed lengths, counted in UTF-16 units by utf16Length.
constexpr int kShortest = 3;
constexpr int kLongest = 8;
// What the name may not hold: the characters the server's forms and queries treat specially, and the
// separators its replies and lists put between fields (a name holding one would cut them wrongly).
constexpr std::string_view kSpecialCharacters = "%&',;=?$\"#|^";

const gx::GxSize kFrameSize(486.0f, 340.0f);
constexpr float kFrameY = 2.0f;
constexpr float kRuleY = -68.0f;
const gx::GxSize kRuleBox(260.0f, 40.0f);
const gx::GxSize kNumberBox(100.0f, 40.0f);
const gx::GxSize kButtonSize(172.0f, 67.0f);
constexpr float kButtonX = 111.0f;
constexpr float kButtonY = -110.0f;
constexpr int kPriceZ = 10;
const gx::GxSize kEditSize(336.0f, 63.0f);
constexpr float kEditCorner = 15.0f;
// Looser than kLongest: the box accepts more than 8 units, and nameProblem refuses the surplus
// when the player confirms.
constexpr int kMaxLength = 20;
// The box is asked before the buttons, which are asked before the dialog.
constexpr int kEditBoxBefore = 200;
constexpr const char* kGemPicture = "zhu_jie_mian_yun_zuan_shi.png";

// Splits the name into characters and adds up their UTF-16 units: one for a letter or a common
// Chinese character, two for a character beyond U+FFFF. Four emoji of that kind already make 8,
// the longest allowed.
int utf16Length(const std::string& name) {
    std::vector<std::string> characters;
    str_to_char_utf8(name.c_str(), characters, 0);
    int units = 0;
    for (const std::string& character : characters) {
        units += gx::gxUtf8Utf16Length(character.c_str(), -1);
    }
    return units;
}

// A control character: ASCII's, DEL, or the C1 range (U+0080 to U+009F, "\xC2\x80" to "\xC2\x9F").
bool holdsControlCharacter(const std::string& name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // The two bytes are tested as a pair because 0x80 to 0x9F also occur inside ordinary
        // characters: U+4E00 is E4 B8 80 and must pass. The check on i + 1 keeps a final 0xC2 from
        // reading past the end.
        const bool c1 = byte == 0xC2 && i + 1 < name.size() &&
                        static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || c1) {
            return true;
        }
    }
    return false;
}

// Nine digits at most keep the value within an int: 999999999 fits, while some ten-digit numbers
// do not. Empty text and signs are refused. The unsigned char matters because std::isdigit is
// undefined for negative values.
bool isDecimal(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

gx::GxNotificationCenter* notices() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

}  // namespace

gx::GxLayer* CLayerChangeName::create(gx::GxObject*, int touchPriority) {
    auto* dialog = new CLayerChangeName();
    return gx::gxAutoreleaseIfInit(dialog, dialog->initWithPriority(touchPriority));
}

// Answers the message for the first rule broken, or null for a usable name. The order decides what
// the player reads: "a&" is reported for its length, "a&b" for its characters.
const char* CLayerChangeName::nameProblem(const std::string& name, const std::string& current) {
    const int length = utf16Length(name);
    if (length < kShortest || length > kLongest) {
        return kLengthText;
    }
    if (name.empty() || name.find_first_of(kSpecialCharacters) != std::string::npos ||
        holdsControlCharacter(name)) {
        return kCharactersText;
    }
    if (name == current) {
        return kUnchangedText;
    }
    return nullptr;
}

bool CLayerChangeName::initWithPriority(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_buttonPriority = CommonUtils::priorityBefore(touchPriority, 1);
    buildLayout();
    CAudio::getInstance()->playEffect("popup_window");
    return true;
}

void CLayerChangeName::buildLayout() {
    using DP = DialogParts;
    DP::makeModal(this, m_touchPriority);
    m_content = DP::addRenamePanel(this, kFrameSize, kFrameY, kRuleY);
    DP::addText(m_content, "请输入要使用的名字", DP::kTextSize, kRuleBox, gx::kGxTextAlignmentCenter,
                DP::kDarkText, gx::GxPoint(0.0f, 121.0f));
    DP::addText(m_content, "(长度限制      个字)", DP::kTextSize, kRuleBox, gx::kGxTextAlignmentCenter,
                DP::kDarkText, gx::GxPoint(0.0f, 88.0f));
    // Laid over the gap left in the caption above. The text repeats kShortest and kLongest by
    // hand, so a change of the limits has to be made here too.
    DP::addText(m_content, "3-8", DP::kTextSize, kRuleBox, gx::kGxTextAlignmentCenter, DP::kGreenText,
                gx::GxPoint(30.0f, 88.0f));

    // Holds whichever form of the price line applies, at a z of its own above the panel's children
    // at 0.
    m_priceNode = gx::GxNode::create();
    m_content->addChild(m_priceNode, kPriceZ);
    buildPriceLine();

    auto* background = gx::extension::GxScale9Sprite::create("wu_jiang_xin_zhong_bei_1.png");
    // The edit box needs this picture as its background; without it the dialog opens with no box,
    // which is why m_editBox is tested below.
    if (background) {
        const gx::GxSize original = background->getOriginalSize();
        // The corners of 15 points keep their size and the part between them stretches: a picture
        // of 60 by 60 would have a middle of 30 by 30.
        background->setCapInsets(gx::GxRect(kEditCorner, kEditCorner, original.width - 2.0f * kEditCorner,
                                            original.height - 2.0f * kEditCorner));
        background->setContentSize(kEditSize);
        m_editBox = gx::extension::GxEditBox::create(kEditSize, background);
    }
    const std::string current = DB_User::getInstance()->getName();
    if (m_editBox) {
        m_editBox->setPosition(gx::GxPoint(0.0f, 27.5f));
        m_editBox->setFontColor(DP::kWhite);
        m_editBox->setPlaceHolder(current.c_str());
        m_editBox->setMaxLength(kMaxLength);
        m_editBox->setReturnType(gx::extension::kGxKeyboardReturnTypeDone);
        m_editBox->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, kEditBoxBefore));
        m_editBox->setDelegate(this);
        m_editBox->setFont("Arial", 28);
        m_editBox->setInputMode(gx::extension::kGxEditBoxInputModeAny);
        m_content->addChild(m_editBox);
    }

    m_confirmButton =
        DP::addTitledButton(m_content, "确定", kButtonSize, gx::GxPoint(kButtonX, kButtonY), m_buttonPriority,
                            this, gx::gxSelector(&CLayerChangeName::onConfirm), &m_confirmLabel);
    if (m_confirmButton) {
        // The face of the disabled state, which the button takes on while the name is being
        // edited.
        if (auto* grey = gx::extension::GxScale9Sprite::create("wu_jiang_xin_an_niu_hui.png")) {
            m_confirmButton->setBackgroundSpriteForState(grey, gx::extension::GxControlStateDisabled);
            m_confirmButton->setPreferredSize(kButtonSize);
        }
    }
    m_cancelButton = DP::addTitledButton(m_content, "取消", kButtonSize, gx::GxPoint(-kButtonX, kButtonY),
                                         m_buttonPriority, this, gx::gxSelector(&CLayerChangeName::onCancel));
    // The box shows the current name merely as a placeholder. Starting from the same value here
    // means that confirming without an edit does not send a request.
    m_newName = current;
}

void CLayerChangeName::buildPriceLine() {
    using DP = DialogParts;
    // An account that has been renamed before sees the price in gems, the others see that one
    // change is free. This is display alone: sendRename passes on the name and no price.
    if (DB_User::getInstance()->isRenamed()) {
        DP::addText(m_priceNode, "改名消耗", DP::kTextSize, kRuleBox, gx::kGxTextAlignmentCenter,
                    DP::kDarkText, gx::GxPoint(-38.5f, -41.0f));
        DP::addText(m_priceNode, intToString(kRenamePrice), DP::kTextSize, kNumberBox,
                    gx::kGxTextAlignmentCenter, DP::kGreenText, gx::GxPoint(82.0f, -41.0f));
        gx::GxSprite* gem = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(kGemPicture));
        gem->setPosition(gx::GxPoint(40.5f, -42.0f));
        gem->setScale(0.8f);
        m_priceNode->addChild(gem);
    } else {
        DP::addText(m_priceNode, "可免费改名   次", DP::kTextSize, kRuleBox, gx::kGxTextAlignmentCenter,
                    DP::kDarkText, gx::GxPoint(0.0f, -41.0f));
        DP::addText(m_priceNode, "1", DP::kTextSize, kNumberBox, gx::kGxTextAlignmentCenter, DP::kGreenText,
                    gx::GxPoint(60.0f, -41.0f));
    }
}

void CLayerChangeName::onEnter() {
    GxLayer::onEnter();
    notices()->addObserver(this, gx::gxSelector(&CLayerChangeName::onRenameSuccess), kSuccessNotice, nullptr);
    notices()->addObserver(this, gx::gxSelector(&CLayerChangeName::onRenameError), kErrorNotice, nullptr);
}

void CLayerChangeName::onExit() {
    notices()->removeObserver(this, kSuccessNotice);
    notices()->removeObserver(this, kErrorNotice);
    // The observers are gone by now, so an answer still on its way can no longer release the lock;
    // without this call touches would stay locked after the dialog has left.
    releaseTouchLock();
    GxLayer::onExit();
}

bool CLayerChangeName::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerChangeName::editBoxEditingDidBegin(gx::extension::GxEditBox*) {
    // m_newName is not updated until editing ends, so a confirm in between would check and send
    // the previous text. The title is a separate label and has its colour changed by hand along
    // with the button.
    if (m_confirmButton) {
        m_confirmButton->setEnabled(false);
    }
    if (m_confirmLabel) {
        m_confirmLabel->setColor(DialogParts::kWhite);
    }
}

void CLayerChangeName::editBoxEditingDidEnd(gx::extension::GxEditBox* editBox) {
    m_newName = editBox->getText();
    if (m_confirmButton) {
        m_confirmButton->setEnabled(true);
    }
    if (m_confirmLabel) {
        m_confirmLabel->setColor(DialogParts::kButtonTitleColour);
    }
}

void CLayerChangeName::onConfirm(gx::GxObject*, unsigned int) {
    // The checks run on every confirm, before the second window opens, so a name with a known
    // problem never reaches sendRename from here.
    if (const char* problem = nameProblem(m_newName, DB_User::getInstance()->getName())) {
        WindowManager::getInstance()->showToast(problem);
        return;
    }
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxString::create(m_newName));
    // The request waits for this callback; until it runs, nothing has been sent and no lock is
    // held.
    args->addObject(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerChangeName::sendRename)));
    WindowManager::getInstance()->pushWindow(&CLayerNewNameConfirm::create, args);
}

void CLayerChangeName::onCancel(gx::GxObject*, unsigned int) {
    // Held because closing may release the dialog before the method returns.
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}

void CLayerChangeName::sendRename() {
    CWeb::getInstance()->changeName(m_newName);
    // One lock per request: a second send before the answer would otherwise leave one behind.
    if (!m_holdsTouchLock) {
        CommonUtils::lockTouches();
        m_holdsTouchLock = true;
    }
}

void CLayerChangeName::onRenameSuccess(gx::GxObject* message) {
    auto* text = dynamic_cast<gx::GxString*>(message);
    // The answer reads name, "#", gems: "Ann#250" gives the name Ann and 250 gems. The name cannot
    // hold a "#" of its own, as nameProblem refuses it. A message that is no GxString is treated
    // as empty text and changes nothing.
    const std::vector<std::string> fields = splitString(text ? text->getString() : std::string(), "#");
    // Released before the fields are checked, so that a malformed answer gives touches back too.
    releaseTouchLock();
    if (fields.size() < 2 || fields[0].empty()) {
        gx::GxLog("rename: a success without the name and the gems (%zu fields) changes nothing",
                  fields.size());
        return;
    }
    DB_User* user = DB_User::getInstance();
    user->setName(fields[0]);
    // The new name is kept even if the gems are unreadable: "12a", "-5" or a ten-digit number
    // leaves the old count in place.
    if (isDecimal(fields[1])) {
        user->setGem(stringToInt(fields[1]));
    } else {
        gx::GxLog("rename: the gems left are not a number; the count is kept");
    }
    const gx::GxRetainRef self(this);
    // The dialog closes before the alert is pushed, so that the alert does not lie on top of it.
    // The name is passed from the local fields, not from a member.
    CommonUtils::closeWindowIfTop(this);
    WindowManager::getInstance()->pushWindow(&CLayerNewNameAlert::create, gx::GxString::create(fields[0]));
}

void CLayerChangeName::onRenameError(gx::GxObject*) {
    // m_newName and the box are left alone, so the player can correct the name and confirm again.
    WindowManager::getInstance()->showToast(kRefusedText);
    releaseTouchLock();
}

// Gives back at most the one lock sendRename took. The flag makes repeated calls harmless: an
// answer releases the lock, and the later onExit finds nothing left to release.
void CLayerChangeName::releaseTouchLock() {
    if (m_holdsTouchLock) {
        m_holdsTouchLock = false;
        CommonUtils::unlockTouches();
    }
}
