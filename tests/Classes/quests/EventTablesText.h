#pragma once

#include "tests/support/GxTempDir.h"

namespace gx::test {

// Event tables of the tests' own, under "tables/" of the folder: event 101 lists tasks 1 (its record's
// progress, 3), 2 (7) and 3 (the level, 5); 102 task 4 (the event score, 10); 103 task 5 (the VIP level,
// 2) and 99, which the task table lacks; 104 lists task 6 alone.
inline void writeEventTables(GxTempDir& folder) {
    folder.write(
        "tables/t_event_list.xml",
        "<t><e event_id=\"101\" starttime=\"2015/5/1/8\" endtime=\"2015/5/7/23\" name=\"一\" "
        "text=\"first\\nsecond\" icon=\"0\" eventlist=\"1,2,3\"/>"
        "<e event_id=\"102\" starttime=\"2015/6/10/12\" endtime=\"2015/6/11/9\" name=\"二\" text=\"b\" "
        "icon=\"0\" eventlist=\"4\"/>"
        "<e event_id=\"103\" starttime=\"2015/7/1/0\" endtime=\"2015/7/2/0\" name=\"三\" text=\"c\" "
        "icon=\"0\" eventlist=\"5,99\"/>"
        "<e event_id=\"104\" starttime=\"2015/8/1/0\" endtime=\"2015/8/2/0\" name=\"四\" text=\"d\" "
        "icon=\"0\" eventlist=\"6\"/></t>");
    folder.write("tables/t_event_quest.xml",
                 "<t><q id=\"1\" type=\"1\" text=\"one\" info=\"3\" loot=\"10,3000#5001,2\"/>"
                 "<q id=\"2\" type=\"2\" text=\"two\" info=\"7\" loot=\"10,10#20,20\"/>"
                 "<q id=\"3\" type=\"8\" text=\"three\" info=\"5\" loot=\"80,5\"/>"
                 "<q id=\"4\" type=\"4\" text=\"four\" info=\"10\" loot=\"10,1\"/>"
                 "<q id=\"5\" type=\"3\" text=\"five\" info=\"2\" loot=\"10,1\"/>"
                 "<q id=\"6\" type=\"1\" text=\"six\" info=\"1\" loot=\"10,1\"/></t>");
}

}  // namespace gx::test
