#pragma once

// One entry of an item list: a stage's rewards, an exchange recipe's materials. The flag is false in
// every entry read from the configuration tables.
struct ItemCount {
    int itemId = 0;
    int count = 0;
    bool flag = false;

    bool operator==(const ItemCount& other) const {
        return itemId == other.itemId && count == other.count && flag == other.flag;
    }
    bool operator!=(const ItemCount& other) const { return !(*this == other); }
};
