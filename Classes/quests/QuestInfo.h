#pragma once

#include <vector>

// The explore draw kinds; the numbers are the server's.
enum QuestType : int {
    // Paid in gems.
    kQuestItemGems = 1,
    // Paid in copper.
    kQuestItemCopper = 2,
    // Paid in gems; the VIP levels whose "explore" is 1 show it.
    kQuestGeneral = 3,
};

// A draw's result: 0, or the code of the server's refusal, passed through unchanged.
enum QuestError : int {
    kQuestSuccess = 0,
    kQuestCurrencyShort = 1,
    kQuestNoFreeLeft = 2,
    kQuestFreeCooling = 3,
};

// One featured prize of a draw kind.
struct QuestPoolItem {
    int itemId = 0;
    int count = 0;
    // Shown before the others, with the new badge.
    bool highlighted = false;
};

// What the client knows of one draw kind. Times are seconds of the server's clock.
struct QuestInfo {
    QuestType type = kQuestItemGems;
    // From this second on a free single draw is allowed; 0 until the server sends one.
    int nextFreeTime = 0;
    int freeUsed = 0;
    int freeMax = 0;
    // Days until free draws come back.
    int freeWaitDays = 0;
    std::vector<QuestPoolItem> pool;
    // One draw, in the kind's currency.
    int price = 0;
    // The first number of the server's price pair, kept as it came.
    int extra = 0;
};
