#pragma once

#include "Classes/base/ConfigTable.h"
#include "Classes/data/CNotice.h"

// The notice lines of "t_notice.xml" by "ID", read once at first use (a copy in the update folder wins
// over the shipped one); a later row with the same id replaces the earlier. A missing or malformed file
// leaves the table empty.
class NoticeTable : public ConfigTable<NoticeTable, CNotice> {
public:
    NoticeTable() { loadRows("t_notice.xml"); }
};
