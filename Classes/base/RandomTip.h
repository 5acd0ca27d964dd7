#pragma once

#include <string>

// The tips the game shows while the player waits (the loading page, the legion choice), drawn from a tips
// table: rows with "text_id" (numbered from 1, the last row's giving the count) and "text".
class RandomTip {
public:
    // Tip r of the table, r drawn (GameRandom) from 1 to the last row's text_id; the last row's when
    // there is no row r. "" for a table that is missing, has no rows or whose last row numbers no tip:
    // then nothing is drawn.
    static std::string draw(const std::string& table);
};
