/*
 * Supplies the filter with its five captions, whose order must match the Kind enum.
 */
#include "Classes/social/CLayerFilterMail.h"

gx::GxLayer* CLayerFilterMail::create(gx::GxObject* args, int touchPriority) {
    return createFilter<CLayerFilterMail>(args, touchPriority);
}

void CLayerFilterMail::initOptions() {
    m_options = {"全部邮件", "系统通知", "系统奖励", "好友申请", "好友信件"};
}
