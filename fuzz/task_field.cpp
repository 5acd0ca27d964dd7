// The server's texts about tasks: the input's first line is the login's task field; each later line is a
// push of key "1" ("p" and its payload), or the reply to a hand-in of the first main or daily task listed
// ("a" accepted, "r" refused, "f" failed, then the reply's text). Whatever they hold, every listed task has
// its table row, sits in the list of its kind once, no hand-in stays marked as sent after its reply, and a
// hand-in's callback hears exactly one result.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "Classes/data/QuestTable.h"
#include "Classes/net/WebResponseInfo.h"
#include "Classes/quests/TaskManager.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzLines.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

using gx::fuzz::nextLine;

void checkList(const TaskManager::TaskList& list, bool daily) {
    std::set<int> seen;
    for (const auto& task : list) {
        GX_FUZZ_CHECK(seen.insert(task->id).second);
        GX_FUZZ_CHECK(BaseTaskInfo::isDailyId(task->id) == daily);
        const QuestConfigRecord* row = daily ? QuestTable::getInstance()->findDailyQuest(task->id)
                                             : QuestTable::getInstance()->findQuest(task->id);
        GX_FUZZ_CHECK(row != nullptr);
        GX_FUZZ_CHECK(!task->submitting);
        GX_FUZZ_CHECK(TaskManager::getInstance()->getTaskValue(task->id) >= -1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using gx::fuzz::GxFuzzScratch;
    gx::GxResourceRoot::setPath(GxFuzzScratch::folder());
    const std::string daily =
        "<t><q quest_id=\"1\" type=\"1\" info=\"3\"/><q quest_id=\"2\" type=\"2\" starttime=\"0\" "
        "endtime=\"24\"/><q quest_id=\"3\" type=\"3\" info=\"2\"/><q quest_id=\"1000\" type=\"8\"/></t>";
    const std::string main =
        "<t><q quest_id=\"1001\" type=\"1\" info=\"10101\"/><q quest_id=\"1002\" type=\"8\" info=\"2,1\"/>"
        "<q quest_id=\"1003\" type=\"9\" info=\"3\"/><q quest_id=\"1004\" type=\"6\" info=\"-4\"/></t>";
    GxFuzzScratch::write("t_dayquest.xml", reinterpret_cast<const uint8_t*>(daily.data()), daily.size());
    GxFuzzScratch::write("t_questlist.xml", reinterpret_cast<const uint8_t*>(main.data()), main.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    TaskManager::destroyInstance();
    TaskManager* tasks = TaskManager::getInstance();
    size_t at = 0;
    tasks->init(nextLine(input, at));
    while (at < input.size()) {
        const std::string line = nextLine(input, at);
        if (line.empty()) {
            continue;
        }
        if (line[0] == 'p') {
            tasks->onTaskPush(line.substr(1));
        } else {
            TaskManager::TaskList listed = tasks->getMainTaskList();
            if (listed.empty()) {
                listed = tasks->getDailyTaskList();
            }
            if (listed.empty()) {
                continue;
            }
            const int id = listed[0]->id;
            WebResponseInfo reply;
            reply.status = line[0] == 'a' ? kWebSuccess : line[0] == 'r' ? kWebRequestFailed : kWebTimedOut;
            reply.message = line.substr(1);
            int heard = 0;
            tasks->onFinishReply(
                id, listed[0], [&heard](int, TaskErrorType) { ++heard; }, reply);
            GX_FUZZ_CHECK(heard == 1);
        }
        checkList(tasks->getDailyTaskList(), true);
        checkList(tasks->getMainTaskList(), false);
    }
    return 0;
}
