#include "Classes/data/DB_User.h"

#include "engine/GxDirector.h"
#include "engine/services/GxClock.h"

int64_t DB_User::getServerTime() const {
    const gx::gxTimeval now = gx::GxDirector::sharedDirector()->getClock()->now();
    return static_cast<int64_t>(now.tv_sec) - m_serverOffset;
}
