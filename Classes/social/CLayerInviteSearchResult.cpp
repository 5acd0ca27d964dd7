/*
 * Turns the text a player search passes on into a list of ids and shows those players in a modal
 * window. initWithArgs() builds the frame, parses the ids into m_ids and then starts pollRows();
 * the base class gets the ids through listedIds(). The ids must therefore be in place before the
 * polling starts.
 */
#include "Classes/social/CLayerInviteSearchResult.h"

#include "Classes/base/TextUtils.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/base/GxString.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = SocialWindowParts;

}  // namespace

gx::GxLayer* CLayerInviteSearchResult::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerInviteSearchResult();
    return gx::gxAutoreleaseIfInit(window, window->initWithArgs(args, touchPriority));
}

bool CLayerInviteSearchResult::initWithArgs(gx::GxObject* args, int touchPriority) {
    auto* text = dynamic_cast<gx::GxString*>(args);
    if (!text || !initList(touchPriority, gx::GxSize(707.0f, 500.0f),
                           CommonUtils::priorityBefore(touchPriority, Parts::kTablesBefore))) {
        return false;
    }
    CommonUtils::addStretched(this, "jun_tan_bian_bei_jing.png", gx::GxPoint(382.0f, 28.0f),
                              gx::GxSize(768.0f, 540.0f), gx::GxPoint(480.0f, 282.0f));
    Parts::addTitleBand(this, "查找结果", gx::GxPoint(480.0f, 584.0f), 350.0f, 608.0f, 4.0f);
    Parts::addCloseButton(this, gx::GxPoint(864.0f, 523.5f), m_touchPriority, this,
                          gx::gxSelector(&CLayerInviteSearchResult::onClose));
    // "1" or "2" before the "%" tells how they were found, which changes nothing here.
    const std::string argument = text->getString();
    const size_t percent = argument.find('%');
    // For "2%15,27" the '%' is at 1, so substr(2) leaves "15,27" and the ids are 15 and 27. Text
    // without a '%' is read as ids from its first character.
    m_ids = splitToInts(percent == std::string::npos ? argument : argument.substr(percent + 1), ",");
    pollRows();
    DialogParts::growIn(this);
    return true;
}
