// The server's texts about game events: the input's first line is the login's event field; each later line
// is a push of key "3" ("p" and its payload) or the reply to a hand-in of the first task listed ("a"
// accepted, "r" refused, "f" failed, then the reply's text). Whatever they hold, every task record belongs
// to an open event and has its table row, a finished task is never ready, and a hand-in's callback hears
// exactly one result.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/data/EventConfigTable.h"
#include "Classes/net/WebResponseInfo.h"
#include "Classes/quests/GameEventsManager.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzLines.h"
#include "fuzz/support/GxFuzzScratch.h"

using gx::fuzz::nextLine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using gx::fuzz::GxFuzzScratch;
    gx::GxResourceRoot::setPath(GxFuzzScratch::folder());
    const std::string events =
        "<t><e event_id=\"1\" eventlist=\"101,102,103\"/><e event_id=\"2\" eventlist=\"104,,x,101\"/>"
        "<e event_id=\"3\" eventlist=\"\"/></t>";
    const std::string tasks =
        "<t><q id=\"101\" type=\"1\" info=\"5\" loot=\"10,1\"/><q id=\"102\" type=\"8\" info=\"x\"/>"
        "<q id=\"103\" type=\"4\" info=\"-3\"/></t>";
    GxFuzzScratch::write("t_event_list.xml", reinterpret_cast<const uint8_t*>(events.data()), events.size());
    GxFuzzScratch::write("t_event_quest.xml", reinterpret_cast<const uint8_t*>(tasks.data()), tasks.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    GameEventsManager::destroyInstance();
    GameEventsManager* events = GameEventsManager::getInstance();
    size_t at = 0;
    events->parseEventInfo(nextLine(input, at));
    while (at < input.size()) {
        const std::string line = nextLine(input, at);
        if (line.empty()) {
            continue;
        }
        if (line[0] == 'p') {
            events->onEventPush(line.substr(1));
        } else if (!events->getTasks().empty()) {
            const int id = events->getTasks().front().taskId;
            WebResponseInfo reply;
            reply.status = line[0] == 'a' ? kWebSuccess : line[0] == 'r' ? kWebRequestFailed : kWebTimedOut;
            reply.message = line.substr(1);
            int heard = 0;
            events->onFinishReply(
                id, [&heard](int, GameEventTaskErrorType, std::string) { ++heard; }, reply);
            GX_FUZZ_CHECK(heard == 1);
        }
        for (const GameEventTaskInfo& task : events->getTasks()) {
            const auto& open = events->getOpenEvents();
            GX_FUZZ_CHECK(std::find(open.begin(), open.end(), task.eventId) != open.end());
            GX_FUZZ_CHECK(EventConfigTable::getInstance()->findEventQuest(task.taskId) != nullptr);
            GX_FUZZ_CHECK(!events->isFinished(task.taskId) || !events->canFinishTask(task.taskId));
        }
        events->hasCompletableTask();
        events->getEventsWithOpenTasks();
    }
    return 0;
}
