#pragma once

#include <string>

// One item as reward lists, draw results, mail attachments and the bag carry it. The bag keeps one per
// owned item id, and for it itemId may stay 0 (the bag's key is the id). extra4, extra6, showCard and
// extra8 are carried along unchanged wherever a record is copied.
struct _ItemInfo {
    int itemId = 0;
    int count = 0;
    // The number the server sends with each item; owned-item lists sort by it, largest first.
    int value = 0;
    int extra4 = 0;
    // Set when a grant made the bag entry: the item was not owned before.
    bool firstTime = false;
    int extra6 = 0;
    // The draw-result show plays the new-card animation for the item.
    bool showCard = false;
    int extra8 = 0;
    std::string name;
};
