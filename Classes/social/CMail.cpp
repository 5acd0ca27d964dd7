#include "Classes/social/CMail.h"

#include "Classes/base/TextUtils.h"

CMail::CMail(const std::string& text) {
    int field = 0;
    forEachField(text, "#", [&](std::string_view value) {
        if (field == 0) {
            m_id = stringToInt(value);
        } else if (field == 5) {
            m_sortKey = stringToInt(value);
        }
        ++field;
    });
}
