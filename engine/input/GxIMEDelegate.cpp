/*
 * Ties registration to construction and destruction, and passes attach and detach requests to the
 * shared dispatcher.
 */
#include "engine/input/GxIMEDelegate.h"

#include "engine/input/GxIMEDispatcher.h"

namespace gx {

GxIMEDelegate::GxIMEDelegate() {
    GxIMEDispatcher::sharedDispatcher()->addDelegate(this);
}

// A copy registers under its own address and does not take over the attachment.
GxIMEDelegate::GxIMEDelegate(const GxIMEDelegate&) : GxIMEDelegate() {}

GxIMEDelegate::~GxIMEDelegate() {
    GxIMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool GxIMEDelegate::attachWithIME() {
    return GxIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

bool GxIMEDelegate::detachWithIME() {
    return GxIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
}

}  // namespace gx
