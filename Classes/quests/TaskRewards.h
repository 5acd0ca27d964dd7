#pragma once

#include <string>
#include <utility>
#include <vector>

// The loot of a handed-in task, as the task rows and the event task rows credit it once the server has
// accepted the hand-in: the configuration row's "code,amount#code,amount…" text. Main thread only.
class TaskRewards {
public:
    using Entry = std::pair<int, int>;

    // The entries of a loot text, in order; an entry that does not start with two numbers is skipped.
    static std::vector<Entry> parseLootList(const std::string& loot);
    // Credits every entry to the bag, stamped with the server's time (an item the item table lacks too:
    // the server has given it), and asks the generals to refresh unless only copper, experience and stamina
    // came.
    static void grant(const std::string& loot);
    // "完成：" and the task's name, the received-item window's title.
    static std::string claimedTitle(const std::string& taskName);
    // Grants the loot and opens the received-item window over it under the title.
    static void grantAndShow(const std::string& title, const std::string& loot);
};
