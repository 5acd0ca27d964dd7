/*
 * Copies what a task needs out of its quest table row at construction; a daily task also takes the
 * count it is given, and neither keeps a reference to the row.
 */
#include "Classes/quests/BaseTaskInfo.h"

#include "Classes/data/QuestConfigRecord.h"

MainTaskInfo::MainTaskInfo(const QuestConfigRecord& row)
    : BaseTaskInfo(row.getQuestId(), row.getType()),
      last(row.getLast()),
      next(row.getNext()),
      info(row.getCondition()) {}

DailyTaskInfo::DailyTaskInfo(const QuestConfigRecord& row, int count)
    : BaseTaskInfo(row.getQuestId(), row.getType()),
      starttime(row.getStartTime()),
      endtime(row.getEndTime()),
      value(count),
      info(row.getTimes()) {}
