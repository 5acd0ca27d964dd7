#include "Classes/ui/CommonUtils.h"

#include "engine/GxDirector.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"

namespace {

int s_touchLocks = 0;

void setTouchDispatch(bool on) {
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(on);
}

}  // namespace

void CommonUtils::lockTouches() {
    ++s_touchLocks;
    setTouchDispatch(false);
}

void CommonUtils::unlockTouches() {
    if (s_touchLocks > 1) {
        --s_touchLocks;
        return;
    }
    s_touchLocks = 0;
    setTouchDispatch(true);
}

int CommonUtils::getTouchLockCount() {
    return s_touchLocks;
}

gx::GxLabelTTF* CommonUtils::centredLabel(const std::string& text, float size, float width,
                                          gx::gxColor3B colour) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), kDialogFont, size, gx::GxSize(width, 0.0f),
                                                   gx::kGxTextAlignmentCenter);
    label->setColor(colour);
    return label;
}

void CommonUtils::splitMessageAndTitle(const std::string& text, std::string& message, std::string& title) {
    const size_t hash = text.find('#');
    message = text.substr(0, hash);
    title =
        hash == std::string::npos ? "测试使用" : text.substr(hash + 1, text.find('#', hash + 1) - hash - 1);
}
